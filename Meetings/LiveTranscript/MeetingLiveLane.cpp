/*
 * Runs one track's recogniser on two threads. push() and finalize() queue items under m_mutex;
 * decode() takes them in order, feeds the module and notes in m_segments where each unbroken
 * stretch of audio begins. read() pulls the module's results, moves their times onto the
 * recording's timeline through those segments and calls the handlers. finishInput() lets the queue
 * run out, whereas cancelAndFinishNow() discards it.
 */
#include "Meetings/LiveTranscript/MeetingLiveLane.h"

#include "Core/Log.h"
#include "Platform/Speech/SpeechModule.h"
#include "Platform/Speech/MeetingSpeechEngine.h"

#include <algorithm>
#include <cmath>

KORVEL_DEFINE_LOG(lcLiveTranscript, "LiveTranscript")

namespace korvel {

namespace {

std::vector<std::int16_t> toSixteenBit(const std::vector<float>& samples)
{
    std::vector<std::int16_t> result(samples.size());
    std::transform(samples.begin(), samples.end(), result.begin(), speechSample);
    return result;
}

} // namespace

MeetingLiveLane::MeetingLiveLane(MeetingAudioTrack track, std::unique_ptr<SpeechModule> module, double sampleRate)
    : m_track(track), m_module(std::move(module)), m_sampleRate(sampleRate), m_timeline(sampleRate)
{
}

MeetingLiveLane::~MeetingLiveLane()
{
    // Both threads must be released before the joins: the finished flag ends the decoder's wait,
    // and the cancel ends the results the reader is waiting for. A thread that never started isn't
    // joinable and is passed over.
    finishInput();
    cancelAndFinishNow();
    if (m_decoder.joinable())
        m_decoder.join();
    if (m_reader.joinable())
        m_reader.join();
}

void MeetingLiveLane::start(ResultHandler onResult, EndHandler onEnd)
{
    m_decoder = std::thread([this] { decode(); });
    m_reader = std::thread([this, onResult = std::move(onResult), onEnd = std::move(onEnd)]() mutable {
        read(std::move(onResult), std::move(onEnd));
    });
}

bool MeetingLiveLane::push(MeetingLiveLaneTimeline::Buffer buffer)
{
    std::lock_guard lock(m_mutex);
    // With 32 items waiting, the next buffer is counted and dropped instead of waiting for room.
    // The decoder later sees the hole as a jump in startFrame.
    if (m_inputFinished || m_items.size() >= size_t(kInputCapacity)) {
        ++m_dropped;
        return false;
    }
    m_items.push_back(Item{false, std::move(buffer)});
    m_wake.notify_one();
    return true;
}

void MeetingLiveLane::finalize()
{
    std::lock_guard lock(m_mutex);
    if (m_inputFinished)
        return;
    // The marker ignores the capacity, so a full queue can't lose the end of an utterance, and it
    // stays behind the audio queued before it.
    m_items.push_back(Item{true, {}});
    m_wake.notify_one();
}

void MeetingLiveLane::finishInput()
{
    std::lock_guard lock(m_mutex);
    m_inputFinished = true;
    m_wake.notify_one();
}

void MeetingLiveLane::cancelAndFinishNow()
{
    {
        // The lock covers only the queue and is released before the module call, so a thread that
        // needs it isn't held up by the cancel.
        std::lock_guard lock(m_mutex);
        m_inputFinished = true;
        m_items.clear();
        m_wake.notify_one();
    }
    m_module->cancelAndFinishNow();
}

int MeetingLiveLane::droppedInputs() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

int MeetingLiveLane::pendingInputs() const
{
    std::lock_guard lock(m_mutex);
    return int(m_items.size());
}

void MeetingLiveLane::decode()
{
    for (;;) {
        Item item;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_items.empty() || m_inputFinished; });
            // An empty queue here means the input has finished; items still queued at that point
            // are decoded first. Decoding then runs outside the lock, so push() doesn't wait for
            // the recogniser.
            if (m_items.empty())
                return;
            item = std::move(m_items.front());
            m_items.pop_front();
        }
        try {
            if (item.finalize) {
                m_module->finalizeUtterance();
                continue;
            }
            // Audio that does not continue the timeline first ends the open utterance, so
            // the gap never shifts later words.
            if (m_expectedFrame != item.buffer.startFrame) {
                // The first buffer also lands here, since an unset m_expectedFrame equals no
                // frame, but it has no open utterance to end.
                if (m_expectedFrame)
                    m_module->finalizeUtterance();
                std::lock_guard lock(m_mutex);
                m_segments.push_back(Segment{m_moduleSamples, item.buffer.startFrame});
            }
            const std::vector<std::int16_t> samples = toSixteenBit(item.buffer.samples);
            m_module->analyze(samples);
            m_moduleSamples += std::int64_t(samples.size());
            m_expectedFrame = item.buffer.startFrame + std::int64_t(samples.size());
        } catch (const std::exception& error) {
            // The module has ended its results with the error; the reader reports it.
            qCWarning(lcLiveTranscript).noquote()
                << "Live recognition of the" << rawString(m_track) << "track failed:" << error.what();
            return;
        }
    }
}

double MeetingLiveLane::timelineSeconds(double moduleSeconds) const
{
    const auto sample = std::int64_t(std::llround(moduleSeconds * m_sampleRate));
    std::lock_guard lock(m_mutex);
    // Finds the first segment beyond the sample, so the one before it holds the sample. This
    // relies on segments being appended in rising moduleSample order. At a rate of 16000, say, a
    // segment pairing module sample 32000 with timeline frame 80000 turns module second 2.5 into 5
    // + (2.5 - 2) = 5.5.
    auto segment = std::upper_bound(m_segments.begin(), m_segments.end(), sample,
                                    [](std::int64_t value, const Segment& s) { return value < s.moduleSample; });
    if (segment == m_segments.begin())
        return moduleSeconds;
    --segment;
    return double(segment->timelineFrame) / m_sampleRate + (moduleSeconds - double(segment->moduleSample) / m_sampleRate);
}

void MeetingLiveLane::read(ResultHandler onResult, EndHandler onEnd)
{
    SpeechResultStream stream = MeetingSpeechEngine::results(*m_module);
    try {
        while (std::optional<SpeechResult> result = stream.next()) {
            // A result never spans a restart of the timeline, so its parts move together.
            const double shift = timelineSeconds(result->range.start) - result->range.start;
            result->range.start += shift;
            for (SpeechRun& run : result->text.runs)
                if (run.range)
                    run.range->start += shift;
            onResult(m_track, std::move(*result));
        }
    } catch (const std::exception& error) {
        qCWarning(lcLiveTranscript).noquote()
            << "Live results of the" << rawString(m_track) << "track ended with an error:" << error.what();
    }
    // Reached after an error as well as after a normal end.
    onEnd(m_track);
}

} // namespace korvel
