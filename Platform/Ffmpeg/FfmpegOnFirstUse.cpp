// FFmpeg's functions as Korvel calls them, each forwarding to the library loaded on first
// use. Linked directly, FFmpeg's four libraries bring about 90 shared libraries with them
// (codecs, network and image libraries), which every start would load and relocate though
// most sessions never read or write an AAC file. Each library loads with the ones it needs
// on the first call into it, so resampling, which every meeting does, maps only libavutil and
// libswresample and none of the codecs' libraries.

#include "Core/KorvelError.h"
#include "Core/Log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <dlfcn.h>

#include <array>
#include <cstdarg>
#include <mutex>

KORVEL_DEFINE_LOG(lcFfmpeg, "Ffmpeg")

namespace korvel::ffmpeg {
namespace {

enum Library { avutil, swresample, avcodec, avformat };

// The names the headers were written for, in load order: each needs the ones before it.
constexpr std::array<const char*, 4> kSonames{
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)};

struct Loaded {
    void* handle = nullptr;
    QString failure; // empty once it and the libraries before it are loaded
};

decltype(&::av_log_format_line2) formatLogLine = nullptr;

// FFmpeg's messages of its warning level and graver go to Korvel's log as warnings; the rest,
// such as the encoder's statistics after every file, is dropped. Called on any thread.
void logMessage(void* context, int level, const char* format, va_list arguments)
{
    if ((level & 0xff) > AV_LOG_WARNING)
        return;
    thread_local int printPrefix = 1;
    std::array<char, 1024> line{};
    formatLogLine(context, level, format, arguments, line.data(), int(line.size()), &printPrefix);
    const QByteArray message = QByteArray(line.data()).trimmed();
    if (!message.isEmpty())
        qCWarning(lcFfmpeg, "%s", message.constData());
}

// Instead of FFmpeg's own printing to standard error, before any other call reaches it.
void routeLog(void* avutilHandle)
{
    formatLogLine = reinterpret_cast<decltype(&::av_log_format_line2)>(dlsym(avutilHandle, "av_log_format_line2"));
    const auto setCallback =
        reinterpret_cast<decltype(&::av_log_set_callback)>(dlsym(avutilHandle, "av_log_set_callback"));
    if (formatLogLine && setCallback)
        setCallback(logMessage);
}

// The library, after the ones before it, so a missing one fails the first call that needs it,
// before that call allocates anything; loaded once, and a failure stays the answer.
const Loaded& loaded(Library library)
{
    static std::array<Loaded, kSonames.size()> libraries;
    static std::array<std::once_flag, kSonames.size()> once;
    std::call_once(once[library], [library] {
        Loaded& result = libraries[library];
        if (library > avutil) {
            result.failure = loaded(Library(library - 1)).failure;
            if (!result.failure.isEmpty())
                return;
        }
        result.handle = dlopen(kSonames[library], RTLD_NOW | RTLD_LOCAL);
        if (!result.handle)
            result.failure = QString::fromLocal8Bit(dlerror());
        else if (library == avutil)
            routeLog(result.handle);
    });
    return libraries[library];
}

void* symbol(Library library, const char* name)
{
    const Loaded& lib = loaded(library);
    if (!lib.failure.isEmpty())
        throw KorvelError(QStringLiteral("The audio codec libraries could not be loaded: %1").arg(lib.failure));
    void* address = dlsym(lib.handle, name);
    if (!address)
        throw KorvelError(QStringLiteral("The audio codec libraries lack %1.").arg(QLatin1String(name)));
    return address;
}

} // namespace
} // namespace korvel::ffmpeg

