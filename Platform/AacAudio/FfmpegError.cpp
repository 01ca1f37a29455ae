/*
 * Turns FFmpeg's negative status codes into exceptions whose message joins the caller's sentence
 * with FFmpeg's own description.
 */
#include "Platform/AacAudio/FfmpegError.h"

#include "Core/KorvelError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace korvel {

QString ffmpegErrorMessage(const char* sentence, int status)
{
    char description[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(status, description, sizeof description);
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(sentence), QString::fromUtf8(description));
}

void checkFfmpeg(int status, const char* sentence)
{
    // Tested first, since the general case below would also match. Zero and positive results, such
    // as a stream index, pass.
    if (status < 0 && isDiskFullErrorNumber(AVUNERROR(status)))
        throw DiskFullError(ffmpegErrorMessage(sentence, status));
    if (status < 0)
        throw KorvelError(ffmpegErrorMessage(sentence, status));
}

} // namespace korvel
