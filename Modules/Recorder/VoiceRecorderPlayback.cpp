#include "Modules/Recorder/VoiceRecorderPlayback.h"

#include "Core/MainThread.h"
#include "Platform/AacAudio/VoiceAudio.h"

#include <QPointer>

namespace korvel {

namespace {
constexpr int kPlaybackIntervalMs = 100;
} // namespace

VoiceRecorderPlayback::VoiceRecorderPlayback(std::shared_ptr<VoiceAudio> audio, QObject* parent)
    : QObject(parent), m_audio(std::move(audio))
{
    m_timer.setInterval(kPlaybackIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &VoiceRecorderPlayback::tick);
}

VoiceRecorderPlayback::~VoiceRecorderPlayback()
{
    m_timer.stop();
    m_player.reset();
}

void VoiceRecorderPlayback::load(const RecorderRecording& recording)
{
    stop();
    const quint64 generation = ++m_generation;
    QPointer<VoiceRecorderPlayback> self(this);
    m_player = m_audio->makePlayer(recording.path, [self, generation] {
        postToMainThread([self, generation] {
            if (self)
                self->finished(generation);
        });
    });
    m_recordingID = recording.id;
    emit changed();
}

bool VoiceRecorderPlayback::resume()
{
    const bool playing = m_player && m_player->play();
    m_isPlaying = playing;
    if (playing)
        m_timer.start();
    else
        m_timer.stop();
    emit changed();
    return playing;
}

void VoiceRecorderPlayback::pause()
{
    m_player->pause();
    m_time = m_player->currentTime();
    m_isPlaying = false;
    m_timer.stop();
    emit changed();
}

void VoiceRecorderPlayback::moveTo(double seconds)
{
    m_player->setCurrentTime(seconds);
    m_time = m_player->currentTime();
}

double VoiceRecorderPlayback::duration() const
{
    return m_player ? m_player->duration() : 0;
}

void VoiceRecorderPlayback::stop()
{
    m_timer.stop();
    m_player.reset();
    ++m_generation;
    m_recordingID.reset();
    m_time = 0;
    m_isPlaying = false;
    emit changed();
}

void VoiceRecorderPlayback::tick()
{
    if (!m_isPlaying || !m_player)
        return;
    m_time = m_player->currentTime();
    emit changed();
}

void VoiceRecorderPlayback::finished(quint64 generation)
{
    if (generation != m_generation || !m_player || m_player->isPlaying())
        return;
    m_player->pause();
    m_isPlaying = false;
    m_time = m_player->duration();
    m_timer.stop();
    emit changed();
}

} // namespace korvel

#include "moc_VoiceRecorderPlayback.cpp"
