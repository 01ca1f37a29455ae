/*
 * Turns several audio files into one mono stream by adding each track's samples at its place on a
 * shared line of output frames. start() leaves a cursor request in atomics, and render() picks it
 * up on the output's thread, finds the part of the buffer each track covers and passes it to
 * mix(). mix() calls reposition() when the track does not continue where it left off, then has
 * fill() read, downmix and resample enough samples into `pending`. Apart from the atomics, the
 * playing state and the sources' buffers are touched only while rendering.
 */
#include "Meetings/Playback/MeetingPlaybackMixer.h"

#include "Core/KorvelError.h"
#include "Platform/AudioConverter/AudioResampler.h"
#include "Platform/AudioFile/AudioFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvel {

namespace {
constexpr std::int64_t kChunkFrames = 1024; // file frames read at a time
}

// One track's reading state. `pending` from pendingStart onward holds samples already at the
// output rate, and the next of them belongs to nextFrame.
struct MeetingPlaybackMixer::Source {
    std::unique_ptr<AudioFileReader> reader;
    int channels = 1;
    double fileRate = 0;
    std::int64_t startFrame = 0;  // output frame of the track's first frame
    std::int64_t lengthFrames = 0; // the track's length in output frames
    std::unique_ptr<AudioResampler> resampler; // none when the rates match
    std::int64_t nextFrame = -1;  // track output frame that `pending` continues from; -1 unknown
    std::vector<float> input;     // kChunkFrames x channels file samples
    std::vector<float> mono;      // kChunkFrames mono samples
    std::vector<float> pending;   // converted samples waiting to be mixed
    std::size_t pendingStart = 0;
    bool atEnd = false;
};

MeetingPlaybackMixer::MeetingPlaybackMixer(std::vector<Track> tracks, double outputRate) : m_rate(outputRate)
{
    for (Track& track : tracks) {
        auto source = std::make_unique<Source>();
        const AudioFileSettings settings = track.reader->settings();
        // At least one channel, so the buffer size and the averaging in fill() stay valid.
        source->channels = std::max(1, settings.channels);
        source->fileRate = settings.sampleRate;
        source->startFrame = std::llround(track.offset * m_rate);
        source->lengthFrames = std::llround(double(track.reader->frameCount()) * m_rate / settings.sampleRate);
        source->input.resize(size_t(kChunkFrames * source->channels));
        source->mono.resize(size_t(kChunkFrames));
        const double ratio = m_rate / settings.sampleRate;
        // Room reserved up front makes allocations on the output's thread rarer.
        source->pending.reserve(size_t(std::ceil(double(kChunkFrames) * ratio)) * 4 + 8192);
        // Moved last, as the lines above still read from track.reader.
        source->reader = std::move(track.reader);
        m_sources.push_back(std::move(source));
    }
}

// Defined here because Source and the reader are incomplete types in the header.
MeetingPlaybackMixer::~MeetingPlaybackMixer() = default;

void MeetingPlaybackMixer::start(double position, double leadIn)
{
    // The result may be negative: position 0 with a 0.05 s lead-in at 48000 Hz gives -2400. It is
    // stored before the count rises with release, so a render that sees the new count also sees
    // this cursor.
    m_requestedCursor.store(std::llround(position * m_rate) - std::llround(leadIn * m_rate));
    m_request.fetch_add(1, std::memory_order_release);
    m_playing.store(true, std::memory_order_release);
}

void MeetingPlaybackMixer::render(float* samples, std::size_t frames) noexcept
{
    std::memset(samples, 0, frames * sizeof(float));
    // Comparing counts instead of cursors lets a restart at the same position take effect too.
    if (const std::uint64_t request = m_request.load(std::memory_order_acquire); request != m_seenRequest) {
        m_seenRequest = request;
        m_cursor = m_requestedCursor.load();
    }
    if (!m_playing.load(std::memory_order_acquire))
        return;
    const auto count = std::int64_t(frames);
    for (const auto& source : m_sources) {
        // The overlap of this buffer with the track. With the cursor at 47900, 480 frames and a
        // track starting at 48000, it runs from 48000 to 48380: 380 samples go in at index 100,
        // from track frame 0.
        const std::int64_t from = std::max(m_cursor, source->startFrame);
        const std::int64_t to = std::min(m_cursor + count, source->startFrame + source->lengthFrames);
        if (from < to)
            mix(*source, samples + (from - m_cursor), from - source->startFrame, to - from);
    }
    // Advances even where no track has sound, so gaps keep their length.
    m_cursor += count;
}

