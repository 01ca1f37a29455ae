/*
 * Plays one clip at a time, opening its player on a worker and handing it over on the main thread.
 * load() stops the old clip and records the request; the worker leaves a player in a shared
 * Opened, and opened() takes it and passes the request to carryOut(). Two counters discard late
 * news: m_requests for answers from the worker, m_generation for a player's finish. Both move on
 * in stop(), which load() runs first.
 */
#include "Modules/Recorder/VoiceRecorderPlayback.h"

#include "Core/KorvelError.h"
#include "Core/MainThread.h"
#include "Platform/AacAudio/VoiceAudio.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <mutex>

namespace korvel {

namespace {
constexpr int kPlaybackIntervalMs = 100;
} // namespace

// A player opened on the worker, or why none was. The player goes before the audio that
// made it, wherever the answer is let go.
struct VoiceRecorderPlayback::Opened {
    std::shared_ptr<VoiceAudio> audio;
    std::mutex mutex;
    std::unique_ptr<AudioPlayer> player; // guarded by mutex
    bool missing = false;                // guarded by mutex
    bool closed = false; // the playback has gone: a player made now goes on the worker; guarded by mutex
};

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
    // Players made for answers not delivered go now, while the output they use is there.
    for (const auto& open : m_opens) {
        // The lock settles who releases a player: one already stored goes here, while a job that
        // locks later sees `closed` and drops its own.
        std::lock_guard lock(open->mutex);
        open->closed = true;
        open->player.reset();
    }
}

double VoiceRecorderPlayback::time() const
{
    // The clip's length is unknown until it opens, so only the lower bound applies: a start of -2
    // shows as 0, one past the end shows unchanged.
    return m_opening ? std::max(0.0, m_opening->at.value_or(0)) : m_time;
}

VoiceRecorderPlayback::Request* VoiceRecorderPlayback::opening(const QUuid& id)
{
    // The pointer leads into m_opening, so it must not be kept past the next stop(), load() or
    // answer.
    return m_opening && m_recordingID == id ? &*m_opening : nullptr;
}

void VoiceRecorderPlayback::load(const RecorderRecording& recording, Request request, Failed failed)
{
    stop();
    // Read after stop(), which raises it; an earlier value would make finished() ignore this
    // player's end.
    const quint64 generation = m_generation;
    const LatestRequest::Revision revision = m_requests.advance();
    QPointer<VoiceRecorderPlayback> self(this);
    auto finished = [self, generation] {
        // `self` is tested inside the posted call, on the main thread, since the playback may go
        // before that call runs.
        postToMainThread([self, generation] {
            if (self)
                self->finished(generation);
        });
    };
    auto open = std::make_shared<Opened>();
    open->audio = m_audio;
    m_opens.push_back(open);
    m_worker.run(
        [open, path = recording.path, finished = std::move(finished)] {
            const bool missing = !QFileInfo::exists(path);
            std::unique_ptr<AudioPlayer> player = missing ? nullptr : open->audio->makePlayer(path, finished);
            std::lock_guard lock(open->mutex);
            open->missing = missing;
            // When closed, the local player is destroyed as the job returns, after the lock is
            // released.
            if (!open->closed)
                open->player = std::move(player);
        },
        this,
        [this, revision, open, failed = std::move(failed)](Outcome<void> outcome) {
            // Comes before the staleness test, so that a dropped answer no longer keeps isIdle()
            // false.
            std::erase(m_opens, open);
            if (!m_requests.isLatest(revision))
                return;
            if (!outcome.ok()) {
                // Stopping first means `failed` finds no clip held and can start another load.
                stop();
                failed(OpenFailure::failed, messageOf(outcome.error(), {}));
                return;
            }
            opened(*open, failed);
        });
    // Set only now because stop() above cleared both.
    m_recordingID = recording.id;
    m_opening = request;
    emit changed();
}

void VoiceRecorderPlayback::opened(Opened& open, const Failed& failed)
{
    std::unique_lock lock(open.mutex);
    if (open.missing) {
        // Released before the callback, which is then free to do anything without holding the
        // mutex.
        lock.unlock();
        stop();
        failed(OpenFailure::missing, {});
        return;
    }
    m_player = std::move(open.player);
    lock.unlock();
    // Taken at this point so that changes made through opening() count. Clearing m_opening before
    // carryOut() lets time() report the player's position again.
    const Request request = *m_opening;
    m_opening.reset();
    carryOut(request, failed);
    emit changed();
}

void VoiceRecorderPlayback::carryOut(const Request& request, const Failed& failed)
{
    // In a 30 s clip, 45 becomes 30 and -3 becomes 0. With restartAtEnd and play set, that 30 then
    // counts as the end and playback begins at 0.
    if (request.at)
        moveTo(std::clamp(*request.at, 0.0, std::max(0.0, duration())));
    if (!request.play)
        return;
    if (request.restartAtEnd && m_time >= duration())
        moveTo(0);
    if (!resume())
        failed(OpenFailure::unplayable, {});
}

void VoiceRecorderPlayback::checkFile(const RecorderRecording& recording, std::function<void()> missing)
{
    // Shares its revisions with load(), so a check also supersedes an open under way.
    const LatestRequest::Revision revision = m_requests.advance();
    ++m_checksInFlight;
    m_worker.run([path = recording.path] { return QFileInfo::exists(path); }, this,
                 [this, revision, missing = std::move(missing)](Outcome<bool> exists) {
                     --m_checksInFlight;
                     // A check that itself failed says nothing about the file, so `missing` does
                     // not run.
                     if (m_requests.isLatest(revision) && exists.ok() && !exists.get())
                         missing();
                 });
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
    // Needs a held player. The time is read after pausing, as the last tick's value may be 100 ms
    // old.
    m_player->pause();
    m_time = m_player->currentTime();
    m_isPlaying = false;
    m_timer.stop();
    emit changed();
}

void VoiceRecorderPlayback::moveTo(double seconds)
{
    m_player->setCurrentTime(seconds);
    // Read back because the player may have clamped the position. No changed() is sent here; the
    // caller does that if needed.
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
    m_requests.advance();
    m_recordingID.reset();
    m_opening.reset();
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
    // The generation alone is not enough: the same player may have been started again between its
    // finish and this posted call.
    if (generation != m_generation || !m_player || m_player->isPlaying())
        return;
    m_player->pause();
    m_isPlaying = false;
    // Set to the full length so that a later request with restartAtEnd sees the end and starts
    // over.
    m_time = m_player->duration();
    m_timer.stop();
    emit changed();
}

} // namespace korvel

#include "moc_VoiceRecorderPlayback.cpp"
