/*
 * Encodes mono float samples to AAC and muxes them into a fragmented file that stays playable
 * while it grows. The constructor sets up encoder, stream, frame and file and writes the header;
 * write() cuts the incoming samples into encoder frames and keeps the remainder in pending;
 * finish() encodes that remainder, drains the encoder and writes the trailer. Each frame passes
 * through encodeSamples(), which stamps it, and encode(), which moves the resulting packets to the
 * disk. The calls share this state without a lock, so they must come one at a time.
 */
#include "Platform/AacAudio/AacFileWriter.h"

#include "Platform/AacAudio/FfmpegError.h"

#include "Core/KorvelError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

struct AacFileWriter::Backend {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    std::vector<float> pending; // samples short of a whole frame
    std::int64_t nextPts = 0;
    bool headerWritten = false;
    bool finished = false;

    // Also cleans up after a constructor that threw, so any member may still be null. The output
    // is closed before the format context, which does not close it when freed.
    ~Backend()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Hands the encoder one frame (null drains it) and writes every packet it returns.
    void encode(AVFrame* input)
    {
        checkFfmpeg(avcodec_send_frame(codec, input), "The audio encoder failed");
        for (;;) {
            const int status = avcodec_receive_packet(codec, packet);
            // EAGAIN means the encoder wants more input before the next packet, and EOF that it is
            // fully drained; neither is a failure.
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
                break;
            checkFfmpeg(status, "The audio encoder failed");
            // The muxer may choose another time base for the stream when it writes the header, so
            // timestamps are converted from the encoder's.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            checkFfmpeg(av_write_frame(format, packet), "The audio file could not be written");
        }
        // Complete fragments go to the disk now rather than at the next buffer flush.
        avio_flush(format->pb);
        // Buffered writes record their failure in the context, so a full disk shows up here even
        // if the packet itself was accepted.
        checkFfmpeg(format->pb->error, "The audio file could not be written");
    }

    void encodeSamples(const float* samples, int count)
    {
        // The encoder may still hold a reference to the previous frame's buffer, and filling it in
        // place would alter audio not yet encoded.
        checkFfmpeg(av_frame_make_writable(frame), "The audio encoder failed");
        frame->nb_samples = count;
        std::copy_n(samples, count, reinterpret_cast<float*>(frame->data[0]));
        // The time base is one tick per sample, so the stamp is the number of samples encoded
        // before: 0, 1024, 2048 for frames of 1024.
        frame->pts = nextPts;
        nextPts += count;
        encode(frame);
    }
};

