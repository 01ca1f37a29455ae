/*
 * Pulls packets from an audio file, decodes them and mixes the channels down to one float stream;
 * two lighter paths answer only a length, without decoding. Demuxer owns the open container and
 * picks its audio stream, and Backend adds the decoder and a buffer of samples not yet handed out.
 * read() empties that buffer and has decodeMore() refill it, while seek() moves the container,
 * clears buffer and decoder, and leaves take() to drop what lies before the exact target. These
 * calls share one position, so they must not run at the same time on one reader.
 */
#include "Platform/AacAudio/AacFileReader.h"

#include "Platform/AacAudio/FfmpegError.h"

#include "Core/KorvelError.h"
#include "Core/RegularFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace korvel {

namespace {

// Owns the open container for its own lifetime; copying is deleted because two owners would close
// the same context twice.
struct Demuxer {
    AVFormatContext* format = nullptr;
    int streamIndex = -1;

    // `headerOnly` opens the file as MPEG-4 and reads its header alone: the streams and what
    // the header states, without probing the format or decoding the first packets.
    explicit Demuxer(const QString& path, bool headerOnly = false)
    {
        // Opened without waiting, so that a FIFO in the file's place is refused; FFmpeg opens the
        // same file again through the descriptor's name.
        const RegularFileDescriptor opened(path);
        if (!opened.isOpen())
            checkFfmpeg(AVERROR(opened.error()), "The audio file could not be opened");
        // The descriptor lives only as long as this constructor. Naming it through /proc makes
        // FFmpeg open the very file that was just checked, even if the path has since come to name
        // another one.
        const QByteArray file = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(opened.descriptor());
        const AVInputFormat* mpeg4 = headerOnly ? av_find_input_format("mov") : nullptr;
        checkFfmpeg(avformat_open_input(&format, file.constData(), mpeg4, nullptr), "The audio file could not be opened");
        if (!headerOnly)
            checkFfmpeg(avformat_find_stream_info(format, nullptr), "The audio file could not be read");
        streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        // A file without an audio stream gives a negative index and throws here, so stream() can
        // index with it unchecked.
        checkFfmpeg(streamIndex, "The audio file could not be read");
    }
    ~Demuxer() { avformat_close_input(&format); }
    Demuxer(const Demuxer&) = delete;
    Demuxer& operator=(const Demuxer&) = delete;

    AVStream* stream() const { return format->streams[streamIndex]; }

    // The stream's length as the header states it; nullopt when it states none.
    std::optional<double> statedSeconds() const
    {
        const AVStream* audio = stream();
        // The length is counted in ticks of the time base: 441000 ticks of 1/44100 s make 10 s. An
        // unset or non-positive value counts as not stated.
        if (audio->duration == AV_NOPTS_VALUE || audio->duration <= 0 || audio->time_base.num <= 0
            || audio->time_base.den <= 0)
            return std::nullopt;
        return static_cast<double>(audio->duration) * av_q2d(audio->time_base);
    }

    // Sums the lengths of the audio packets up to the first one that cannot be read.
    double packetSeconds()
    {
        // Walks the container from its current position to the end, so a caller that wants to
        // decode afterwards must seek back first. Without a packet to read into, the sum stays 0.
        AVPacket* packet = av_packet_alloc();
        std::int64_t total = 0;
        while (packet && av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == streamIndex && packet->duration > 0)
                total += packet->duration;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        return static_cast<double>(total) * av_q2d(stream()->time_base);
    }
};

// The file ends with a fragment index ("mfra" closed by its "mfro" box), which the writer
// adds only when it completes the file: every fragment before it is whole.
bool endsWithFragmentIndex(const QString& path)
{
    RegularFileDescriptor opened(path);
    QFile file;
    if (!opened.handOverTo(file))
        return false;
    const qint64 size = file.size();
    constexpr qint64 kOffsetBoxSize = 16; // size, "mfro", version and flags, size of the "mfra"
    // The smallest index is an 8-byte header followed by the 16-byte closing box, so anything
    // under 24 bytes cannot hold one.
    if (size < kOffsetBoxSize + 8 || !file.seek(size - kOffsetBoxSize))
        return false;
    const QByteArray offsetBox = file.read(kOffsetBoxSize);
    if (offsetBox.size() != kOffsetBoxSize || qFromBigEndian<quint32>(offsetBox.constData()) != kOffsetBoxSize
        || offsetBox.mid(4, 4) != "mfro")
        return false;
    // The last four bytes give the size of the whole index, counted back from the end of the file:
    // with 10000 bytes and an index of 67, its header must start at 9933. The header there has to
    // repeat that size, so a chance match of the closing bytes is not enough.
    const qint64 indexSize = qFromBigEndian<quint32>(offsetBox.constData() + 12);
    if (indexSize < 8 + kOffsetBoxSize || indexSize > size || !file.seek(size - indexSize))
        return false;
    const QByteArray indexHeader = file.read(8);
    return indexHeader.size() == 8 && qFromBigEndian<quint32>(indexHeader.constData()) == indexSize && indexHeader.mid(4, 4) == "mfra";
}

} // namespace

