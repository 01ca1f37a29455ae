/*
 * Checks how a line of JSON becomes a MediaCommand and how a seek position in seconds becomes
 * whole microseconds. Both tests run a table through one function: parseCommandLine gives no value
 * for a line it refuses, while positionMicroseconds gives a number for whatever double it gets.
 * Negative positions become 0 in both.
 */
#include "MediaBridge/MediaCommand.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvel::media {
namespace {

using Kind = MediaCommand::Kind;

TEST(MediaCommand, ParsesOnlyWellFormedCommands)
{
    struct Case {
        const char* line;
        std::optional<MediaCommand> expected;
    };
    const Case cases[] = {
        {R"({"command":"toggle"})" "\n", MediaCommand{Kind::Toggle}},
        {R"(  {"command":"next","extra":[1,2]}  )", MediaCommand{Kind::Next}},
        {R"({"command":"previous"})", MediaCommand{Kind::Previous}},
        {R"({"command":"seek","position":12.5,"playing":true})", MediaCommand{Kind::Seek, 12.5, true}},
        {R"({"command":"seek","position":30,"playing":false})", MediaCommand{Kind::Seek, 30, false}},
        {R"({"command":"seek","position":-5,"playing":true})", MediaCommand{Kind::Seek, 0, true}},
        {R"({"command":"seek","position":1,"playing":0})", MediaCommand{Kind::Seek, 1, false}},
        {R"({"command":"seek","position":1,"playing":-0.5})", MediaCommand{Kind::Seek, 1, true}},
        {R"({"command":"s\u0065ek","position":1,"playing":true})", MediaCommand{Kind::Seek, 1, true}},
        {R"({"command":"seek","position":"12","playing":true})", std::nullopt},
        {R"({"command":"seek","position":12})", std::nullopt},
        {R"({"command":"seek","playing":true})", std::nullopt},
        {R"({"command":"seek","position":1,"playing":"yes"})", std::nullopt},
        {R"({"command":"seek","position":1,"playing":null})", std::nullopt},
        {R"({"command":"seek","position":1e999,"playing":true})", std::nullopt},
        {R"({"command":"Toggle"})", std::nullopt},
        {R"({"command":"play"})", std::nullopt},
        {R"({"command":2})", std::nullopt},
        {R"({"word":"toggle"})", std::nullopt},
        {R"([{"command":"toggle"}])", std::nullopt},
        {R"({"command":"toggle"}{"command":"next"})", std::nullopt},
        {R"({"command":"toggle")", std::nullopt},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"\"toggle\"", std::nullopt},
        {"{\"command\":\"t\xffoggle\"}", std::nullopt},
    };
    for (const auto& [line, expected] : cases) {
        const auto command = parseCommandLine(line);
        // ASSERT ends the test on a mismatch, so below this line both optionals hold a value or
        // neither does, and expected can be dereferenced once command is known to be set.
        ASSERT_EQ(command.has_value(), expected.has_value()) << line;
        if (!command)
            continue;
        EXPECT_EQ(command->kind, expected->kind) << line;
        // Compared for toggle, next and previous as well, so parsing those must leave position and
        // playing at their defaults.
        EXPECT_EQ(command->position, expected->position) << line;
        EXPECT_EQ(command->playing, expected->playing) << line;
    }
}

TEST(MediaCommand, SeekPositionIsClampedBeforeItBecomesMicroseconds)
{
    struct Case {
        double seconds;
        std::int64_t microseconds;
    };
    // Values are rounded to the nearest microsecond: 0.4 gives 0 and 0.6 gives 1. The upper bound
    // is 2^63 - 1024, the largest double that fits in a signed 64-bit integer; the next double is
    // 2^63 itself, and converting that is undefined. NaN passes no ordinary range comparison, so
    // it has its own row.
    const Case cases[] = {
        {0, 0},
        {-5, 0},
        {12.5, 12'500'000},
        {0.0000004, 0},
        {0.0000006, 1},
        {1e300, 9'223'372'036'854'774'784},
        {std::numeric_limits<double>::max(), 9'223'372'036'854'774'784},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& [seconds, microseconds] : cases)
        EXPECT_EQ(positionMicroseconds(seconds), microseconds) << seconds;
}

} // namespace
} // namespace korvel::media
