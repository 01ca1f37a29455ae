/*
 * Opens a meeting's tracks on a worker, then plays them through one output stream while the
 * position is worked out from the host clock. prepare() builds a mixer and a stream in the
 * background, and the result is taken over only if m_generation has not moved in the meantime.
 * From then on play(), pause() and seek() steer mixer and stream together, and m_position and
 * m_startedAt hold the state that time() computes from. stop() puts everything back to empty and
 * is also the first step of prepare().
 */
#include "Meetings/Playback/MeetingPlayback.h"

#include "Core/KorvelError.h"
#include "Meetings/Playback/MeetingPlaybackMixer.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/AudioPlayback/AudioPlaybackOutput.h"
#include "Platform/AudioPlayback/WorkerPlaybackStream.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

bool isValidTime(double time)
{
    // Infinity would pass the comparison alone, hence the finite test.
    return std::isfinite(time) && time >= 0;
}

KorvelError unreadableAudio()
{
    return KorvelError(QCoreApplication::translate(
        "MeetingPlayback", "The meeting audio couldn't be opened because it isn't in the correct format."));
}

} // namespace

QString meetingPlaybackUnavailableTracksWarning()
{
    return QCoreApplication::translate("MeetingPlayback",
                                       "Some meeting audio is unavailable. Playing the tracks that could be opened.");
}

struct MeetingPlayback::Preparation {
    std::shared_ptr<MeetingPlaybackMixer> mixer;
    std::unique_ptr<AudioPlaybackStream> stream; // after the mixer it reads from, so it goes first
    double duration = 0;
    int skippedTracks = 0;
};

MeetingPlayback::MeetingPlayback(AudioPlaybackOutput& output, const HostClock& clock)
    : m_output(output), m_clock(clock), m_context(std::make_unique<QObject>())
{
}

MeetingPlayback::~MeetingPlayback()
{
    // Closing the stream is work for m_worker, so this has to happen while that member still
    // exists.
    stop();
    // The result handler in prepare() captures `this` and is bound to this object, so it goes
    // before the members the handler uses.
    m_context.reset();
}