// The declaration in FFmpeg's header gives the type, so a stub that differs from it does not compile.
#define KORVEL_FFMPEG_FORWARD(library, name, ...)                                                                 \
    static const auto real =                                                                                      \
        reinterpret_cast<decltype(&::name)>(korvel::ffmpeg::symbol(korvel::ffmpeg::library, #name));              \
    return real(__VA_ARGS__)

extern "C" {

// libavutil
int av_channel_layout_copy(AVChannelLayout* dst, const AVChannelLayout* src)
{
    KORVEL_FFMPEG_FORWARD(avutil, av_channel_layout_copy, dst, src);
}

void av_channel_layout_default(AVChannelLayout* ch_layout, int nb_channels)
{
    KORVEL_FFMPEG_FORWARD(avutil, av_channel_layout_default, ch_layout, nb_channels);
}

void av_dict_free(AVDictionary** m)
{
    KORVEL_FFMPEG_FORWARD(avutil, av_dict_free, m);
}

int av_dict_set(AVDictionary** pm, const char* key, const char* value, int flags)
{
    KORVEL_FFMPEG_FORWARD(avutil, av_dict_set, pm, key, value, flags);
}

AVFrame* av_frame_alloc()
{
    KORVEL_FFMPEG_FORWARD(avutil, av_frame_alloc);
}

void av_frame_free(AVFrame** frame)
{
    KORVEL_FFMPEG_FORWARD(avutil, av_frame_free, frame);
}

int av_frame_get_buffer(AVFrame* frame, int align)
{
    KORVEL_FFMPEG_FORWARD(avutil, av_frame_get_buffer, frame, align);
}

int av_frame_make_writable(AVFrame* frame)
{
    KORVEL_FFMPEG_FORWARD(avutil, av_frame_make_writable, frame);
}

void av_frame_unref(AVFrame* frame)
{
    KORVEL_FFMPEG_FORWARD(avutil, av_frame_unref, frame);
}

enum AVSampleFormat av_get_packed_sample_fmt(enum AVSampleFormat sample_fmt)
{
    KORVEL_FFMPEG_FORWARD(avutil, av_get_packed_sample_fmt, sample_fmt);
}

int av_sample_fmt_is_planar(enum AVSampleFormat sample_fmt)
{
    KORVEL_FFMPEG_FORWARD(avutil, av_sample_fmt_is_planar, sample_fmt);
}

int av_strerror(int errnum, char* errbuf, size_t errbuf_size)
{
    KORVEL_FFMPEG_FORWARD(avutil, av_strerror, errnum, errbuf, errbuf_size);
}

// libswresample
int swr_alloc_set_opts2(struct SwrContext** ps, AVChannelLayout* out_ch_layout, enum AVSampleFormat out_sample_fmt, int out_sample_rate, AVChannelLayout* in_ch_layout, enum AVSampleFormat in_sample_fmt, int in_sample_rate, int log_offset, void* log_ctx)
{
    KORVEL_FFMPEG_FORWARD(swresample, swr_alloc_set_opts2, ps, out_ch_layout, out_sample_fmt, out_sample_rate, in_ch_layout, in_sample_fmt, in_sample_rate, log_offset, log_ctx);
}

int swr_convert(struct SwrContext* s, uint8_t** out, int out_count, const uint8_t** in, int in_count)
{
    KORVEL_FFMPEG_FORWARD(swresample, swr_convert, s, out, out_count, in, in_count);
}

void swr_free(struct SwrContext** s)
{
    KORVEL_FFMPEG_FORWARD(swresample, swr_free, s);
}

int swr_init(struct SwrContext* s)
{
    KORVEL_FFMPEG_FORWARD(swresample, swr_init, s);
}

// libavcodec
AVPacket* av_packet_alloc()
{
    KORVEL_FFMPEG_FORWARD(avcodec, av_packet_alloc);
}

void av_packet_free(AVPacket** pkt)
{
    KORVEL_FFMPEG_FORWARD(avcodec, av_packet_free, pkt);
}

void av_packet_rescale_ts(AVPacket* pkt, AVRational tb_src, AVRational tb_dst)
{
    KORVEL_FFMPEG_FORWARD(avcodec, av_packet_rescale_ts, pkt, tb_src, tb_dst);
}

void av_packet_unref(AVPacket* pkt)
{
    KORVEL_FFMPEG_FORWARD(avcodec, av_packet_unref, pkt);
}

AVCodecContext* avcodec_alloc_context3(const AVCodec* codec)
{
    KORVEL_FFMPEG_FORWARD(avcodec, avcodec_alloc_context3, codec);
}

const AVCodec* avcodec_find_decoder(enum AVCodecID id)
{
    KORVEL_FFMPEG_FORWARD(avcodec, avcodec_find_decoder, id);
}

const AVCodec* avcodec_find_encoder(enum AVCodecID id)
{
    KORVEL_FFMPEG_FORWARD(avcodec, avcodec_find_encoder, id);
}

void avcodec_flush_buffers(AVCodecContext* avctx)
{
    KORVEL_FFMPEG_FORWARD(avcodec, avcodec_flush_buffers, avctx);
}

void avcodec_free_context(AVCodecContext** avctx)
{
    KORVEL_FFMPEG_FORWARD(avcodec, avcodec_free_context, avctx);
}

int avcodec_open2(AVCodecContext* avctx, const AVCodec* codec, AVDictionary** options)
{
    KORVEL_FFMPEG_FORWARD(avcodec, avcodec_open2, avctx, codec, options);
}

int avcodec_parameters_from_context(AVCodecParameters* par, const AVCodecContext* codec)
{
    KORVEL_FFMPEG_FORWARD(avcodec, avcodec_parameters_from_context, par, codec);
}

int avcodec_parameters_to_context(AVCodecContext* codec, const AVCodecParameters* par)
{
    KORVEL_FFMPEG_FORWARD(avcodec, avcodec_parameters_to_context, codec, par);
}

int avcodec_receive_frame(AVCodecContext* avctx, AVFrame* frame)
{
    KORVEL_FFMPEG_FORWARD(avcodec, avcodec_receive_frame, avctx, frame);
}

int avcodec_receive_packet(AVCodecContext* avctx, AVPacket* avpkt)
{
    KORVEL_FFMPEG_FORWARD(avcodec, avcodec_receive_packet, avctx, avpkt);
}

int avcodec_send_frame(AVCodecContext* avctx, const AVFrame* frame)
{
    KORVEL_FFMPEG_FORWARD(avcodec, avcodec_send_frame, avctx, frame);
}

int avcodec_send_packet(AVCodecContext* avctx, const AVPacket* avpkt)
{
    KORVEL_FFMPEG_FORWARD(avcodec, avcodec_send_packet, avctx, avpkt);
}

// libavformat
int av_find_best_stream(AVFormatContext* ic, enum AVMediaType type, int wanted_stream_nb, int related_stream, const AVCodec** decoder_ret, int flags)
{
    KORVEL_FFMPEG_FORWARD(avformat, av_find_best_stream, ic, type, wanted_stream_nb, related_stream, decoder_ret, flags);
}

const AVInputFormat* av_find_input_format(const char* short_name)
{
    KORVEL_FFMPEG_FORWARD(avformat, av_find_input_format, short_name);
}

int av_read_frame(AVFormatContext* s, AVPacket* pkt)
{
    KORVEL_FFMPEG_FORWARD(avformat, av_read_frame, s, pkt);
}

int av_seek_frame(AVFormatContext* s, int stream_index, int64_t timestamp, int flags)
{
    KORVEL_FFMPEG_FORWARD(avformat, av_seek_frame, s, stream_index, timestamp, flags);
}

int av_write_frame(AVFormatContext* s, AVPacket* pkt)
{
    KORVEL_FFMPEG_FORWARD(avformat, av_write_frame, s, pkt);
}

int av_write_trailer(AVFormatContext* s)
{
    KORVEL_FFMPEG_FORWARD(avformat, av_write_trailer, s);
}

int avformat_alloc_output_context2(AVFormatContext** ctx, const AVOutputFormat* oformat, const char* format_name, const char* filename)
{
    KORVEL_FFMPEG_FORWARD(avformat, avformat_alloc_output_context2, ctx, oformat, format_name, filename);
}

void avformat_close_input(AVFormatContext** s)
{
    KORVEL_FFMPEG_FORWARD(avformat, avformat_close_input, s);
}

int avformat_find_stream_info(AVFormatContext* ic, AVDictionary** options)
{
    KORVEL_FFMPEG_FORWARD(avformat, avformat_find_stream_info, ic, options);
}

void avformat_free_context(AVFormatContext* s)
{
    KORVEL_FFMPEG_FORWARD(avformat, avformat_free_context, s);
}

AVStream* avformat_new_stream(AVFormatContext* s, const AVCodec* c)
{
    KORVEL_FFMPEG_FORWARD(avformat, avformat_new_stream, s, c);
}

int avformat_open_input(AVFormatContext** ps, const char* url, const AVInputFormat* fmt, AVDictionary** options)
{
    KORVEL_FFMPEG_FORWARD(avformat, avformat_open_input, ps, url, fmt, options);
}

int avformat_write_header(AVFormatContext* s, AVDictionary** options)
{
    KORVEL_FFMPEG_FORWARD(avformat, avformat_write_header, s, options);
}

int avio_closep(AVIOContext** s)
{
    KORVEL_FFMPEG_FORWARD(avformat, avio_closep, s);
}

void avio_flush(AVIOContext* s)
{
    KORVEL_FFMPEG_FORWARD(avformat, avio_flush, s);
}

int avio_open(AVIOContext** s, const char* url, int flags)
{
    KORVEL_FFMPEG_FORWARD(avformat, avio_open, s, url, flags);
}

} // extern "C"
