#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvel::media {

// One command line from the application, checked and ready to run.
struct MediaCommand {
    enum class Kind { Seek, Toggle, Next, Previous };
    Kind kind = Kind::Toggle;
    double position = 0;  // seconds, "seek" only: finite and not negative
    bool playing = false; // "seek" only: whether playback runs afterwards
};

// The command of one line (its line feed may be included); nothing for a line that is not
// a JSON object with a known "command", or a "seek" without a finite numeric "position"
// and a boolean or numeric "playing".
std::optional<MediaCommand> parseCommandLine(std::string_view line);

// A seek position in whole microseconds, clamped to what MPRIS's 64-bit time can hold.
std::int64_t positionMicroseconds(double seconds);

} // namespace korvel::media