void MeetingPlaybackMixer::mix(Source& source, float* out, std::int64_t from, std::int64_t count) noexcept
{
    // `from` is never negative, so the initial -1 forces a reposition on first use.
    if (source.nextFrame != from)
        reposition(source, from);
    fill(source, count);
    const auto available = std::int64_t(source.pending.size() - source.pendingStart);
    const std::int64_t used = std::min(count, available);
    // Taken after fill(), which may move the contents of `pending`.
    const float* in = source.pending.data() + source.pendingStart;
    for (std::int64_t i = 0; i < used; ++i)
        out[i] += in[i];
    source.pendingStart += size_t(used);
    // Counts the requested frames, not the used ones; otherwise a file that ends early would be
    // repositioned on every later buffer.
    source.nextFrame = from + count;
}

void MeetingPlaybackMixer::reposition(Source& source, std::int64_t trackFrame) noexcept
{
    source.pending.clear();
    source.pendingStart = 0;
    source.atEnd = false;
    // Output frames become file frames: frame 48000 at 48000 Hz is frame 44100 of a 44100 Hz file.
    source.reader->seek(std::llround(double(trackFrame) * source.fileRate / m_rate));
    // A fresh resampler carries nothing over from the old position.
    source.resampler.reset();
    if (source.fileRate != m_rate) {
        try {
            source.resampler = std::make_unique<AudioResampler>(source.fileRate, m_rate);
        } catch (...) {
            // Without this, fill() would take the missing resampler for matching rates and mix
            // unconverted samples.
            source.atEnd = true; // cannot convert: the track stays silent
        }
    }
}

// Reads and converts until `count` samples wait in `pending` or the file ends.
void MeetingPlaybackMixer::fill(Source& source, std::int64_t count) noexcept
{
    // Dropping used samples only once they make up half of the vector keeps the cost low, as no
    // more samples are moved than were used.
    if (source.pendingStart > 0 && source.pendingStart >= source.pending.size() / 2) {
        source.pending.erase(source.pending.begin(), source.pending.begin() + std::ptrdiff_t(source.pendingStart));
        source.pendingStart = 0;
    }
    while (!source.atEnd && std::int64_t(source.pending.size() - source.pendingStart) < count) {
        const std::int64_t got = source.reader->read(source.input.data(), kChunkFrames);
        if (got <= 0) {
            source.atEnd = true;
            break;
        }
        const float* mono = source.input.data();
        if (source.channels > 1) {
            for (std::int64_t f = 0; f < got; ++f) {
                // Averaging keeps the level in range: 0.5 and 0.1 become 0.3.
                float sum = 0;
                for (int c = 0; c < source.channels; ++c)
                    sum += source.input[size_t(f * source.channels + c)];
                source.mono[size_t(f)] = sum / float(source.channels);
            }
            mono = source.mono.data();
        }
        if (!source.resampler) {
            source.pending.insert(source.pending.end(), mono, mono + got);
            continue;
        }
        const size_t before = source.pending.size();
        // 1024 frames from 44100 to 48000 Hz need 1115 samples, plus 64 spare. What convert() does
        // not fill is cut off again below.
        const auto capacity = int(std::ceil(double(got) * m_rate / source.fileRate)) + 64;
        source.pending.resize(before + size_t(capacity));
        const int produced = source.resampler->convert(mono, int(got), source.pending.data() + before, capacity);
        source.pending.resize(before + size_t(std::max(produced, 0)));
    }
}

} // namespace korvel
