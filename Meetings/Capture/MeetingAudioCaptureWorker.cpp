/*
 * Records the microphone and the other applications' sound into two files. The worker's methods
 * hand jobs to one serial queue, and Recorder keeps the recording's state there without a lock;
 * device, stream and sleep events are posted to the same queue. Sound goes from a stream through
 * its feed into the writer's ring, and drainTracks(), run by a ticker, moves it on to the file and
 * replaces sources that broke, stalled or changed device. A recording that is interrupted keeps
 * its writers until stop() collects the files or cancel() deletes them.
 */
#include "Meetings/Capture/MeetingAudioCaptureWorker.h"

#include "Core/KorvelError.h"
#include "Meetings/Capture/MeetingAudioCaptureError.h"
#include "Meetings/Capture/MeetingAudioDrainTicker.h"
#include "Meetings/Capture/MeetingAudioSourceFeed.h"
#include "Meetings/Capture/MeetingAudioTimeline.h"
#include "Meetings/Capture/MeetingAudioTrackWriter.h"
#include "Platform/AudioCapture/AudioCaptureSystem.h"
#include "Platform/SystemSleep/SystemSleep.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

namespace korvel {

namespace {

// Tested inside drainTracks(), so the real spacing is this or slightly more, depending on when the
// next drain comes.
constexpr double kHealthCheckSeconds = 1.0;
constexpr double kRetrySeconds = 1.0;
constexpr double kStreamSettleSeconds = 1.0;
// Drains this far apart mean the capture itself stood still (the process was stopped, the
// machine swapped).
constexpr double kHeldUpSeconds = 1.0;

// The names are fixed, so a folder takes one recording; a second start there fails with
// existingRecording.
const QString kMicrophoneFileName = QStringLiteral("microphone.caf");
const QString kSystemFileName = QStringLiteral("system.caf");

// Steps of the sound server, as the user reads them in "<step> failed (<status>).".
constexpr const char* kFindMicrophone = QT_TRANSLATE_NOOP("MeetingAudioCaptureWorker", "Find microphone");
constexpr const char* kStartMicrophone = QT_TRANSLATE_NOOP("MeetingAudioCaptureWorker", "Start microphone");
constexpr const char* kStartSystemAudioAccess =
    QT_TRANSLATE_NOOP("MeetingAudioCaptureWorker", "Start system audio access");
constexpr const char* kReadFormat = QT_TRANSLATE_NOOP("MeetingAudioCaptureWorker", "Read meeting audio format");
constexpr const char* kStartRecordingOtherApps =
    QT_TRANSLATE_NOOP("MeetingAudioCaptureWorker", "Start recording other apps");
constexpr const char* kWatchMicrophoneChanges =
    QT_TRANSLATE_NOOP("MeetingAudioCaptureWorker", "Watch microphone changes");
constexpr const char* kReconnectSystemAudio = QT_TRANSLATE_NOOP("MeetingAudioCaptureWorker", "Reconnect system audio");
constexpr const char* kResumeRecordingOtherApps =
    QT_TRANSLATE_NOOP("MeetingAudioCaptureWorker", "Resume recording other apps");

// Runs one call of the sound server and turns its failure into the capture's error:
// refused access is `microphoneDenied`, no server `soundServerUnavailable`, a missing device
// `whenMissing`, anything else `coreAudio(step, status)`.
template <typename F>
auto serverStep(const char* step, MeetingAudioCaptureError whenMissing, F&& call)
{
    // Only AudioSystemFailure is translated; any other exception passes through unchanged. A
    // missing device while looking for the microphone becomes microphoneUnavailable, while the
    // same kind for the output monitor becomes audioDeviceUnavailable, because the caller passes
    // whenMissing.
    try {
        return call();
    } catch (const AudioSystemFailure& failure) {
        switch (failure.kind()) {
        case AudioSystemFailure::Kind::refused:
            throw MeetingAudioCaptureFailure(MeetingAudioCaptureError::microphoneDenied);
        case AudioSystemFailure::Kind::unreachable:
            throw MeetingAudioCaptureFailure(MeetingAudioCaptureError::soundServerUnavailable);
        case AudioSystemFailure::Kind::missing:
            throw MeetingAudioCaptureFailure(whenMissing);
        // Leaves the switch for the throw below, the one path that keeps the server's status and
        // names the step.
        case AudioSystemFailure::Kind::failed:
            break;
        }
        throw MeetingAudioCaptureFailure::coreAudio(QCoreApplication::translate("MeetingAudioCaptureWorker", step),
                                                    failure.status());
    }
}

MeetingAudioStreamFormat streamFormat(const AudioCaptureFormat& format)
{
    return MeetingAudioStreamFormat::float32(format.sampleRate, format.channels, true);
}

// A format without channels or with a zero rate cannot be recorded; for the microphone it is
// treated like a missing device.
bool usable(const AudioCaptureFormat& format)
{
    return format.channels >= 1 && format.sampleRate > 0;
}

} // namespace

QString meetingCaptureSleepMessage()
{
    return QCoreApplication::translate("MeetingAudioCaptureWorker",
                                       "This computer went to sleep. Your recording was saved up to that point.");
}

// The recording's state; lives on the queue.
class MeetingAudioCaptureWorker::Recorder : public std::enable_shared_from_this<Recorder> {
public:
    Recorder(AudioCaptureSystem& audio, SystemSleep& sleep, const HostClock& clock, SerialWorker& queue)
        : m_audio(audio), m_sleep(sleep), m_clock(clock), m_queue(queue)
    {
    }

