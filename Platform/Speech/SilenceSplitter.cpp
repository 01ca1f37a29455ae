/*
 * Tells speech from silence by the level of each 10 ms frame against a moving noise floor, and
 * gives out stretches of speech with silence around them. push() forms whole frames, takeFrame()
 * buffers each one and decides whether a stretch begins, ends or is cut, and emitUpTo() and
 * dropBefore() take samples off the front of the buffer. The callback runs inside push() or
 * finish(), on the caller's thread.
 */
#include "Platform/Speech/SilenceSplitter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvel {

namespace {

// A frame is speech when it stands this far above the noise floor and above the
// absolute floor.
constexpr double kSpeechAboveFloor = 12; // dB
constexpr double kQuietestSpeech = -70;  // dBFS
constexpr double kFloorRisePerFrame = 0.01; // 1 dB a second, so speech does not raise it

double frameLevel(const std::int16_t* frame)
{
    double sum = 0;
    for (int i = 0; i < SilenceSplitter::kFrameSamples; ++i)
        sum += double(frame[i]) * double(frame[i]);
    const double meanSquare = sum / SilenceSplitter::kFrameSamples / (32768.0 * 32768.0);
    // Full scale is 0 dB. The small addend keeps the logarithm finite: a frame of zeros reads -120
    // dB.
    return 10 * std::log10(meanSquare + 1e-12);
}

} // namespace

SilenceSplitter::SilenceSplitter(Emit onStretch) : m_emit(std::move(onStretch)) {}

void SilenceSplitter::push(std::span<const std::int16_t> samples)
{
    while (!samples.empty()) {
        // A frame is read in place only when no part-frame is waiting; otherwise the waiting
        // samples must be filled up first to keep the audio in order.
        if (m_partialFrame.empty() && samples.size() >= size_t(kFrameSamples)) {
            takeFrame(samples.data());
            samples = samples.subspan(kFrameSamples);
            continue;
        }
        const size_t missing = size_t(kFrameSamples) - m_partialFrame.size();
        const size_t taken = std::min(missing, samples.size());
        m_partialFrame.insert(m_partialFrame.end(), samples.begin(), samples.begin() + std::ptrdiff_t(taken));
        samples = samples.subspan(taken);
        if (m_partialFrame.size() == size_t(kFrameSamples)) {
            takeFrame(m_partialFrame.data());
            m_partialFrame.clear();
        }
    }
}

void SilenceSplitter::finish()
{
    if (m_inStretch) {
        // A last part-frame belongs to the stretch when speech ran up to it.
        if (m_speechEnd == m_position)
            m_buffer.insert(m_buffer.end(), m_partialFrame.begin(), m_partialFrame.end());
        const std::int64_t end = m_bufferStart + std::int64_t(m_buffer.size());
        emitUpTo(std::min(end, m_speechEnd + kMarginFrames * kFrameSamples));
    }
    m_partialFrame.clear();
    m_buffer.clear();
    m_levels.clear();
    m_bufferStart = m_position = 0;
    m_inStretch = false;
    m_speechEnd = 0;
    m_noiseFloor = -60;
}

bool SilenceSplitter::isSpeech(double level)
{
    // The floor falls to a quieter frame at once but climbs slowly. With the floor at -60 dB a
    // frame must be louder than -48 dB; with it at -90 dB the sum is -78, so the absolute limit of
    // -70 decides.
    if (level < m_noiseFloor)
        m_noiseFloor = level;
    else
        m_noiseFloor += kFloorRisePerFrame;
    return level > std::max(m_noiseFloor + kSpeechAboveFloor, kQuietestSpeech);
}

void SilenceSplitter::takeFrame(const std::int16_t* frame)
{
    const double level = frameLevel(frame);
    const bool speech = isSpeech(level);
    const std::int64_t frameStart = m_position;
    m_buffer.insert(m_buffer.end(), frame, frame + kFrameSamples);
    m_levels.push_back(level);
    m_position += kFrameSamples;

    constexpr std::int64_t margin = std::int64_t(kMarginFrames) * kFrameSamples;
    if (!m_inStretch) {
        if (speech) {
            m_inStretch = true;
            m_speechEnd = m_position;
            dropBefore(std::max(m_bufferStart, frameStart - margin));
        } else {
            // In silence the buffer never keeps more than the last 25 frames, 4000 samples, ready
            // to open the next stretch.
            dropBefore(std::max(m_bufferStart, m_position - margin));
        }
        return;
    }
    if (speech)
        m_speechEnd = m_position;
    if (m_position - m_speechEnd >= std::int64_t(kPauseFrames) * kFrameSamples) {
        // If speech ended at sample 16000, the pause is complete at 24000: the samples up to 20000
        // go out, and the 4000 after them stay as the margin of the next stretch.
        emitUpTo(m_speechEnd + margin);
        m_inStretch = false;
        dropBefore(std::max(m_bufferStart, m_position - margin));
        return;
    }
    if (m_levels.size() >= size_t(kMaximumFrames)) {
        // Speech without a pause: cut at the quietest recent frame.
        const auto searchFrom = m_levels.end() - kCutSearchFrames;
        const auto quietest = std::min_element(searchFrom, m_levels.end());
        // The cut falls after the quietest frame: at index 850 it is 851 frames, 136160 samples,
        // into the buffer. The later frames stay buffered and the stretch stays open, so the next
        // one follows without a gap or overlap.
        const std::int64_t cut = m_bufferStart + std::int64_t(quietest - m_levels.begin() + 1) * kFrameSamples;
        emitUpTo(cut);
    }
}

void SilenceSplitter::emitUpTo(std::int64_t endSample)
{
    const std::int64_t count = std::clamp<std::int64_t>(endSample - m_bufferStart, 0, std::int64_t(m_buffer.size()));
    if (count > 0) {
        SpeechStretch stretch;
        stretch.startSample = m_bufferStart;
        stretch.samples.assign(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(count));
        m_emit(std::move(stretch));
    }
    dropBefore(m_bufferStart + count);
}

void SilenceSplitter::dropBefore(std::int64_t sample)
{
    const std::int64_t count = std::clamp<std::int64_t>(sample - m_bufferStart, 0, std::int64_t(m_buffer.size()));
    if (count == 0)
        return;
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(count));
    // Samples are dropped in whole frames, except for a part-frame added by finish(), so each
    // level stays matched to its frame.
    const std::int64_t frames = std::min<std::int64_t>(count / kFrameSamples, std::int64_t(m_levels.size()));
    m_levels.erase(m_levels.begin(), m_levels.begin() + std::ptrdiff_t(frames));
    m_bufferStart += count;
}

} // namespace korvel
