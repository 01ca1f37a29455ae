/*
 * Checks the step from what was read of a player over the bus to the snapshot, and from there to
 * the line of JSON written out. The helpers build BusValues and a PlayerReading by hand, so no bus
 * is needed. buildSnapshot turns the reading and the current time into a NowPlayingSnapshot,
 * snapshotJson gives its text, and writeSnapshotLine sends the same text to a FILE. buildSnapshot
 * also has a form that fills an existing snapshot, which must leave nothing of the one before.
 */
#include "MediaBridge/NowPlayingSnapshot.h"
#include "MediaBridge/PlayerReading.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>

namespace korvel::media {
namespace {

BusValue text(std::string value, char type = 's') { return BusValue{type, std::move(value)}; }
// The type is the D-Bus signature character, such as n for 16 bits or x for 64. The value is held
// in 64 bits whatever the type, so the character alone tells the widths apart.
BusValue signedNumber(char type, std::int64_t value) { return BusValue{type, value}; }
BusValue unsignedNumber(char type, std::uint64_t value) { return BusValue{type, value}; }
BusValue real(double value) { return BusValue{'d', value}; }

// A player with the given status and metadata and nothing else: no Identity, DesktopEntry, Rate or
// Position. Tests add what they need to root and player.
PlayerReading reading(const std::string& status, BusDict metadata = {})
{
    PlayerReading result;
    result.busName = "org.mpris.MediaPlayer2.fake.instance7";
    result.player["PlaybackStatus"] = text(status);
    // Metadata is a dictionary inside a dictionary, held through a shared pointer to const, so
    // copies of the value share one dictionary.
    result.player["Metadata"] = BusValue{'e', std::shared_ptr<const BusDict>(std::make_shared<BusDict>(std::move(metadata)))};
    return result;
}

TEST(NowPlayingSnapshot, NumberRuleHoldsForEveryBusNumberType)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        BusValue length; // microseconds
        double expected; // seconds
    };
    // Lengths are divided by a million, and what is negative, not finite or not a number type
    // becomes 0. The largest t value has to stay unsigned on its way to double: read as signed it
    // would be -1 and end up as 0. A string of digits and a boolean are not taken for numbers.
    const Case cases[] = {
        {unsignedNumber('y', 200), 0.0002},
        {signedNumber('n', -3), 0},
        {signedNumber('n', 30000), 0.03},
        {unsignedNumber('q', 65535), 0.065535},
        {signedNumber('i', -2'000'000), 0},
        {signedNumber('i', 2'000'000), 2},
        {unsignedNumber('u', 4'000'000'000u), 4000},
        {signedNumber('x', 183'500'000), 183.5},
        {signedNumber('x', std::numeric_limits<std::int64_t>::min()), 0},
        {unsignedNumber('t', std::numeric_limits<std::uint64_t>::max()), 18446744073709.551615},
        {real(1.5e6), 1.5},
        {real(-1), 0},
        {real(nan), 0},
        {real(infinity), 0},
        {real(-infinity), 0},
        {text("183500000"), 0},
        {BusValue{'b', true}, 0},
    };
    for (const auto& [length, expected] : cases) {
        const auto playing = reading("Playing", {{"mpris:length", length}});
        // Allows a few units in the last place, since the division need not give the very double
        // the literal does.
        EXPECT_DOUBLE_EQ(buildSnapshot(&playing, 0).duration, expected) << "type " << length.type;
    }
}

TEST(NowPlayingSnapshot, NothingPlayingIsEmptyAtTheCurrentTime)
{
    // A null reading stands for no player. The snapshot still carries the time passed in.
    const auto snapshot = buildSnapshot(nullptr, 1'800'000'000.25);
    // The joined text is empty exactly when each of the six is.
    EXPECT_EQ(snapshot.title + snapshot.artist + snapshot.album + snapshot.sourceName + snapshot.bundleIdentifier
                  + snapshot.artwork,
              "");
    EXPECT_FALSE(snapshot.playing);
    EXPECT_EQ(snapshot.elapsedTime, 0);
    EXPECT_EQ(snapshot.duration, 0);
    EXPECT_EQ(snapshot.playbackRate, 0);
    EXPECT_EQ(snapshot.timestampEpoch, 1'800'000'000.25);
}

TEST(NowPlayingSnapshot, TextsNeedTheirTypes)
{
    // Each text has a value of the wrong type, which must count as absent and not be turned into
    // text such as "7".
    auto mistyped = reading("Playing", {{"xesam:title", signedNumber('i', 7)},
                                        {"xesam:album", BusValue{'b', true}},
                                        {"xesam:artist", signedNumber('x', 1)}});
    mistyped.root["Identity"] = real(2);
    mistyped.root["DesktopEntry"] = signedNumber('i', 3);
    const auto wrong = buildSnapshot(&mistyped, 0);
    EXPECT_EQ(wrong.title + wrong.album + wrong.artist + wrong.sourceName, "");
    // The bus name is org.mpris.MediaPlayer2.fake.instance7; what follows the prefix and its dot
    // is used.
    EXPECT_EQ(wrong.bundleIdentifier, "fake.instance7") << "the bus name's suffix stands in for a desktop entry";

    // Several artists are joined with a comma and a space, and a DesktopEntry of the right type
    // takes the place of the bus name's suffix.
    auto named = reading("Paused", {{"xesam:title", text("Blue in Green")},
                                    {"xesam:artist", BusValue{'a', std::vector<std::string>{"Miles Davis", "Bill Evans"}}},
                                    {"xesam:album", text("Kind of Blue")}});
    named.root["Identity"] = text("Music Player");
    named.root["DesktopEntry"] = text("org.example.Music");
    const auto right = buildSnapshot(&named, 0);
    EXPECT_EQ(right.title, "Blue in Green");
    EXPECT_EQ(right.artist, "Miles Davis, Bill Evans");
    EXPECT_EQ(right.album, "Kind of Blue");
    EXPECT_EQ(right.sourceName, "Music Player");
    EXPECT_EQ(right.bundleIdentifier, "org.example.Music");
}

TEST(NowPlayingSnapshot, RateCountsOnlyWhilePlaying)
{
    struct Case {
        const char* status;
        std::optional<BusValue> rate;
        double expected;
    };
    // While playing, a missing Rate or one of the wrong type counts as 1, and a negative one
    // becomes 0. Any other status gives 0 whatever the Rate says. The status is compared with its
    // case, so "playing" is not playing.
    const Case cases[] = {
        {"Playing", std::nullopt, 1},
        {"Playing", real(1.5), 1.5},
        {"Playing", signedNumber('i', 2), 2},
        {"Playing", real(-1), 0},
        {"Playing", text("fast"), 1},
        {"Paused", real(1), 0},
        {"Paused", std::nullopt, 0},
        {"Stopped", real(1), 0},
        {"playing", real(1), 0},
    };
    for (const auto& [status, rate, expected] : cases) {
        auto player = reading(status);
        if (rate)
            player.player["Rate"] = *rate;
        else
            player.player.erase("Rate");
        const auto snapshot = buildSnapshot(&player, 0);
        EXPECT_EQ(snapshot.playbackRate, expected) << status;
        EXPECT_EQ(snapshot.playing, std::string(status) == "Playing") << status;
    }
}

TEST(NowPlayingSnapshot, ElapsedTimeIsThePositionAndWhenItWasRead)
{
    auto player = reading("Playing");
    player.player["Position"] = signedNumber('x', 9'000'000);
    auto snapshot = buildSnapshot(&player, 500);
    EXPECT_EQ(snapshot.elapsedTime, 9) << "the Position of GetAll when it was not read on its own";
    EXPECT_EQ(snapshot.timestampEpoch, 500);

    // A position read on its own wins over the 9 seconds from GetAll and brings its own time. The
    // two belong together: 42.25 seconds was true at 400.5, and pairing it with 500 would put the
    // player 99.5 seconds behind.
    player.position = signedNumber('x', 42'250'000);
    player.positionReadAt = 400.5;
    snapshot = buildSnapshot(&player, 500);
    EXPECT_EQ(snapshot.elapsedTime, 42.25);
    EXPECT_EQ(snapshot.timestampEpoch, 400.5);

    player.position = signedNumber('x', -3'000'000);
    EXPECT_EQ(buildSnapshot(&player, 500).elapsedTime, 0);
}

TEST(NowPlayingSnapshot, LineCarriesAllKeysWithTheirTypes)
{
    NowPlayingSnapshot snapshot;
    // The line feed has to be escaped in the JSON, because a raw one would split the snapshot into
    // two lines for a reader that goes line by line.
    snapshot.title = "Line\nbreak \"quoted\" \u00e9t\u00e9";
    snapshot.elapsedTime = 0.1;
    snapshot.duration = 183.5;
    snapshot.playbackRate = 1;
    snapshot.timestampEpoch = 1'797'237'724.116997;
    snapshot.playing = true;
    snapshot.artwork = "AAEC";
    const std::string line = snapshotJson(snapshot);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const auto object = nlohmann::json::parse(line);
    // Six texts, four numbers and one boolean, all checked by name below; a new key has to be
    // added here too.
    ASSERT_EQ(object.size(), 11u);
    for (const char* key : {"title", "artist", "album", "sourceName", "bundleIdentifier", "artwork"})
        EXPECT_TRUE(object.at(key).is_string()) << key;
    for (const char* key : {"elapsedTime", "duration", "playbackRate", "timestampEpoch"})
        EXPECT_TRUE(object.at(key).is_number()) << key;
    EXPECT_TRUE(object.at("playing").is_boolean());
    EXPECT_EQ(object.at("title"), snapshot.title);
    EXPECT_EQ(object.at("elapsedTime").get<double>(), 0.1);
    // Compared exactly, so the number must be written with enough digits to read back as the same
    // double; six decimal places here already take 16 digits.
    EXPECT_EQ(object.at("timestampEpoch").get<double>(), snapshot.timestampEpoch);
}

TEST(NowPlayingSnapshot, BuiltOverTheLastItIsTheSameAsBuiltAnew)
{
    QTemporaryDir folder;
    const std::string coverPath = folder.filePath("cover.png").toStdString();
    std::ofstream(coverPath, std::ios::binary) << std::string(40'000, 'c');
    auto covered = reading("Playing", {{"xesam:title", text("Covered")}, {"mpris:artUrl", text("file://" + coverPath)}});
    covered.root["Identity"] = text("Music Player");
    covered.position = signedNumber('x', 2'000'000);
    covered.positionReadAt = 300;
    const auto bare = reading("Paused", {{"xesam:title", text("Bare")}});
    const auto inlined = reading("Paused", {{"mpris:artUrl", text("data:,tiny")}});
    // Each step has something to clear or replace: bare has no cover, source name or position,
    // null has nothing at all, and inlined puts 8 characters of artwork where covered had 53336.
    const PlayerReading* const sequence[] = {&covered, &bare, &covered, nullptr, &covered, &inlined};
    NowPlayingSnapshot last;
    for (std::size_t step = 0; step < std::size(sequence); ++step) {
        buildSnapshot(sequence[step], 500, last);
        // The expected side is built from the same reading into a new snapshot, so any difference
        // is something left over in last.
        EXPECT_EQ(snapshotJson(last), snapshotJson(buildSnapshot(sequence[step], 500))) << "step " << step;
    }
}

TEST(NowPlayingSnapshot, WrittenLineIsTheJsonAndALineFeed)
{
    NowPlayingSnapshot snapshot;
    snapshot.title = "T\u00eftle";
    snapshot.playing = true;
    // No artwork, ordinary Base64, and text with quotes and a line feed, which must come out
    // escaped even though real artwork never holds them.
    for (const char* artwork : {"", "iVBORw0KGgo=", "not \"Base64\"\n"}) {
        snapshot.artwork = artwork;
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(writeSnapshotLine(file, snapshot));
        // The file was empty, so the position after writing is the length of the line.
        std::string written(static_cast<std::size_t>(std::ftell(file)), '\0');
        // C requires a repositioning between writing to a stream and reading from it; this also
        // goes back to the start.
        std::rewind(file);
        ASSERT_EQ(std::fread(written.data(), 1, written.size(), file), written.size());
        std::fclose(file);
        EXPECT_EQ(written, snapshotJson(snapshot) + "\n") << artwork;
        EXPECT_EQ(nlohmann::json::parse(written).at("artwork"), artwork);
    }
}

TEST(NowPlayingSnapshot, WritingToAClosedReaderFails)
{
    // Linux opens /dev/full normally and fails each write to it with ENOSPC. A line this short
    // fits in the stream's buffer, so the failure shows only if writeSnapshotLine flushes before
    // it returns.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(writeSnapshotLine(full, NowPlayingSnapshot{}));
    std::fclose(full);
}

} // namespace
} // namespace korvel::media
