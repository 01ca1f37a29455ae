/*
 * Turns ring slots into a file whose frame positions follow recording time. drain() takes slots in
 * order, the timeline splits them into slices, and writeSlice() compares each slice's due position
 * with the frames written so far, then adds silence, trims or resamples. Samples gather in a
 * staging buffer that flush() passes to the file. Two counters therefore run side by side: frames
 * placed on the track and frames the file has accepted.
 */
#include "Meetings/Capture/MeetingAudioTrackWriter.h"

#include "Meetings/Capture/MeetingAudioCaptureError.h"
#include "Platform/AudioConverter/AudioResampler.h"
#include "Platform/AudioFile/AudioFile.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace korvel {

namespace {

MeetingAudioCaptureFailure stepFailure(const char* step, int status)
{
    return MeetingAudioCaptureFailure::coreAudio(QCoreApplication::translate("MeetingAudioTrackWriter", step), status);
}

MeetingAudioCaptureFailure failure(MeetingAudioCaptureError code) { return MeetingAudioCaptureFailure(code); }

std::int64_t roundedFrames(double frames) { return std::llround(frames); }

} // namespace

MeetingAudioTrackWriter::MeetingAudioTrackWriter(QString url, const MeetingAudioStreamFormat& format)
    : m_url(std::move(url)), m_ring(std::make_shared<MeetingAudioRing>(format)),
      m_outputSampleRate(format.sampleRate), m_silence(kSilenceChunk, 0.0f)
{
    // Reserved once: write() flushes before this size would be exceeded, so staging does not
    // reallocate.
    m_staged.reserve(size_t(kStagedFrames));
    int status = 0;
    m_file = AudioFileWriter::create(m_url, cafFloatSettings(m_outputSampleRate), status);
    if (!m_file)
        throw stepFailure(QT_TRANSLATE_NOOP("MeetingAudioTrackWriter", "Create meeting audio file"), status);
}

MeetingAudioTrackWriter::~MeetingAudioTrackWriter()
{
    try {
        close();
    } catch (...) {
    }
}

void MeetingAudioTrackWriter::drain(int maximumSlots)
{
    // Ready slots stay in the ring untouched.
    if (!m_inputTrusted)
        return;
    try {
        drainSlots(maximumSlots);
    } catch (...) {
        // Slices staged before the error still go to the file. If flushing was what failed, the
        // staging buffer is already empty and this does nothing; a new failure here is swallowed
        // so that the first one reaches the caller.
        try {
            flush();
        } catch (const KorvelError&) {
        }
        throw;
    }
}

void MeetingAudioTrackWriter::drainSlots(int maximumSlots)
{
    MeetingAudioRing& ring = *m_ring;
    const double ringRate = ring.sampleRate();
    for (int taken = 0; taken < maximumSlots; ++taken) {
        MeetingAudioRing::Slot& slot = ring.slot(m_readIndex);
        if (!slot.ready.load(std::memory_order_acquire))
            break;
        // Stays set until a slice is handled, so a slot lying wholly inside a pause passes the
        // permission on to the next.
        if (slot.followsGap)
            m_allowsLongGap = true; // the ring dropped audio before this slot: the gap becomes silence
        double sumOfSquares = 0;
        std::int64_t measured = 0;
        const auto handle = [&](const MeetingAudioTimeline::Slice& slice) {
            const float* samples = slot.samples + slice.start;
            writeSlice(samples, slice.count, slice.mediaTime, ringRate);
            for (int i = 0; i < slice.count; ++i)
                sumOfSquares += double(samples[i]) * double(samples[i]);
            measured += slice.count;
        };
        if (m_timeline) {
            for (const MeetingAudioTimeline::Slice& slice : m_timeline->slices(slot.hostTime, slot.count, ringRate))
                handle(slice);
        } else {
            const double mediaTime = m_origin < slot.hostTime ? secondsForHostTime(slot.hostTime - m_origin) : 0;
            handle({0, slot.count, mediaTime});
        }
        // Root mean square of the samples outside pauses, capped at 1; a slot that lies wholly
        // inside a pause gives 0.
        m_level = measured == 0 ? 0.0f : float(std::min(1.0, std::sqrt(sumOfSquares / double(measured))));
        m_lastHostTime = slot.hostTime;
        // Only after the last use of the samples, since the producer may overwrite them from here
        // on.
        ring.release(slot);
        m_readIndex = (m_readIndex + 1) % MeetingAudioRing::kSlotCount;
    }
    if (m_live && m_timeline && m_timeline->isPaused() && m_live->isOpen())
        m_live->publish();
    flush();
    if (ring.failure() == MeetingAudioRing::formatMismatch)
        throw failure(MeetingAudioCaptureError::systemFormatChanged);
}