// The decoding state behind a reader. Its pointers start null and FFmpeg's free functions accept
// that, so a constructor that throws halfway still releases what it had allocated.
struct AacFileReader::Backend {
    explicit Backend(const QString& path) : demuxer(path) {}
    ~Backend()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }

    Demuxer demuxer;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    std::vector<float> decoded; // decoded samples not yet handed out, from `offset`
    std::size_t offset = 0;
    std::int64_t target = 0; // samples stamped before this (stream time base) are dropped
    AVRational timeBase{1, 1};
    bool ended = false;

    // Mixes the frame's channels into `decoded`.
    void take(const AVFrame& input)
    {
        const int channels = input.ch_layout.nb_channels;
        const auto sampleFormat = static_cast<AVSampleFormat>(input.format);
        const bool planar = av_sample_fmt_is_planar(sampleFormat);
        // Samples already handed out go first, which lets offset return to 0 while unread ones
        // stay in front of the new frame.
        decoded.erase(decoded.begin(), decoded.begin() + static_cast<std::ptrdiff_t>(offset));
        offset = 0;
        std::int64_t skip = 0;
        // A seek lands on a packet at or before the target, so the surplus is cut here, converted
        // from ticks to samples. With target 44100 at 1/44100 s and 44100 Hz, a frame of 1024
        // stamped 43008 has skip 1092 and is dropped whole; the next, stamped 44032, loses 68 and
        // keeps 956.
        if (input.best_effort_timestamp != AV_NOPTS_VALUE && input.best_effort_timestamp < target && input.sample_rate > 0)
            skip = std::llround(static_cast<double>(target - input.best_effort_timestamp) * av_q2d(timeBase) * input.sample_rate);
        for (int i = 0; i < input.nb_samples; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += sampleAt(input, sampleFormat, planar, channels, i, c);
            if (skip > 0) {
                --skip;
                continue;
            }
            // The mean rather than the sum keeps the mix within the range of the single channels.
            decoded.push_back(channels > 0 ? sum / static_cast<float>(channels) : 0.0f);
        }
    }

    // Planar audio has one plane per channel, indexed by sample; packed audio interleaves them in
    // plane 0, so sample 3 of channel 1 in stereo sits at index 7. Integers are scaled to -1 ...
    // 1, so a 16-bit 16384 becomes 0.5. A format not listed here reads as silence.
    static float sampleAt(const AVFrame& input, AVSampleFormat sampleFormat, bool planar, int channels, int i, int c)
    {
        const int plane = planar ? c : 0;
        const int index = planar ? i : i * channels + c;
        switch (av_get_packed_sample_fmt(sampleFormat)) {
        case AV_SAMPLE_FMT_FLT:
            return reinterpret_cast<const float*>(input.extended_data[plane])[index];
        case AV_SAMPLE_FMT_DBL:
            return static_cast<float>(reinterpret_cast<const double*>(input.extended_data[plane])[index]);
        case AV_SAMPLE_FMT_S16:
            return reinterpret_cast<const std::int16_t*>(input.extended_data[plane])[index] / 32768.0f;
        case AV_SAMPLE_FMT_S32:
            return static_cast<float>(reinterpret_cast<const std::int32_t*>(input.extended_data[plane])[index] / 2147483648.0);
        default:
            return 0;
        }
    }

    // Decodes the next packets until samples come out or the file ends.
    void decodeMore()
    {
        while (!ended) {
            const int status = avcodec_receive_frame(codec, frame);
            if (status >= 0) {
                take(*frame);
                av_frame_unref(frame);
                // A frame that lies wholly before the seek target adds nothing, so the loop goes
                // on to the next.
                if (decoded.size() > offset)
                    return;
                continue;
            }
            if (status == AVERROR_EOF) {
                ended = true;
                return;
            }
            if (status != AVERROR(EAGAIN)) {
                avcodec_flush_buffers(codec);
            }
            if (av_read_frame(demuxer.format, packet) < 0) {
                // A null packet starts draining: the decoder gives up the frames it still holds,
                // then answers AVERROR_EOF, which sets ended.
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            if (packet->stream_index == demuxer.streamIndex)
                avcodec_send_packet(codec, packet); // a packet that fails to decode is skipped
            av_packet_unref(packet);
        }
    }
};