AacFileWriter::AacFileWriter(const QString& path) : m_backend(std::make_unique<Backend>())
{
    Backend& b = *m_backend;
    const QByteArray file = path.toUtf8();
    checkFfmpeg(avformat_alloc_output_context2(&b.format, nullptr, "ipod", file.constData()),
          "The audio file could not be created");

    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!encoder)
        throw KorvelError(QStringLiteral("No AAC encoder is available."));
    b.codec = avcodec_alloc_context3(encoder);
    b.frame = av_frame_alloc();
    b.packet = av_packet_alloc();
    if (!b.codec || !b.frame || !b.packet)
        throw KorvelError(ffmpegErrorMessage("The audio encoder failed", AVERROR(ENOMEM)));
    b.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    b.codec->sample_rate = kSampleRate;
    b.codec->bit_rate = kBitRate;
    b.codec->time_base = AVRational{1, kSampleRate};
    av_channel_layout_default(&b.codec->ch_layout, 1);
    // MPEG-4 keeps the decoder's setup in the file header instead of in the packets. The flag has
    // to be set before the encoder opens, which is when that data is produced.
    if (b.format->oformat->flags & AVFMT_GLOBALHEADER)
        b.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* encoderOptions = nullptr;
    av_dict_set(&encoderOptions, "aac_coder", "fast", 0); // a fraction of the default's CPU for speech
    // Temporal noise shaping costs about a tenth of the encoding time and, at this bit rate
    // for one voice, does not raise the decoded signal's fidelity.
    av_dict_set(&encoderOptions, "aac_tns", "0", 0);
    const int opened = avcodec_open2(b.codec, encoder, &encoderOptions);
    av_dict_free(&encoderOptions);
    checkFfmpeg(opened, "The audio encoder could not be started");

    b.stream = avformat_new_stream(b.format, nullptr);
    if (!b.stream)
        throw KorvelError(ffmpegErrorMessage("The audio file could not be created", AVERROR(ENOMEM)));
    b.stream->time_base = b.codec->time_base;
    checkFfmpeg(avcodec_parameters_from_context(b.stream->codecpar, b.codec), "The audio file could not be created");

    b.frame->format = b.codec->sample_fmt;
    b.frame->sample_rate = kSampleRate;
    checkFfmpeg(av_channel_layout_copy(&b.frame->ch_layout, &b.codec->ch_layout), "The audio encoder failed");
    // The encoder decides its frame size as it opens, so the buffer can only be sized after that.
    b.frame->nb_samples = b.codec->frame_size;
    checkFfmpeg(av_frame_get_buffer(b.frame, 0), "The audio encoder failed");

    // The clip is the user's voice: made here for its owner alone, never through a link, then
    // opened by the muxer, which keeps the mode.
    const int made = ::open(file.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // The mode given to open() applies only to a file it creates; fchmod() also narrows one that
    // already existed. errno is saved before close(), which may overwrite it.
    if (made < 0 || ::fchmod(made, S_IRUSR | S_IWUSR) != 0) {
        const int error = errno;
        if (made >= 0)
            ::close(made);
        throw KorvelError(ffmpegErrorMessage("The audio file could not be created", AVERROR(error)));
    }
    ::close(made);
    checkFfmpeg(avio_open(&b.format->pb, file.constData(), AVIO_FLAG_WRITE), "The audio file could not be created");
    AVDictionary* options = nullptr;
    // With empty_moov the header goes out at once and describes no samples; each fragment then
    // carries its own index, so playback does not depend on the trailer.
    av_dict_set(&options, "movflags", "empty_moov+default_base_moof+frag_discont", 0);
    // In microseconds, so one second.
    av_dict_set(&options, "frag_duration", "1000000", 0);
    const int status = avformat_write_header(b.format, &options);
    av_dict_free(&options);
    checkFfmpeg(status, "The audio file could not be created");
    b.headerWritten = true;
    avio_flush(b.format->pb);
}

AacFileWriter::~AacFileWriter()
{
    try {
        finish();
    } catch (const KorvelError&) {
    }
}

void AacFileWriter::write(const float* samples, std::size_t count)
{
    Backend& b = *m_backend;
    if (b.finished)
        throw KorvelError(QStringLiteral("The audio file is already closed."));
    const std::size_t frameSize = static_cast<std::size_t>(b.codec->frame_size);
    m_samplesWritten += count;
    // Between calls pending holds less than one frame. With frames of 1024, 300 pending and 2000
    // arriving, 724 complete the first frame, one more is encoded straight from the input, and 252
    // wait for the next call.
    if (!b.pending.empty()) {
        const std::size_t take = std::min(count, frameSize - b.pending.size());
        b.pending.insert(b.pending.end(), samples, samples + take);
        samples += take;
        count -= take;
        if (b.pending.size() < frameSize)
            return;
        b.encodeSamples(b.pending.data(), static_cast<int>(frameSize));
        b.pending.clear();
    }
    while (count >= frameSize) {
        b.encodeSamples(samples, static_cast<int>(frameSize));
        samples += frameSize;
        count -= frameSize;
    }
    b.pending.assign(samples, samples + count);
}

void AacFileWriter::finish()
{
    Backend& b = *m_backend;
    if (b.finished || !b.headerWritten)
        return;
    // Set before the work, so a failure below is not tried again by the destructor or a second
    // call.
    b.finished = true;
    // The last frame may be shorter than the rest, which the encoder accepts only at the end of
    // the stream.
    if (!b.pending.empty())
        b.encodeSamples(b.pending.data(), static_cast<int>(b.pending.size()));
    b.pending.clear();
    b.encode(nullptr);
    checkFfmpeg(av_write_trailer(b.format), "The audio file could not be completed");
    // Closing can still report a failed write, so its status counts too. It also clears the
    // pointer, which keeps the destructor from closing it again.
    checkFfmpeg(avio_closep(&b.format->pb), "The audio file could not be completed");
}

} // namespace korvel