void MeetingPlayback::prepare(std::vector<Track> tracks, double duration, QObject* context,
                              std::function<void(Outcome<void>)> completion)
{
    stop();
    // Identifies this preparation; the handler compares it with m_generation when the result
    // arrives.
    const std::uint64_t generation = ++m_generation;
    m_preparation.emplace();
    const CancellationToken token = m_preparation->token();
    AudioPlaybackOutput& output = m_output;
    // Runs on the worker, so it captures no `this` and touches none of the members that the main
    // thread changes.
    const auto build = [tracks = std::move(tracks), duration, token, &output] {
        token.throwIfCancelled();
        if (!isValidTime(duration))
            throw unreadableAudio();
        auto preparation = std::make_shared<Preparation>();
        preparation->duration = duration;
        std::vector<MeetingPlaybackMixer::Track> opened;
        for (const Track& track : tracks) {
            token.throwIfCancelled();
            int status = 0;
            std::unique_ptr<AudioFileReader> reader =
                isValidTime(track.offset) ? AudioFileReader::open(track.path, status) : nullptr;
            const double rate = reader ? reader->settings().sampleRate : 0;
            if (!reader || reader->frameCount() < 1 || !std::isfinite(rate) || rate <= 0) {
                ++preparation->skippedTracks;
                continue;
            }
            // The given duration is only a lower bound. With 60 s given, a track at offset 5
            // holding 2880000 frames at 48000 Hz ends at 5 + 60, so the duration becomes 65.
            preparation->duration =
                std::max(preparation->duration, track.offset + double(reader->frameCount()) / rate);
            opened.push_back({std::move(reader), track.offset});
        }
        token.throwIfCancelled();
        if (opened.empty())
            throw unreadableAudio();
        try {
            preparation->mixer = std::make_shared<MeetingPlaybackMixer>(std::move(opened), output.outputRate());
            preparation->stream = output.open(preparation->mixer->outputRate(), 1, *preparation->mixer);
        } catch (const AudioPlaybackFailure& failure) {
            throw KorvelError(failure.message());
        }
        return preparation;
    };
    const QPointer<QObject> caller(context);
    m_worker.run(build, m_context.get(),
                 [this, generation, caller, completion = std::move(completion)](
                     Outcome<std::shared_ptr<Preparation>> outcome) {
                     const bool current = generation == m_generation;
                     std::unique_ptr<WorkerPlaybackStream> stream;
                     // Wrapped even when the result is outdated, so that closing the stream still
                     // goes through the worker.
                     if (outcome.ok())
                         stream = std::make_unique<WorkerPlaybackStream>(m_worker, outcome.get()->mixer,
                                                                         std::move(outcome.get()->stream));
                     // An outdated result leaves m_preparation alone, since it may already belong
                     // to a newer prepare().
                     if (current)
                         m_preparation.reset();
                     Outcome<void> result = Outcome<void>::success();
                     if (!current || outcome.cancelled()) {
                         result = Outcome<void>::failure(std::make_exception_ptr(Cancelled()));
                     } else if (!outcome.ok()) {
                         result = Outcome<void>::failure(outcome.error());
                     } else {
                         Preparation& prepared = *outcome.get();
                         m_mixer = std::move(prepared.mixer);
                         m_stream = std::move(stream);
                         m_duration = prepared.duration;
                         m_position = 0;
                         if (prepared.skippedTracks > 0)
                             m_warningMessage = meetingPlaybackUnavailableTracksWarning();
                         else
                             m_warningMessage.reset();
                     }
                     // A stream prepared too late is closed where it was opened, as `stream` goes.
                     if (caller && completion)
                         completion(std::move(result));
                 });
}

double MeetingPlayback::clamped(double time) const
{
    return std::isfinite(time) ? std::clamp(time, 0.0, m_duration) : 0.0;
}

void MeetingPlayback::play(double from)
{
    if (!m_mixer)
        return;
    m_position = clamped(from);
    // Set kLeadIn ahead, matching the mixer's cursor, which starts the same amount early; until
    // then time() stays at m_position.
    m_startedAt = m_clock.now() + hostTimeForSeconds(kLeadIn);
    m_mixer->start(m_position, kLeadIn);
    m_stream->setActive(true);
}

double MeetingPlayback::time() const
{
    // Playing from 10, a call 3 s after play() gives 10 + (3 - 0.05) = 12.95. At the end the
    // result stays at m_duration, but isPlaying() remains true until pause() or stop().
    if (m_startedAt) {
        const HostTime now = m_clock.now();
        if (now >= *m_startedAt)
            return std::min(m_position + secondsForHostTime(now - *m_startedAt), m_duration);
    }
    return std::min(m_position, m_duration);
}

void MeetingPlayback::pause()
{
    // Read before m_startedAt is cleared; afterwards time() would fall back to where the run
    // began.
    m_position = time();
    m_startedAt.reset();
    if (m_mixer) {
        m_mixer->halt();
        m_stream->setActive(false);
    }
}

void MeetingPlayback::seek(double to)
{
    // Comes first because pause() writes the current time into m_position, which would overwrite
    // the target. Playback stays paused until the next play().
    pause();
    m_position = clamped(to);
}

void MeetingPlayback::stop()
{
    // Outdates a preparation whose build has already finished, where cancelling the token comes
    // too late.
    ++m_generation;
    if (m_preparation) {
        m_preparation->cancel();
        m_preparation.reset();
    }
    // The stream goes before the mixer it draws its samples from.
    m_stream.reset();
    m_mixer.reset();
    m_startedAt.reset();
    m_position = 0;
    m_duration = 0;
    m_warningMessage.reset();
}

} // namespace korvel