void MeetingAudioTrackWriter::writeSlice(const float* samples, int count, double mediaTime, double ringRate)
{
    const double rate = m_outputSampleRate;
    // The first slice defines frame 0, so a late start becomes the track's offset instead of
    // leading silence.
    if (!m_firstMediaTime) {
        m_firstMediaTime = mediaTime;
        m_offset = mediaTime;
    }
    const double first = *m_firstMediaTime;
    // Example at 48 kHz: the track began at 1.0 s and this slice at 1.5 s, so it belongs at frame
    // 24000; with 23900 frames written, 100 frames of silence come first. A difference of one
    // frame is left alone as rounding.
    const std::int64_t belongsAt = roundedFrames(rate * (mediaTime - first));
    const std::int64_t gap = belongsAt - m_frameCount;
    if (gap >= 2) {
        if (!m_allowsLongGap && gap > std::int64_t(kLongGapSeconds * rate))
            throw failure(MeetingAudioCaptureError::clockInterrupted);
        writeSilence(gap);
    }
    const std::int64_t written = m_frameCount;
    // The end is rounded from media time, not added up from converted lengths, so rounding errors
    // do not build up. Example: 441 samples at 44.1 kHz fill 480 frames of a 48 kHz file.
    const std::int64_t endsAt = roundedFrames(rate * (mediaTime + double(count) / ringRate - first));
    const std::int64_t toWrite = endsAt - std::max(belongsAt, written);
    if (toWrite >= 1) {
        if (ringRate != rate) {
            writeConverted(samples, count, std::max<std::int64_t>(written - belongsAt, 0), toWrite);
        } else {
            // Overlap is cut from the front: if the slice belongs at 1000 and 1030 frames exist,
            // 480 samples end at 1480, so 30 are skipped and 450 kept.
            const std::int64_t skip = std::clamp<std::int64_t>(written - belongsAt, 0, count);
            const std::int64_t kept = std::min<std::int64_t>(toWrite, count - skip);
            if (kept > 0)
                write(samples + skip, kept);
        }
    }
    m_allowsLongGap = false;
    // The live queue gets the whole slice at the ring's rate, without the trimming or resampling
    // done for the file.
    if (m_live)
        m_live->append(samples, count, mediaTime, ringRate);
}

void MeetingAudioTrackWriter::writeSilence(std::int64_t frames)
{
    while (frames > 0) {
        const std::int64_t chunk = std::min<std::int64_t>(frames, kSilenceChunk);
        write(m_silence.data(), chunk);
        frames -= chunk;
    }
}

void MeetingAudioTrackWriter::write(const float* samples, std::int64_t count)
{
    if (!m_file)
        throw failure(MeetingAudioCaptureError::notRecording);
    // Flushing first also keeps the order when a block too large for staging goes straight to the
    // file below.
    if (std::int64_t(m_staged.size()) + count > kStagedFrames)
        flush();
    if (count > kStagedFrames)
        writeToFile(samples, count);
    else
        m_staged.insert(m_staged.end(), samples, samples + count);
    // Counts staged frames too, as the next slice is aligned against them; m_savedFrames catches
    // up at the flush.
    m_frameCount += count;
}

