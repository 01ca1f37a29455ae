/*
 * Runs a live transcript with one lane each for microphone and system audio. After construction,
 * the session's state is touched only in jobs on m_worker, so it needs no lock; lane threads and
 * timers just post back to it. prepare() comes first and starts the lanes, then run() attaches the
 * audio queues and starts the pump, which feeds each lane through its timeline. Results return
 * through receive() into m_buffer, and publish() passes lines and status to the callback. A stop
 * or failure is final.
 */
#include "Meetings/LiveTranscript/MeetingLiveTranscriber.h"

#include "Meetings/Capture/MeetingLiveAudioQueue.h"
#include "Meetings/LiveTranscript/MeetingLiveLane.h"
#include "Platform/ProcessMemory.h"
#include "Platform/Speech/SpeechModule.h"

#include <cmath>

namespace korvel {

namespace {

// The order matters: m_lanes is filled in this order and m_queues is set as microphone, then
// system, so one index pairs a lane with its queue.
constexpr std::array kLaneTracks{MeetingAudioTrack::microphone, MeetingAudioTrack::system};

} // namespace

MeetingLiveTranscriber::MeetingLiveTranscriber(SpeechFramework& framework, Update update, Scheduler* scheduler)
    : m_framework(framework),
      m_update(std::move(update)),
      m_scheduler(scheduler),
      m_worker(std::make_unique<SerialWorker>(QStringLiteral("app.korvel.live-transcript")))
{
    if (!m_scheduler)
        m_scheduler = &m_worker->scheduler();
}

// Jobs and timers capture this object, so the stop must have finished before its members go.
MeetingLiveTranscriber::~MeetingLiveTranscriber() { stop().wait(); }

std::future<bool> MeetingLiveTranscriber::prepare(QString localeIdentifier, QStringList terms,
                                                  CancellationToken cancellation)
{
    auto promise = std::make_shared<std::promise<bool>>();
    std::future<bool> result = promise->get_future();
    m_worker->post([this, promise, localeIdentifier = std::move(localeIdentifier), terms = std::move(terms),
                    cancellation = std::move(cancellation)] {
        // An object serves one session: a second prepare, or one after a stop, gets false at once
        // and leaves the first promise alone.
        if (m_isStopped || m_prepareStarted) {
            promise->set_value(false);
            return;
        }
        m_prepareStarted = true;
        m_pendingPrepare = promise;
        beginPreparing(localeIdentifier, Resolved{{}, terms, cancellation});
    });
    return result;
}

void MeetingLiveTranscriber::beginPreparing(const QString& localeIdentifier, Resolved request)
{
    const std::optional<MeetingSpeechEngine::Resolution> resolution =
        MeetingSpeechEngine::resolve(m_framework, localeIdentifier);
    if (!resolution) {
        fail(MeetingLiveTranscriptStatus::unsupportedLanguageMessage());
        return;
    }
    request.resolution = *resolution;
    checkAssets(std::move(request));
}

void MeetingLiveTranscriber::checkAssets(Resolved request)
{
    // Cancellation is looked at here, before each asset check, so a cancelled wait ends with false
    // at the next recheck. It does not stop lanes that have already started.
    if (m_isStopped || request.cancellation.isCancelled()) {
        finishPreparing(false);
        return;
    }
    if (assetsInstalled(request.resolution)) {
        startLanes(request);
        return;
    }
    // Nothing here installs speech data; the transcriber waits for it to appear.
    if (m_status.kind != MeetingLiveTranscriptStatus::Kind::waitingForSpeech)
        setStatus(MeetingLiveTranscriptStatus::waitingForSpeech());
    // The callback carries the request from one check to the next. Keeping the timer lets
    // stopNow() cancel it, and a check already posted by then ends at the m_isStopped test.
    m_assetTimer = m_scheduler->after(kAssetRecheckPeriod, [this, request = std::move(request)] {
        m_worker->post([this, request] { checkAssets(request); });
    });
}

bool MeetingLiveTranscriber::assetsInstalled(const MeetingSpeechEngine::Resolution& resolution)
{
    // This module exists only to ask for the asset status and is then discarded. If none can be
    // made, the assets count as not installed and the waiting goes on.
    const std::unique_ptr<SpeechModule> module =
        MeetingSpeechEngine::module(m_framework, resolution.engine, resolution.locale, MeetingSpeechEngine::Purpose::live);
    return module && m_framework.assetStatus(*module) == SpeechAssetStatus::installed;
}

void MeetingLiveTranscriber::startLanes(const Resolved& request)
{
    setStatus(MeetingLiveTranscriptStatus::starting());
    const QStringList context = request.terms.mid(0, kMaximumContextualStrings);
    try {
        for (const MeetingAudioTrack track : kLaneTracks) {
            std::unique_ptr<SpeechModule> module = MeetingSpeechEngine::module(
                m_framework, request.resolution.engine, request.resolution.locale, MeetingSpeechEngine::Purpose::live);
            if (!module) {
                fail(MeetingLiveTranscriptStatus::unavailableMessage());
                return;
            }
            if (!context.isEmpty())
                module->setContextualStrings(context);
            auto lane = std::make_unique<MeetingLiveLane>(track, std::move(module), SpeechModule::kSampleRate);
            // The lane is stored before it starts, so if one of its threads can't start, fail()
            // still finds the lane and joins what did.
            MeetingLiveLane& started = *m_lanes.emplace_back(std::move(lane));
            started.start(
                [this](MeetingAudioTrack from, SpeechResult result) {
                    // Runs on the lane's reader thread, so it only posts. Waiting for the worker
                    // here could deadlock with stopNow(), which joins that thread from the worker.
                    m_worker->post([this, from, result = std::move(result)] { receive(from, result); });
                },
                [this](MeetingAudioTrack) { m_worker->post([this] { resultsEnded(); }); });
        }
    } catch (const std::exception&) { // a thread that could not start
        fail(MeetingLiveTranscriptStatus::unavailableMessage());
        return;
    }
    finishPreparing(!m_isStopped);
}

void MeetingLiveTranscriber::finishPreparing(bool ready)
{
    // Several paths end here, and setting a promise twice throws; taking the pointer out first
    // makes later calls do nothing.
    if (const auto promise = std::exchange(m_pendingPrepare, nullptr))
        promise->set_value(ready);
}

void MeetingLiveTranscriber::fail(const QString& message)
{
    // The callback is taken before stopNow() clears it, and is called directly because publish()
    // does nothing once stopped. A session that had already stopped sends nothing.
    const Update update = m_isStopped ? Update() : m_update;
    stopNow();
    finishPreparing(false);
    if (update)
        update(++m_sequence, {}, MeetingLiveTranscriptStatus::unavailable(message));
}

void MeetingLiveTranscriber::run(const MeetingLiveAudioFeed& feed)
{
    m_worker->post([this, microphone = feed.microphone, system = feed.system] {
        // Without both lanes, as before preparation has succeeded, the call has no effect.
        if (m_isStopped || m_lanes.size() != kLaneTracks.size())
            return;
        m_queues = {microphone, system};
        setStatus(m_isPaused ? MeetingLiveTranscriptStatus::paused() : MeetingLiveTranscriptStatus::live());
        startPump();
    });
}

void MeetingLiveTranscriber::setPaused(bool paused, int revision)
{
    m_worker->post([this, paused, revision] {
        // Only a higher revision counts, so a request arriving late can't undo a newer one: after
        // revision 5, revision 4 is ignored. The revision is recorded even when the state stays
        // the same.
        if (revision <= m_pauseRevision || m_isStopped)
            return;
        m_pauseRevision = revision;
        if (paused == m_isPaused)
            return;
        m_isPaused = paused;
        if (m_lanes.empty() || !m_queues[0] || !m_queues[1])
            return; // `run` takes the state from here
        if (!paused) {
            setStatus(MeetingLiveTranscriptStatus::live());
            startPump();
            return;
        }
        // Everything captured before the pause reaches the recognisers, whose open
        // utterances then end, turning the volatile lines final.
        m_pump.cancel();
        drain();
        for (const auto& lane : m_lanes)
            lane->finalize();
        setStatus(MeetingLiveTranscriptStatus::paused());
    });
}

void MeetingLiveTranscriber::startPump()
{
    if (m_pump.isActive() || m_isPaused || m_isStopped)
        return;
    // Audio that is already waiting goes out now, not one period later.
    drain();
    m_pump = m_scheduler->every(kPumpPeriod, [this] {
        m_worker->post([this] {
            // A tick may have been posted just before a pause or stop cancelled the pump, so the
            // state is tested again.
            if (m_pump.isActive() && !m_isStopped && !m_isPaused)
                drain();
        });
    });
}

void MeetingLiveTranscriber::drain()
{
    for (size_t index = 0; index < m_lanes.size(); ++index) {
        if (!m_queues[index])
            continue;
        MeetingLiveLane& lane = *m_lanes[index];
        // Chunks that convert() turns into nothing are passed over. A refused push is not retried;
        // the lane counts it.
        for (const MeetingLiveAudioQueue::Chunk& chunk : m_queues[index]->take())
            if (std::optional<MeetingLiveLaneTimeline::Buffer> buffer = lane.timeline().convert(chunk))
                lane.push(std::move(*buffer));
    }
}

void MeetingLiveTranscriber::receive(MeetingAudioTrack track, const SpeechResult& result)
{
    if (m_isStopped)
        return;
    std::vector<SpeechTimeRange> ranges;
    for (const SpeechRun& run : result.text.runs)
        if (run.range && std::isfinite(run.range->start) && std::isfinite(run.range->end()))
            ranges.push_back(*run.range);
    // The runs' own times are preferred, from the first start to the last end: runs at 1.0–1.4 and
    // 1.4–2.0 inside a result of 0.5–2.5 give 1.0–2.0. This relies on the runs being in time
    // order. The result's range serves when no run has finite times.
    const double start = ranges.empty() ? result.range.start : ranges.front().start;
    const double end = ranges.empty() ? result.range.end() : ranges.back().end();
    m_buffer.apply(track, result.text.plainText(), start, end, result.isFinal);
    ++m_received;
    schedulePublish();
}

void MeetingLiveTranscriber::resultsEnded()
{
    if (m_isStopped)
        return;
    // stopNow() sets m_isStopped before it ends the lanes, so getting here means results ended by
    // themselves. One lane ending is enough to fail the whole session.
    fail(MeetingLiveTranscriptStatus::unavailableMessage());
}

void MeetingLiveTranscriber::setStatus(MeetingLiveTranscriptStatus status)
{
    if (status == m_status)
        return;
    m_status = std::move(status);
    schedulePublish();
}

void MeetingLiveTranscriber::schedulePublish()
{
    // Changes that come while a publication is pending share it, since publish() reads the lines
    // and status when it runs.
    if (m_publishPending || m_isStopped)
        return;
    m_publishPending = true;
    m_publishTimer = m_scheduler->after(kPublishDelay, [this] { m_worker->post([this] { publish(); }); });
}

void MeetingLiveTranscriber::publish()
{
    // Cleared before the early returns, so an unchanged result doesn't block the next publication.
    m_publishPending = false;
    if (m_isStopped || !m_update)
        return;
    std::vector<MeetingLiveLine> lines = m_buffer.lines();
    if (lines == m_publishedLines && m_status == m_publishedStatus)
        return;
    m_publishedLines = lines;
    m_publishedStatus = m_status;
    m_update(++m_sequence, std::move(lines), m_status);
}

std::future<void> MeetingLiveTranscriber::stop()
{
    return m_worker->async([this] { stopNow(); });
}

void MeetingLiveTranscriber::stopNow()
{
    if (m_isStopped)
        return;
    // Set first, so jobs already queued find the session stopped and do nothing.
    m_isStopped = true;
    m_update = nullptr;
    m_pump.cancel();
    m_publishTimer.cancel();
    m_assetTimer.cancel();
    finishPreparing(false);
    std::vector<std::unique_ptr<MeetingLiveLane>> lanes = std::move(m_lanes);
    m_lanes.clear();
    m_queues = {};
    // Every lane is told to finish and then cancelled before any is joined, so they wind down
    // together and not one after another.
    for (const auto& lane : lanes)
        lane->finishInput();
    for (const auto& lane : lanes)
        lane->cancelAndFinishNow();
    const bool hadDecoders = !lanes.empty();
    lanes.clear(); // joins each lane's threads
    m_buffer = {};
    // The decoders' freed blocks stay resident in their threads' arenas, beside the decoders of
    // the meeting's analysis, which starts once this session has ended.
    if (hadDecoders)
        releaseFreeMemory();
}

std::array<int, 2> MeetingLiveTranscriber::droppedInputs()
{
    return laneCounts([](const MeetingLiveLane& lane) { return lane.droppedInputs(); });
}

std::array<int, 2> MeetingLiveTranscriber::pendingInputs()
{
    return laneCounts([](const MeetingLiveLane& lane) { return lane.pendingInputs(); });
}

// Blocks the caller until the worker has run the count. A lane that doesn't exist, before
// preparation or after a stop, counts as 0.
std::array<int, 2> MeetingLiveTranscriber::laneCounts(int (*count)(const MeetingLiveLane&))
{
    return m_worker
        ->async([this, count] {
            std::array<int, 2> counts{0, 0};
            for (size_t index = 0; index < m_lanes.size() && index < counts.size(); ++index)
                counts[index] = count(*m_lanes[index]);
            return counts;
        })
        .get();
}

int MeetingLiveTranscriber::receivedResults()
{
    return m_worker->async([this] { return m_received; }).get();
}

} // namespace korvel
