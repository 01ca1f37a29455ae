#pragma once
// FFmpeg status codes as messages (internal to the library).

#include <QString>

namespace korvel {

// "<sentence>: <FFmpeg's description>".
QString ffmpegErrorMessage(const char* sentence, int status);
// Throws KorvelError with that message when `status` is negative, DiskFullError when the
// disk had no room.
void checkFfmpeg(int status, const char* sentence);

} // namespace korvel