    void start(const QString& directory);
    void pause();
    void resume();
    MeetingCapturedAudio stop();
    void cancel();
    MeetingAudioCaptureStatus status() const;
    void drainTracks();
    bool attach(const MeetingLiveAudioFeed& feed);
    void detach(const MeetingLiveAudioFeed& feed);
    void setBeforeFileWrite(std::function<void()> hook) { m_beforeFileWrite = std::move(hook); }
    // Ends a recording when its worker goes. The files stay, because removeCreatedFiles() is not
    // called.
    void shutDown()
    {
        stopSources();
        closeTracks();
    }
    // The files stay whatever comes later: no stop or cancel deletes them.
    void shutDownForExit()
    {
        stopSources();
        // Comes after the streams have stopped, so the rings no longer grow, and before the
        // writers are destroyed with their rings unwritten.
        flushRings();
        closeTracks();
        // removeCreatedFiles() deletes what this list names, so a cancel() that is still queued
        // behind this job finds nothing to delete.
        m_createdPaths.clear();
    }

private:
    enum class Which { microphone, system };

    // One of the two recorded sides. Members are destroyed in reverse order, so the stream goes
    // before the feed it writes to; code that replaces the feed has to reset the stream first as
    // well. A source with a writer but no stream is off for the moment and waits for the health
    // check.
    struct Source {
        std::unique_ptr<MeetingAudioTrackWriter> writer;
        std::unique_ptr<MeetingAudioSourceFeed> feed; // what the stream feeds; outlives it
        std::unique_ptr<AudioCaptureStream> stream;   // none while the source is off
        QString device;                               // what the running stream records
        HostTime retryAt = 0;                         // no restart by the health check before this
        std::uint64_t generation = 0;                 // of the current stream, for its events
        HostTime openedAt = 0;                        // when the current stream started
        bool rebuildDue = false;                      // an event asked for a rebuild not yet made
    };

    void startSynchronously(const QString& directory);
    std::unique_ptr<AudioCaptureStream> openStream(Which which, const QString& device, const AudioCaptureFormat& format,
                                                   MeetingAudioSourceFeed& feed);
    void drainSource(Which which);
    void flushRings();
    void healthCheck();
    void rebindMicrophone();
    void rebindSystem();
    void openOnNewRing(Which which, const QString& device, const AudioCaptureFormat& format, const char* step,
                       MeetingAudioCaptureError whenMissing);
    void deviceChanged(AudioDeviceEvent event);
    void streamEvent(Which which, std::uint64_t generation, AudioStreamEvent event);
    void rebuild(Which which);
    bool settled(const Source& source, HostTime now) const;
    void interrupt(const QString& message);
    void interrupt(const KorvelError& error);
    QString describe(const KorvelError& error) const;
    double savedSeconds() const;
    void stopSources();
    void closeTracks();
    void removeCreatedFiles();
    double elapsed() const;
    template <typename F>
    void onQueue(F job)
    {
        // The job holds a weak pointer, so an event that is still queued when the recorder has
        // gone is dropped and does not keep it alive. weak_from_this() needs a Recorder owned by a
        // shared_ptr.
        m_queue.post([weak = weak_from_this(), job = std::move(job)] {
            if (const auto self = weak.lock())
                job(*self);
        });
    }

    Source& source(Which which) { return which == Which::microphone ? m_microphone : m_system; }

    AudioCaptureSystem& m_audio;
    SystemSleep& m_sleep;
    const HostClock& m_clock;
    SerialWorker& m_queue;