void MeetingAudioTrackWriter::flush()
{
    if (m_staged.empty() || !m_file)
        return;
    // Emptied whether or not the write succeeds: a failed write ends the recording.
    struct Empty {
        std::vector<float>& staged;
        ~Empty() { staged.clear(); }
    } empty{m_staged};
    writeToFile(m_staged.data(), std::int64_t(m_staged.size()));
}

void MeetingAudioTrackWriter::writeToFile(const float* samples, std::int64_t count)
{
    if (m_beforeFileWrite)
        m_beforeFileWrite();
    if (const int status = m_file->write(samples, count); status != 0) {
        if (status == -ENOSPC)
            throw failure(MeetingAudioCaptureError::diskFull);
        throw stepFailure(QT_TRANSLATE_NOOP("MeetingAudioTrackWriter", "Save meeting audio"), status);
    }
    m_savedFrames += count;
}

void MeetingAudioTrackWriter::writeConverted(const float* samples, int inputCount, std::int64_t trim,
                                             std::int64_t outputCount)
{
    if (!m_resampler)
        throw failure(MeetingAudioCaptureError::unsupportedFormat);
    // Trimmed frames need room as well, because they are produced first and skipped afterwards.
    // The resampler takes its capacity as an int, hence the limit below.
    const std::int64_t capacity = trim + outputCount + 128;
    if (capacity > INT32_MAX)
        throw failure(MeetingAudioCaptureError::unsupportedFormat);
    if (m_converted.size() < size_t(capacity))
        m_converted.resize(size_t(capacity));
    const int produced = m_resampler->convert(samples, inputCount, m_converted.data(), int(capacity));
    if (produced < 0)
        throw failure(MeetingAudioCaptureError::unsupportedFormat);
    // Example: with trim 30 and 450 frames wanted, 470 produced leave 440. The shortfall shows up
    // as a gap at the next slice and is filled with silence there.
    const std::int64_t kept = std::clamp<std::int64_t>(produced - trim, 0, outputCount);
    if (kept > 0)
        write(m_converted.data() + trim, kept);
}

std::shared_ptr<MeetingAudioRing> MeetingAudioTrackWriter::replaceInput(const MeetingAudioStreamFormat& format)
{
    // Built before anything is replaced, so an unsupported format throws with the old ring still
    // in place.
    auto ring = std::make_shared<MeetingAudioRing>(format);
    m_ring = ring;
    m_readIndex = 0;
    m_resampler.reset();
    // The file keeps the rate it was created with, so a source at another rate has to be
    // resampled.
    if (format.sampleRate != m_outputSampleRate) {
        try {
            m_resampler = std::make_unique<AudioResampler>(format.sampleRate, m_outputSampleRate);
        } catch (const KorvelError&) {
            throw failure(MeetingAudioCaptureError::unsupportedFormat);
        }
    }
    m_allowsLongGap = true;
    // Reached only when the new ring and any resampler exist; a failure above leaves the flag as
    // it was.
    m_inputTrusted = true;
    return ring;
}

void MeetingAudioTrackWriter::close()
{
    if (!m_file)
        return;
    // A failed flush is held back so that the file is still closed; if closing fails too, that
    // error is the one thrown.
    std::optional<MeetingAudioCaptureFailure> unsaved;
    try {
        flush();
    } catch (const MeetingAudioCaptureFailure& error) {
        unsaved = error;
    }
    // Taking the file out of the member makes a repeated close() return at once and a later
    // write() throw notRecording, even when closing fails.
    const std::unique_ptr<AudioFileWriter> file = std::move(m_file);
    if (const int status = file->close(); status != 0)
        throw stepFailure(QT_TRANSLATE_NOOP("MeetingAudioTrackWriter", "Finish meeting audio file"), status);
    if (unsaved)
        throw *unsaved;
}

} // namespace korvel
