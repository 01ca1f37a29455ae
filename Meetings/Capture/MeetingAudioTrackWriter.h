#pragma once
// One track file and the ring that feeds it. On the capture worker's queue the drain takes
// ready slots, cuts away samples inside pauses, keeps the file aligned with recording time
// (silence for gaps, trimming of overlaps, resampling after a source change), measures the
// level and hands copies of the samples to the live feed.
//
// The file is "microphone.caf" or "system.caf": CAF, mono 32-bit float linear PCM at the
// source's rate when the recording started. Frame k sounds at offset() + k / rate.

#include "Meetings/Capture/MeetingAudioRing.h"
#include "Meetings/Capture/MeetingAudioStreamFormat.h"
#include "Meetings/Capture/MeetingAudioTimeline.h"
#include "Meetings/Capture/MeetingLiveAudioQueue.h"
#include "Platform/HostClock/HostClock.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

class AudioFileWriter;
class AudioResampler;

class MeetingAudioTrackWriter {
public:
    static constexpr int kSilenceChunk = 4096;
    static constexpr double kLongGapSeconds = 5.0;
    // Frames a drain gathers before writing them to the file in one go.
    static constexpr std::int64_t kStagedFrames = std::int64_t(64) * MeetingAudioRing::kSlotCapacity;

    // Makes the ring from the source format (throws unsupportedFormat) and creates the
    // file, which must not exist yet (throws coreAudio "Create meeting audio file").
    MeetingAudioTrackWriter(QString url, const MeetingAudioStreamFormat& format);
    // Closes the file, ignoring a failure.
    ~MeetingAudioTrackWriter();
    MeetingAudioTrackWriter(const MeetingAudioTrackWriter&) = delete;
    MeetingAudioTrackWriter& operator=(const MeetingAudioTrackWriter&) = delete;

    const QString& url() const { return m_url; }
    const std::shared_ptr<MeetingAudioRing>& ring() const { return m_ring; }

    // Set by the capture worker when the recording starts.
    void setOrigin(HostTime origin) { m_origin = origin; }
    void setTimeline(std::shared_ptr<MeetingAudioTimeline> timeline) { m_timeline = std::move(timeline); }
    // Where copies of drained samples go while a live transcript runs; null for none.
    void setLive(std::shared_ptr<MeetingLiveAudioQueue> queue) { m_live = std::move(queue); }
    const std::shared_ptr<MeetingLiveAudioQueue>& live() const { return m_live; }
    // Runs before every write to the file, on the drain's thread (for tests: a slow or stalled disk).
    void setBeforeFileWrite(std::function<void()> hook) { m_beforeFileWrite = std::move(hook); }
    // Cleared while the source is being rebound: nothing of the old ring is written then.
    void setInputTrusted(bool trusted) { m_inputTrusted = trusted; }
    bool inputTrusted() const { return m_inputTrusted; }
    bool allowsLongGap() const { return m_allowsLongGap; }

    double offset() const { return m_offset; }
    std::int64_t frameCount() const { return m_frameCount; }
    float level() const { return m_level; }
    // Recording time just after the last frame that reached the file; 0 before the first.
    double savedEnd() const { return m_savedFrames == 0 ? 0 : m_offset + double(m_savedFrames) / m_outputSampleRate; }
    HostTime lastHostTime() const { return m_lastHostTime; }
    double outputSampleRate() const { return m_outputSampleRate; }

    // Writes up to `maximumSlots` ready slots. Throws clockInterrupted for a gap above 5 s
    // (unless right after a source change or audio the ring had no room for), diskFull or
    // coreAudio "Save meeting audio" when the file refuses the samples, then, after writing
    // what it could, systemFormatChanged when the ring reported a format it cannot take.
    // What a drain wrote reaches the file, in one write, before it returns.
    void drain(int maximumSlots = MeetingAudioRing::kSlotCount);
    // Appends frames; they reach the file at the end of the drain, or before close().
    void write(const float* samples, std::int64_t count);
    // Resamples from the ring's rate to the file's, drops the first `trim` output frames
    // and writes at most `outputCount`.
    void writeConverted(const float* samples, int inputCount, std::int64_t trim, std::int64_t outputCount);
    // A fresh ring for a new source format; the next slice may follow any gap.
    std::shared_ptr<MeetingAudioRing> replaceInput(const MeetingAudioStreamFormat& format);
    void close();

private:
    void drainSlots(int maximumSlots);
    void flush();
    void writeToFile(const float* samples, std::int64_t count);
    void writeSlice(const float* samples, int count, double mediaTime, double ringRate);
    void writeSilence(std::int64_t frames);

    QString m_url;
    std::shared_ptr<MeetingAudioRing> m_ring;
    HostTime m_origin = 0;
    std::shared_ptr<MeetingAudioTimeline> m_timeline;
    std::shared_ptr<MeetingLiveAudioQueue> m_live;
    double m_offset = 0;
    std::int64_t m_frameCount = 0;
    std::int64_t m_savedFrames = 0; // of m_frameCount, those the file took
    float m_level = 0;
    HostTime m_lastHostTime = 0;
    int m_readIndex = 0;
    std::optional<double> m_firstMediaTime;
    double m_outputSampleRate;
    std::unique_ptr<AudioResampler> m_resampler;
    bool m_allowsLongGap = false;
    bool m_inputTrusted = true;
    std::unique_ptr<AudioFileWriter> m_file;
    std::function<void()> m_beforeFileWrite;
    std::vector<float> m_silence;
    std::vector<float> m_converted;
    std::vector<float> m_staged; // written frames not yet in the file
};

} // namespace korvel