    Source m_microphone;
    Source m_system;
    std::unique_ptr<AudioDeviceWatch> m_deviceWatch;
    std::unique_ptr<SystemSleepHandle> m_sleepWatch;
    std::unique_ptr<SystemSleepHandle> m_sleepDelay;
    std::unique_ptr<MeetingAudioDrainTicker> m_ticker;
    // 0 means that no recording has got as far as its start time; elapsed() and stopSources() test
    // for it.
    HostTime m_startedAt = 0;
    // Set by the first stopSources() after a start and kept by later ones, so the recording time
    // stands still from then on.
    std::optional<HostTime> m_stoppedAt;
    std::shared_ptr<MeetingAudioTimeline> m_timeline;
    std::optional<QString> m_interruptionMessage;
    bool m_isRecording = false;
    // The files this recorder may delete. Emptied once they are handed over by stop() or must
    // survive an exit.
    QStringList m_createdPaths;
    HostTime m_healthCheckAt = 0;
    HostTime m_drainedAt = 0; // when the last drain while recording began
    // Counts the streams of both sources together, so no two streams of one recorder share a
    // number.
    std::uint64_t m_streamGeneration = 0;
    bool m_diskFull = false; // a write found the disk full
    std::function<void()> m_beforeFileWrite;
};

void MeetingAudioCaptureWorker::Recorder::start(const QString& directory)
{
    // Whatever fails, the steps already taken are undone in the order streams, writers, files, so
    // that nothing still writes to a file when it is removed. The exception then goes on to the
    // caller.
    try {
        startSynchronously(directory);
    } catch (...) {
        stopSources();
        closeTracks();
        removeCreatedFiles();
        throw;
    }
}

void MeetingAudioCaptureWorker::Recorder::startSynchronously(const QString& directory)
{
    using Error = MeetingAudioCaptureError;
    if (m_microphone.writer || m_system.writer || m_microphone.stream || m_system.stream)
        throw MeetingAudioCaptureFailure(Error::alreadyRecording);
    // mkpath() answers only true or false. Clearing errno first keeps the error of some earlier
    // call out of the message; if it is still 0 afterwards, the sentence appears without a system
    // error.
    errno = 0;
    if (!QDir().mkpath(directory)) {
        const int error = errno;
        const QString sentence =
            QCoreApplication::translate("MeetingAudioCaptureWorker", "Couldn't create the meeting's folder.");
        throw KorvelError(error != 0 ? messageWithSystemError(sentence, systemErrorDescription(error)) : sentence);
    }
    // Stays 0 until the clock is read further down, so a start that fails before that leaves
    // stopSources() no stop time to record and elapsed() at 0.
    m_startedAt = 0;
    m_stoppedAt.reset();
    m_timeline.reset();
    m_interruptionMessage.reset();
    m_diskFull = false;
    m_healthCheckAt = 0;
    m_drainedAt = 0;
    m_microphone.retryAt = 0;
    m_system.retryAt = 0;

    // Both devices and their formats are read before any file is made, so a missing microphone or
    // server leaves the folder without new files.
    const QString microphone =
        serverStep(kFindMicrophone, Error::microphoneUnavailable, [&] { return m_audio.defaultInput(); });
    const AudioCaptureFormat microphoneFormat =
        serverStep(kFindMicrophone, Error::microphoneUnavailable, [&] { return m_audio.deviceFormat(microphone); });
    if (!usable(microphoneFormat))
        throw MeetingAudioCaptureFailure(Error::microphoneUnavailable);
    const QString monitor =
        serverStep(kStartSystemAudioAccess, Error::audioDeviceUnavailable, [&] { return m_audio.outputMonitor(); });
    const AudioCaptureFormat systemFormat =
        serverStep(kReadFormat, Error::audioDeviceUnavailable, [&] { return m_audio.deviceFormat(monitor); });

    const QString microphonePath = QDir(directory).filePath(kMicrophoneFileName);
    const QString systemPath = QDir(directory).filePath(kSystemFileName);
    // Comes before the first path is added to m_createdPaths, so the clean-up after this failure
    // does not take the files found here for its own. One existing file of the two is enough to
    // refuse.
    if (QFileInfo::exists(microphonePath) || QFileInfo::exists(systemPath))
        throw MeetingAudioCaptureFailure(Error::existingRecording);
    m_microphone.writer = std::make_unique<MeetingAudioTrackWriter>(microphonePath, streamFormat(microphoneFormat));
    // Noted as soon as its writer exists, so when the system writer then fails, the microphone
    // file is still removed.
    m_createdPaths.append(microphonePath);
    m_system.writer = std::make_unique<MeetingAudioTrackWriter>(systemPath, streamFormat(systemFormat));
    m_createdPaths.append(systemPath);
    // The hook is copied to the writers here; one set during a recording takes effect with the
    // next start.
    m_microphone.writer->setBeforeFileWrite(m_beforeFileWrite);
    m_system.writer->setBeforeFileWrite(m_beforeFileWrite);
    m_microphone.feed = std::make_unique<MeetingAudioSourceFeed>(m_microphone.writer->ring());
    m_system.feed = std::make_unique<MeetingAudioSourceFeed>(m_system.writer->ring());

    // One clock reading is the origin of both tracks and of the timeline, so their offsets can be
    // compared. It is taken after the files are made, which keeps the time spent on that out of
    // the recording.
    m_startedAt = m_clock.now();
    m_timeline = std::make_shared<MeetingAudioTimeline>(m_startedAt);
    for (Source* source : {&m_microphone, &m_system}) {
        source->writer->setOrigin(m_startedAt);
        source->writer->setTimeline(m_timeline);
    }

    m_system.stream = serverStep(kStartRecordingOtherApps, Error::audioDeviceUnavailable,
                                 [&] { return openStream(Which::system, monitor, systemFormat, *m_system.feed); });
    m_system.device = monitor;
    m_microphone.stream = serverStep(kStartMicrophone, Error::microphoneUnavailable, [&] {
        return openStream(Which::microphone, microphone, microphoneFormat, *m_microphone.feed);
    });
    m_microphone.device = microphone;
    // Set before the watches and the ticker exist. Their handlers do nothing useful while it is
    // false, and the events they post wait on the serial queue until this job has ended.
    m_isRecording = true;

    m_deviceWatch = serverStep(kWatchMicrophoneChanges, Error::microphoneUnavailable, [&] {
        return m_audio.watchDevices([weak = weak_from_this()](AudioDeviceEvent event) {
            if (const auto self = weak.lock())
                self->onQueue([event](Recorder& recorder) { recorder.deviceChanged(event); });
        });
    });
    // Only the way into sleep matters; the call for waking up is ignored, since the recording has
    // ended by then.
    m_sleepWatch = m_sleep.watchSleep([weak = weak_from_this()](bool goingToSleep) {
        if (const auto self = weak.lock(); self && goingToSleep)
            self->onQueue([](Recorder& recorder) { recorder.interrupt(meetingCaptureSleepMessage()); });
    });
    // Held until interrupt() has written out the rings or closeTracks() has closed the files.
    // Releasing it earlier would let the machine sleep with sound still in memory.
    m_sleepDelay = m_sleep.delaySleepAndShutdown(
        QCoreApplication::translate("MeetingAudioCaptureWorker", "Saving the meeting recording"));
    m_ticker = std::make_unique<MeetingAudioDrainTicker>(m_queue, [weak = weak_from_this()] {
        if (const auto self = weak.lock())
            self->drainTracks();
    });
}

std::unique_ptr<AudioCaptureStream> MeetingAudioCaptureWorker::Recorder::openStream(Which which, const QString& device,
                                                                                     const AudioCaptureFormat& format,
                                                                                     MeetingAudioSourceFeed& feed)
{
    // The number is taken before the stream opens and is copied into its event handler. In a first
    // recording the system stream gets 1 and the microphone 2; a rebuilt microphone gets 3, and a
    // late event that carries 2 no longer matches in streamEvent().
    const std::uint64_t generation = ++m_streamGeneration;
    source(which).generation = generation;
    source(which).openedAt = m_clock.now();
    // The new stream answers whatever request was pending against the old one.
    source(which).rebuildDue = false;
    return m_audio.record(device, format, feed, [weak = weak_from_this(), which, generation](AudioStreamEvent event) {
        if (const auto self = weak.lock())
            self->onQueue(
                [which, generation, event](Recorder& recorder) { recorder.streamEvent(which, generation, event); });
    });
}

void MeetingAudioCaptureWorker::Recorder::drainTracks()
{
    // Before draining: a source whose stream broke, or that has stalled, is rebuilt first,
    // so its next slot follows a restart rather than an unexplained gap.
    if (m_isRecording) {
        const HostTime now = m_clock.now();
        // While the capture stood still the server kept what the microphone recorded, and
        // its stream hands it over once it runs again: its time to deliver starts anew.
        if (m_drainedAt != 0 && now - m_drainedAt > hostTimeForSeconds(kHeldUpSeconds) && m_timeline)
            m_timeline->setLastResumeAt(now);
        m_drainedAt = now;
        for (Which which : {Which::microphone, Which::system}) {
            const Source& source = this->source(which);
            // A broken feed is rebuilt at once, whereas a rebuild put off by streamEvent() waits
            // until the stream has settled. Without a stream there is nothing to replace, and
            // healthCheck() decides when to try again.
            if (source.stream && (source.feed->broken() || (source.rebuildDue && settled(source, now))))
                rebuild(which);
        }
        healthCheck();
    }
    drainSource(Which::microphone);
    // The stream can be gone for two reasons, and both have already drained the ring: rebuild()
    // failed, or draining the microphone just above interrupted the recording and flushRings()
    // ran.
    if (m_system.stream)
        drainSource(Which::system);
}

void MeetingAudioCaptureWorker::Recorder::drainSource(Which which)
{
    Source& source = this->source(which);
    if (!source.writer)
        return;
    try {
        // The limit is a whole ring, so one call can empty a full one.
        source.writer->drain(MeetingAudioRing::kSlotCount);
    } catch (const MeetingAudioCaptureFailure& failure) {
        // A changed format concerns one source and is cured by a new ring and stream. Any other
        // failure, such as a full disk, ends the recording of both. This handler has to stand
        // before the one for KorvelError, its base.
        if (failure.code() != MeetingAudioCaptureError::systemFormatChanged)
            return interrupt(failure);
        rebuild(which);
    } catch (const KorvelError& error) {
        interrupt(error);
    }
}

// With both streams stopped: writes out every slot the rings still hold.
void MeetingAudioCaptureWorker::Recorder::flushRings()
{
    for (Source* source : {&m_microphone, &m_system}) {
        // Each source has its own try block, so a failure while writing one does not cost the
        // other its last slots.
        if (!source->writer)
            continue;
        try {
            source->writer->drain(MeetingAudioRing::kSlotCount);
        } catch (const MeetingAudioCaptureFailure& failure) {
            // The sources are off already; what could be written is in the file.
            m_diskFull = m_diskFull || failure.code() == MeetingAudioCaptureError::diskFull;
        } catch (const KorvelError&) {
        }
    }
}

void MeetingAudioCaptureWorker::Recorder::healthCheck()
{
    const HostTime now = m_clock.now();
    // The 0 set by a start lets the first check run at once. With a check at 5.0, a drain at 5.9
    // skips it and one at 6.0 runs it.
    if (m_healthCheckAt != 0 && now - m_healthCheckAt < hostTimeForSeconds(kHealthCheckSeconds))
        return;
    m_healthCheckAt = now;
    if (m_microphone.stream) {
        // The newest buffer the ring was handed counts, so a slow disk is not a silent microphone.
        if (m_microphone.writer && m_timeline
            && m_timeline->microphoneStalled(
                std::max(m_microphone.writer->lastHostTime(), m_microphone.writer->ring()->newestHostTime()), now))
            rebuild(Which::microphone);
    } else if (now >= m_microphone.retryAt) {
        // A source that is off has no slots to judge, so only the waiting time set by a failed
        // rebuild() counts.
        rebuild(Which::microphone);
    }
    // The system source is retried when it is off, but has no test for a stall: a monitor stream
    // that delivers nothing is left running here.
    if (!m_system.stream && now >= m_system.retryAt)
        rebuild(Which::system);
}

// Asks for the default input afresh, so the recording follows the user's current choice and not
// the device it started with. Throws on failure; rebuild() catches that and plans the retry.
void MeetingAudioCaptureWorker::Recorder::rebindMicrophone()
{
    using Error = MeetingAudioCaptureError;
    const QString device = serverStep(kFindMicrophone, Error::microphoneUnavailable, [&] { return m_audio.defaultInput(); });
    const AudioCaptureFormat format =
        serverStep(kFindMicrophone, Error::microphoneUnavailable, [&] { return m_audio.deviceFormat(device); });
    if (!usable(format))
        throw MeetingAudioCaptureFailure(Error::microphoneUnavailable);
    openOnNewRing(Which::microphone, device, format, kStartMicrophone, Error::microphoneUnavailable);
    // The new stream has delivered nothing yet. Without a new starting point, microphoneStalled()
    // could still judge by the old stream's last buffer and cause another rebuild.
    m_timeline->setLastResumeAt(m_clock.now());
}

void MeetingAudioCaptureWorker::Recorder::rebindSystem()
{
    using Error = MeetingAudioCaptureError;
    const QString monitor =
        serverStep(kReconnectSystemAudio, Error::audioDeviceUnavailable, [&] { return m_audio.outputMonitor(); });
    const AudioCaptureFormat format =
        serverStep(kReadFormat, Error::audioDeviceUnavailable, [&] { return m_audio.deviceFormat(monitor); });
    openOnNewRing(Which::system, monitor, format, kResumeRecordingOtherApps, Error::audioDeviceUnavailable);
}

// The source's writer takes a new ring for `format`, paused while the recording is, and a
// new stream records `device` into it; `step` and `whenMissing` name a failure to open it.
void MeetingAudioCaptureWorker::Recorder::openOnNewRing(Which which, const QString& device,
                                                        const AudioCaptureFormat& format, const char* step,
                                                        MeetingAudioCaptureError whenMissing)
{
    Source& source = this->source(which);
    // The writer and its file stay the same across a rebuild, and only the input changes. The
    // caller must have drained the old ring before this, since what it still holds is lost.
    const auto ring = source.writer->replaceInput(streamFormat(format));
    // pause() marked the ring that was in use then. The new one has to be told as well, or a
    // rebuild during a pause would record into it.
    if (m_timeline->isPaused())
        ring->setPausedAt(m_clock.now());
    // Destroys the old feed, which is allowed only because rebuild() has already reset the stream
    // that wrote to it.
    source.feed = std::make_unique<MeetingAudioSourceFeed>(ring);
    source.stream = serverStep(step, whenMissing, [&] { return openStream(which, device, format, *source.feed); });
    source.device = device;
}

void MeetingAudioCaptureWorker::Recorder::deviceChanged(AudioDeviceEvent event)
{
    if (!m_isRecording)
        return;
    const bool microphone = event == AudioDeviceEvent::defaultInputChanged;
    const Source& source = microphone ? m_microphone : m_system;
    // Stays empty when the server cannot name a device. The test below then fails and rebuild()
    // runs, which either finds a device or plans a retry.
    QString device;
    try {
        device = microphone ? m_audio.defaultInput() : m_audio.outputMonitor();
    } catch (const AudioSystemFailure&) {
    }
    // The source already records this device, so the event is ignored and the track gets no
    // needless gap.
    if (!device.isEmpty() && device == source.device)
        return;
    rebuild(microphone ? Which::microphone : Which::system);
}

// A stream that fails is rebuilt at once. One that was moved or suspended is rebuilt once it
// has run for a second, so a server that reports such changes while a new stream settles
// cannot make the capture rebuild over and over.
void MeetingAudioCaptureWorker::Recorder::streamEvent(Which which, std::uint64_t generation, AudioStreamEvent event)
{
    Source& source = this->source(which);
    // Drops events of a stream that has been replaced or stopped; they were posted before that and
    // reach the queue late.
    if (!m_isRecording || source.generation != generation || !source.stream)
        return;
    if (event == AudioStreamEvent::failed || settled(source, m_clock.now()))
        rebuild(which);
    else
        source.rebuildDue = true;
}

bool MeetingAudioCaptureWorker::Recorder::settled(const Source& source, HostTime now) const
{
    return now >= source.openedAt + hostTimeForSeconds(kStreamSettleSeconds);
}

// The source's stream is replaced by one on its current device and a new ring; when that
// fails the source stays off and the health check tries again a second later.
void MeetingAudioCaptureWorker::Recorder::rebuild(Which which)
{
    Source& source = this->source(which);
    if (!m_isRecording || !source.writer)
        return;
    // Stopped first, so nothing is added to the old ring while it is drained and nothing uses the
    // old feed when it is replaced.
    source.stream.reset();
    try {
        // What the old stream delivered reaches the file before its ring is replaced: it is in
        // the format the stream was opened with. The microphone's old ring may report the
        // change that caused this rebuild; what a ring cannot write is dropped with it.
        try {
            source.writer->drain(MeetingAudioRing::kSlotCount);
        } catch (const KorvelError&) {
        }
        if (which == Which::microphone)
            rebindMicrophone();
        else
            rebindSystem();
        source.retryAt = 0;
    } catch (const std::exception&) {
        source.stream.reset();
        // With the name kept, a later event for the same device would look like no change in
        // deviceChanged(), and the source would stay off until the health check.
        source.device.clear();
        // A rebuild that fails at 50.0 is tried again by the first health check at 51.0 or later.
        // The writer stays, so the track can continue in the same file.
        source.retryAt = m_clock.now() + hostTimeForSeconds(kRetrySeconds);
    }
}

void MeetingAudioCaptureWorker::Recorder::interrupt(const QString& message)
{
    // The first reason wins: a second interruption finds the recording already ended and leaves
    // the message alone.
    if (!m_isRecording)
        return;
    m_interruptionMessage = message;
    // The writers stay open, so status() can still report and stop() can still hand over the files
    // together with the message.
    stopSources();
    // Everything recorded so far reaches the files before the system may go to sleep.
    flushRings();
    // Given up only now; the system may be waiting for it.
    m_sleepDelay.reset();
}

void MeetingAudioCaptureWorker::Recorder::interrupt(const KorvelError& error)
{
    // The other overload makes the same test, but it is needed here too, because the last line
    // would otherwise replace the message of an earlier interruption.
    if (!m_isRecording)
        return;
    const auto* failure = dynamic_cast<const MeetingAudioCaptureFailure*>(&error);
    // The cast gives null for an error that is not a capture failure, and the flag then keeps its
    // value. Once set, it stays set until the next start.
    m_diskFull = m_diskFull || (failure && failure->code() == MeetingAudioCaptureError::diskFull);
    interrupt(error.message());
    m_interruptionMessage = describe(error); // after the rings were written out
}

// A full disk says how much of the recording reached the files.
QString MeetingAudioCaptureWorker::Recorder::describe(const KorvelError& error) const
{
    const auto* failure = dynamic_cast<const MeetingAudioCaptureFailure*>(&error);
    if (failure && failure->code() == MeetingAudioCaptureError::diskFull)
        return diskFullMessage(savedSeconds());
    return error.message();
}

// Recording time up to which both files hold what was recorded.
double MeetingAudioCaptureWorker::Recorder::savedSeconds() const
{
    // The later of the two ends counts: a microphone track saved up to 90 s and a system track up
    // to 75 s give 90. Without writers the result is 0.
    double end = 0;
    for (const Source* source : {&m_microphone, &m_system})
        if (source->writer)
            end = std::max(end, source->writer->savedEnd());
    return end;
}

void MeetingAudioCaptureWorker::Recorder::stopSources()
{
    // stop() after an interruption comes through here a second time. Keeping the first stop time
    // leaves out the minutes between the interruption and the user's click.
    if (m_startedAt != 0 && !m_stoppedAt) {
        const HostTime now = m_clock.now();
        m_stoppedAt = now;
        if (m_timeline)
            m_timeline->resume(now);
    }
    m_isRecording = false;
    // This can run within the ticker's own callback, by way of drainTracks() and interrupt(), so
    // the ticker must bear being destroyed there.
    m_ticker.reset();
    m_microphone.stream.reset();
    m_deviceWatch.reset();
    m_microphone.device.clear();
    m_sleepWatch.reset();
    m_system.stream.reset();
    m_system.device.clear();
}

void MeetingAudioCaptureWorker::Recorder::closeTracks()
{
    for (Source* source : {&m_microphone, &m_system}) {
        if (source->writer) {
            // A failure to close is swallowed, so the second track is closed as well. stop()
            // closes the writers itself beforehand in order to report such failures.
            try {
                source->writer->close();
            } catch (const KorvelError&) {
            }
        }
        source->writer.reset();
        source->feed.reset();
    }
    // Comes after both files are closed, because the system may sleep or shut down as soon as this
    // is released.
    m_sleepDelay.reset();
}

void MeetingAudioCaptureWorker::Recorder::removeCreatedFiles()
{
    for (const QString& path : std::as_const(m_createdPaths))
        QFile::remove(path);
    m_createdPaths.clear();
}

void MeetingAudioCaptureWorker::Recorder::pause()
{
    // A pause that has no effect is not an error: paused already, or interrupted meanwhile, the
    // caller still gets success.
    if (!m_isRecording || !m_timeline || m_timeline->isPaused())
        return;
    // The timeline and both rings get the same reading, so the two tracks are cut at one moment.
    const HostTime now = m_clock.now();
    m_timeline->pause(now);
    for (Source* source : {&m_microphone, &m_system})
        if (source->writer)
            source->writer->ring()->setPausedAt(now);
    // Writes out what came in before the pause now, without waiting for the next tick.
    drainTracks();
}

void MeetingAudioCaptureWorker::Recorder::resume()
{
    if (!m_isRecording || !m_timeline || !m_timeline->isPaused())
        return;
    // The timeline continues before the rings accept sound again, so a slot that arrives after
    // this finds the pause already closed.
    m_timeline->resume(m_clock.now());
    for (Source* source : {&m_microphone, &m_system})
        if (source->writer)
            source->writer->ring()->setPausedAt(0);
    drainTracks();
}

double MeetingAudioCaptureWorker::Recorder::elapsed() const
{
    if (m_startedAt == 0 || !m_timeline)
        return 0;
    // An ended recording is measured up to its stop time, so asking again later gives the same
    // answer.
    return m_timeline->activeSeconds(m_stoppedAt ? *m_stoppedAt : m_clock.now());
}

MeetingAudioCaptureStatus MeetingAudioCaptureWorker::Recorder::status() const
{
    MeetingAudioCaptureStatus status;
    status.elapsed = elapsed();
    status.isPaused = m_timeline && m_timeline->isPaused();
    // While paused the levels keep their default of 0, because the writer may still hold the level
    // of the last slot before the pause.
    if (!status.isPaused) {
        status.microphoneLevel = m_microphone.writer ? m_microphone.writer->level() : 0.0f;
        status.systemLevel = m_system.writer ? m_system.writer->level() : 0.0f;
    }
    status.isRecording = m_isRecording;
    status.interruptionMessage = m_interruptionMessage;
    // A track without frames has no offset. Returning 0 instead would look like a track that began
    // right at the start.
    const auto offset = [](const Source& source) {
        return source.writer && source.writer->frameCount() > 0 ? std::optional<double>(source.writer->offset())
                                                                : std::nullopt;
    };
    status.microphoneOffset = offset(m_microphone);
    status.systemOffset = offset(m_system);
    return status;
}

MeetingCapturedAudio MeetingAudioCaptureWorker::Recorder::stop()
{
    using Error = MeetingAudioCaptureError;
    // Both streams stop first, then both rings are written out whole, then the files close,
    // so the last samples of either source are kept.
    stopSources();
    // Kept and thrown at the end, so the tracks are closed first and a new recording can start
    // afterwards.
    std::optional<Error> error;
    MeetingCapturedAudio result;
    if (!m_microphone.writer || !m_system.writer) {
        error = Error::notRecording;
    } else {
        flushRings();
        // The audio's length: time in which neither source delivered anything, as while the
        // process was stopped, does not count.
        result.duration = std::min(elapsed(), savedSeconds());
        // After a full disk interrupted the recording, both the message and the flag are set, and
        // the message already says so. The flag alone means that the disk filled up during the
        // final flush.
        if (m_interruptionMessage)
            result.warnings.append(*m_interruptionMessage);
        else if (m_diskFull)
            result.warnings.append(diskFullMessage(savedSeconds()));
        const bool noMicrophone = m_microphone.writer->frameCount() == 0;
        const bool noSystem = m_system.writer->frameCount() == 0;
        if (noMicrophone)
            result.warnings.append(noMicrophoneAudioWarning());
        if (noSystem)
            result.warnings.append(noSystemAudioWarning());
        // One silent track is a warning and the recording is kept; two make it a failure.
        if (noMicrophone && noSystem)
            error = Error::noAudio;
    }
    if (error) {
        // A track that holds sound is not deleted, even though the call fails. With noAudio the
        // microphone has no frames and the system writer exists but is empty, so the second branch
        // closes both and removes the files.
        if (m_microphone.writer && m_microphone.writer->frameCount() > 0) {
            closeTracks();
        } else if (m_system.writer) {
            // Read before closeTracks(), which destroys the writer.
            const bool systemEmpty = m_system.writer->frameCount() == 0;
            closeTracks();
            if (systemEmpty)
                removeCreatedFiles();
        } else {
            closeTracks();
            removeCreatedFiles();
        }
        throw MeetingAudioCaptureFailure(*error);
    }
    for (Source* source : {&m_microphone, &m_system}) {
        // Closed here and not left to closeTracks(), which would hide the error. By now the
        // recording exists, so a failed close becomes a warning.
        try {
            source->writer->close();
        } catch (const KorvelError& failure) {
            // Both tracks can fail with the same sentence, as on a full disk, and the interruption
            // may have given it already; it is listed once.
            if (const QString warning = describe(failure); !result.warnings.contains(warning))
                result.warnings.append(warning);
        }
    }
    // The paths and offsets come from the writers, so they are read before closeTracks() destroys
    // them.
    result.microphoneURL = m_microphone.writer->url();
    result.systemURL = m_system.writer->url();
    result.microphoneOffset = m_microphone.writer->offset();
    result.systemOffset = m_system.writer->offset();
    closeTracks();
    // From here the files belong to the caller, and a later cancel() does not delete them.
    m_createdPaths.clear();
    return result;
}

void MeetingAudioCaptureWorker::Recorder::cancel()
{
    // The rings are not flushed, since the files go anyway. Closing comes before removal, so no
    // writer still has them open.
    stopSources();
    closeTracks();
    removeCreatedFiles();
}

bool MeetingAudioCaptureWorker::Recorder::attach(const MeetingLiveAudioFeed& feed)
{
    // Requires both writers, so a feed is connected to both tracks or to neither. An interrupted
    // recording still has its writers but gets no new feed.
    if (!m_isRecording || !m_microphone.writer || !m_system.writer)
        return false;
    m_microphone.writer->setLive(feed.microphone);
    m_system.writer->setLive(feed.system);
    return true;
}

void MeetingAudioCaptureWorker::Recorder::detach(const MeetingLiveAudioFeed& feed)
{
    // Compared by identity: when a newer feed has been attached meanwhile, detaching the old one
    // late does not cut the newer one off.
    if (m_microphone.writer && m_microphone.writer->live() == feed.microphone)
        m_microphone.writer->setLive(nullptr);
    if (m_system.writer && m_system.writer->live() == feed.system)
        m_system.writer->setLive(nullptr);
}

namespace {
// Every worker alive, for closeAllTracksBeforeExit.
std::mutex g_workersMutex;
// Plain pointers without ownership. They stay valid because the constructor and the destructor add
// and remove them under the mutex.
std::vector<MeetingAudioCaptureWorker*> g_workers;
} // namespace

// The recorder keeps a reference to m_queue, so its jobs must be finished before the queue is
// destroyed; the destructor waits for that.
MeetingAudioCaptureWorker::MeetingAudioCaptureWorker(AudioCaptureSystem& audio, SystemSleep& sleep,
                                                     const HostClock& clock)
    : m_queue(kMeetingAudioQueueName), m_recorder(std::make_shared<Recorder>(audio, sleep, clock, m_queue))
{
    const std::lock_guard lock(g_workersMutex);
    g_workers.push_back(this);
}

MeetingAudioCaptureWorker::~MeetingAudioCaptureWorker()
{
    {
        // Waits here while closeAllTracksBeforeExit() runs, and afterwards keeps it from finding a
        // worker that is on its way out. The lock is released before the wait below.
        const std::lock_guard lock(g_workersMutex);
        std::erase(g_workers, this);
    }
    // The member's reference moves into the last job, so the recorder is shut down on its queue
    // after the jobs posted before it.
    m_queue.post([recorder = std::move(m_recorder)] { recorder->shutDown(); });
    m_queue.waitUntilIdle();
}

bool MeetingAudioCaptureWorker::closeAllTracksBeforeExit(std::chrono::steady_clock::time_point deadline)
{
    // Held while waiting, so no worker goes meanwhile; its queue runs the close after any
    // drain under way, which is the only other writer of its files.
    const std::lock_guard lock(g_workersMutex);
    // The jobs are posted to all queues first and waited for afterwards, so the workers close side
    // by side and share one deadline.
    std::vector<std::future<void>> closed;
    for (MeetingAudioCaptureWorker* worker : g_workers)
        closed.push_back(worker->m_queue.async([recorder = worker->m_recorder] { recorder->shutDownForExit(); }));
    // Stops at the first worker that misses the deadline and returns false. Without workers the
    // answer is true. A close that ended with an exception counts as done, as only readiness is
    // tested.
    return std::all_of(closed.begin(), closed.end(), [&](std::future<void>& done) {
        return done.wait_until(deadline) == std::future_status::ready;
    });
}

void MeetingAudioCaptureWorker::start(const QString& directory, QObject* context, Completion<void> completion)
{
    // The job holds its own reference to the recorder and a copy of the directory, so it does not
    // depend on the caller's string.
    m_queue.run([recorder = m_recorder, directory] { recorder->start(directory); }, context, std::move(completion));
}

void MeetingAudioCaptureWorker::pause(QObject* context, Completion<void> completion)
{
    m_queue.run([recorder = m_recorder] { recorder->pause(); }, context, std::move(completion));
}

void MeetingAudioCaptureWorker::resume(QObject* context, Completion<void> completion)
{
    m_queue.run([recorder = m_recorder] { recorder->resume(); }, context, std::move(completion));
}

void MeetingAudioCaptureWorker::stop(QObject* context, Completion<MeetingCapturedAudio> completion)
{
    m_queue.run([recorder = m_recorder] { return recorder->stop(); }, context, std::move(completion));
}

void MeetingAudioCaptureWorker::cancel(QObject* context, Completion<void> completion)
{
    m_queue.run([recorder = m_recorder] { recorder->cancel(); }, context, std::move(completion));
}

void MeetingAudioCaptureWorker::setBeforeFileWrite(std::function<void()> hook)
{
    // Posted without a completion. As the queue keeps its order, a hook set before start() is in
    // place when that start makes its writers.
    m_queue.post([recorder = m_recorder, hook = std::move(hook)]() mutable { recorder->setBeforeFileWrite(std::move(hook)); });
}

void MeetingAudioCaptureWorker::drainNow(QObject* context, Completion<void> completion)
{
    // Runs the same pass as the ticker, health check included, and completes once it is done.
    m_queue.run([recorder = m_recorder] { recorder->drainTracks(); }, context, std::move(completion));
}

void MeetingAudioCaptureWorker::status(QObject* context, Completion<MeetingAudioCaptureStatus> completion)
{
    m_queue.run([recorder = m_recorder] { return recorder->status(); }, context, std::move(completion));
}

void MeetingAudioCaptureWorker::attachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed> feed, QObject* context,
                                                Completion<bool> completion)
{
    // A null feed answers false, the same as when nothing is being recorded.
    m_queue.run([recorder = m_recorder, feed = std::move(feed)] { return feed && recorder->attach(*feed); }, context,
                std::move(completion));
}

void MeetingAudioCaptureWorker::detachLiveAudio(std::shared_ptr<MeetingLiveAudioFeed> feed, QObject* context,
                                                Completion<void> completion)
{
    m_queue.run(
        [recorder = m_recorder, feed = std::move(feed)] {
            if (feed)
                recorder->detach(*feed);
        },
        context, std::move(completion));
}

} // namespace korvel
