#pragma once
// One track of the live transcript: a recogniser decoding on a thread of its own behind a
// bounded input queue, and a reader that hands its results on with times on the recording's
// timeline. Full queues drop new audio; nothing here ever blocks the feeder.

#include "Meetings/LiveTranscript/MeetingLiveLaneTimeline.h"
#include "Meetings/Model/MeetingAudioTrack.h"
#include "Platform/Speech/SpeechResult.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace korvel {

class SpeechModule;

class MeetingLiveLane {
public:
    static constexpr int kInputCapacity = 32;

    // Called on the lane's reader thread: each result, then once when the results end.
    using ResultHandler = std::function<void(MeetingAudioTrack, SpeechResult)>;
    using EndHandler = std::function<void(MeetingAudioTrack)>;

    MeetingLiveLane(MeetingAudioTrack track, std::unique_ptr<SpeechModule> module, double sampleRate);
    // Cancels the recogniser and joins both threads.
    ~MeetingLiveLane();
    MeetingLiveLane(const MeetingLiveLane&) = delete;
    MeetingLiveLane& operator=(const MeetingLiveLane&) = delete;

    MeetingAudioTrack track() const { return m_track; }
    SpeechModule& module() { return *m_module; }
    MeetingLiveLaneTimeline& timeline() { return m_timeline; }

    // Starts decoding and reading.
    void start(ResultHandler onResult, EndHandler onEnd);
    // Queues a converted buffer; false (and counted) when the queue is full or finished.
    bool push(MeetingLiveLaneTimeline::Buffer buffer);
    // Ends the utterance in progress once the buffers queued before it are decoded.
    void finalize();
    // Takes no more input; the decoder ends after what is queued.
    void finishInput();
    // Ends the recognition at once; its results end.
    void cancelAndFinishNow();
    int droppedInputs() const;
    // Buffers waiting for the recogniser.
    int pendingInputs() const;

private:
    struct Item {
        bool finalize = false;
        MeetingLiveLaneTimeline::Buffer buffer;
    };
    struct Segment {
        std::int64_t moduleSample; // first sample of the segment as the module counts
        std::int64_t timelineFrame;
    };

    void decode();
    void read(ResultHandler onResult, EndHandler onEnd);
    double timelineSeconds(double moduleSeconds) const;

    const MeetingAudioTrack m_track;
    const std::unique_ptr<SpeechModule> m_module;
    const double m_sampleRate;
    MeetingLiveLaneTimeline m_timeline;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Item> m_items;
    bool m_inputFinished = false;
    int m_dropped = 0;
    std::vector<Segment> m_segments; // written by the decoder, read by the reader
    std::int64_t m_moduleSamples = 0;  // decoder thread only
    std::optional<std::int64_t> m_expectedFrame; // decoder thread only

    std::thread m_decoder;
    std::thread m_reader;
};

} // namespace korvel