AacFileReader::AacFileReader(const QString& path) : m_backend(std::make_unique<Backend>(path))
{
    Backend& b = *m_backend;
    // Measured first because seek() clamps to it; with 0 here every seek would land at the start.
    m_duration = b.demuxer.packetSeconds();
    const AVCodecParameters* parameters = b.demuxer.stream()->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (!decoder)
        throw KorvelError(QStringLiteral("The audio file's format cannot be decoded."));
    b.codec = avcodec_alloc_context3(decoder);
    b.frame = av_frame_alloc();
    b.packet = av_packet_alloc();
    if (!b.codec || !b.frame || !b.packet)
        throw KorvelError(ffmpegErrorMessage("The audio file could not be read", AVERROR(ENOMEM)));
    checkFfmpeg(avcodec_parameters_to_context(b.codec, parameters), "The audio file could not be read");
    checkFfmpeg(avcodec_open2(b.codec, decoder, nullptr), "The audio decoder could not be started");
    // packetSeconds() left the container at its end, so it is rewound before the first read. This
    // needs the opened decoder, which seek() flushes.
    seek(0);
}

AacFileReader::~AacFileReader() = default;

int AacFileReader::sampleRate() const
{
    return m_backend->codec->sample_rate;
}

std::size_t AacFileReader::read(float* samples, std::size_t capacity)
{
    Backend& b = *m_backend;
    std::size_t written = 0;
    while (written < capacity) {
        if (b.decoded.size() <= b.offset) {
            b.decodeMore();
            // Still empty after decodeMore() means the file has ended, so a short count tells the
            // caller that no more will come until a seek.
            if (b.decoded.size() <= b.offset)
                break;
        }
        const std::size_t count = std::min(capacity - written, b.decoded.size() - b.offset);
        std::copy_n(b.decoded.begin() + static_cast<std::ptrdiff_t>(b.offset), count, samples + written);
        b.offset += count;
        written += count;
    }
    return written;
}

void AacFileReader::seek(double seconds)
{
    Backend& b = *m_backend;
    // std::clamp would let a NaN through, and rounding it to an integer has no defined result.
    if (!std::isfinite(seconds))
        seconds = 0;
    seconds = std::clamp(seconds, 0.0, m_duration);
    AVStream* stream = b.demuxer.stream();
    const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    // Timestamps in the file count from the stream's own start time, so that is added: 2.5 s at
    // 1/44100 s with a start of 0 gives 110250.
    const std::int64_t target = start + std::llround(seconds / av_q2d(stream->time_base));
    // To the packet at or before the target; the samples before it are dropped as they decode.
    if (av_seek_frame(b.demuxer.format, b.demuxer.streamIndex, target, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(b.demuxer.format, -1, 0, AVSEEK_FLAG_BYTE | AVSEEK_FLAG_BACKWARD);
    // The decoder still holds frames from the old position, and once drained it takes no packets
    // until flushed. Clearing ended lets a reader that had reached its end go on.
    avcodec_flush_buffers(b.codec);
    b.decoded.clear();
    b.offset = 0;
    b.ended = false;
    b.target = target;
    b.timeBase = stream->time_base;
}

double audioFileDuration(const QString& path)
{
    // The header answers quickly; reading each packet is the fallback when it states no usable
    // length.
    if (const auto stated = containerAudioDuration(path))
        return *stated;
    return audioPacketDuration(path);
}

std::optional<double> containerAudioDuration(const QString& path)
{
    // Without the closing index the header is not consulted at all, so a cut-off recording is
    // measured by the packets it really holds.
    if (!endsWithFragmentIndex(path))
        return std::nullopt;
    try {
        return Demuxer(path, true).statedSeconds();
    } catch (const KorvelError&) {
        return std::nullopt;
    }
}

double audioPacketDuration(const QString& path)
{
    try {
        Demuxer demuxer(path);
        return demuxer.packetSeconds();
    } catch (const KorvelError&) {
        // Only a file that cannot be opened lands here; one that breaks off midway gives the sum
        // up to that point.
        return 0;
    }
}

} // namespace korvel
