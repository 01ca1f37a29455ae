/*
 * Turns one line of JSON into a checked command, and a seek position into the integer time sent to
 * a player. Parsing runs without exceptions: a malformed line, an unknown word or a missing field
 * ends in an empty result. Seek is handled apart because it carries arguments; the other words
 * come from a table and leave position and playing at 0 and false.
 */
#include "MediaBridge/MediaCommand.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace korvel::media {
namespace {

constexpr std::array<std::pair<std::string_view, MediaCommand::Kind>, 3> kTransportCommands{{
    {"toggle", MediaCommand::Kind::Toggle},
    {"next", MediaCommand::Kind::Next},
    {"previous", MediaCommand::Kind::Previous},
}};

} // namespace

std::optional<MediaCommand> parseCommandLine(std::string_view line)
{
    // With exceptions off, bad JSON yields a discarded value, which fails the object test below.
    const auto object = nlohmann::json::parse(line, nullptr, false);
    if (!object.is_object())
        return std::nullopt;
    const auto command = object.find("command");
    if (command == object.end() || !command->is_string())
        return std::nullopt;
    const auto& word = command->get_ref<const std::string&>();
    if (word == "seek") {
        const auto position = object.find("position");
        const auto playing = object.find("playing");
        if (position == object.end() || !position->is_number() || playing == object.end())
            return std::nullopt;
        const double seconds = position->get<double>();
        if (!std::isfinite(seconds))
            return std::nullopt;
        // A negative position becomes the start of the track: -3 gives 0.
        MediaCommand seek{MediaCommand::Kind::Seek, std::max(seconds, 0.0), false};
        if (playing->is_boolean())
            seek.playing = playing->get<bool>();
        else if (playing->is_number())
            seek.playing = playing->get<double>() != 0;
        else
            return std::nullopt;
        return seek;
    }
    for (const auto& [name, kind] : kTransportCommands) {
        if (word == name)
            return MediaCommand{kind, 0, false};
    }
    return std::nullopt;
}

std::int64_t positionMicroseconds(double seconds)
{
    // The largest double below 2^63 µs; anything beyond would not convert.
    constexpr double kLargest = 9223372036854774784.0;
    // Written as a negation so that NaN, for which each comparison is false, also gives 0.
    if (!(seconds > 0))
        return 0;
    // 1.5 s gives 1500000. The cap comes before the cast, since converting a double beyond the
    // integer's range is undefined.
    return static_cast<std::int64_t>(std::min(std::round(seconds * 1e6), kLargest));
}

} // namespace korvel::media
