#include "tests/MediaBridge/Bus/BusTestRig.h"

#include "MediaBridge/Artwork.h"
#include "MediaBridge/Base64.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace korvel::media::test {
namespace {

using json = nlohmann::json;

// A paused player with a known track, so lines do not depend on the clock.
FakeMprisPlayer& addPausedPlayer(BusTestRig& rig, const std::string& suffix = "fake")
{
    // The rig holds its players through unique_ptr, so the returned reference stays valid when
    // more players are added and ends with the rig.
    FakeMprisPlayer& player = rig.addPlayer(suffix);
    player.root["Identity"] = text("Fake Player");
    player.root["DesktopEntry"] = text("org.korvel.FakePlayer");
    player.player["PlaybackStatus"] = text("Paused");
    // MPRIS times are microseconds in a signed 64-bit integer: 2'000'000 here becomes an
    // elapsedTime of 2.0 seconds.
    player.player["Position"] = number('x', 2'000'000);
    // setMetadata replaces the whole map. A later call with a title alone therefore also removes
    // the track id, artists, album and length.
    player.setMetadata({{"mpris:trackid", text("/org/korvel/track/1", 'o')},
                        {"xesam:title", text("First")},
                        {"xesam:artist", texts({"Ann", "Bob"})},
                        {"xesam:album", text("Album")},
                        {"mpris:length", number('x', 183'000'000)}});
    return player;
}

TEST(BridgeOnBus, LineShowsThePlayerAndFollowsItsChanges)
{
    BusTestRig rig;
    FakeMprisPlayer& player = addPausedPlayer(rig);
    rig.startBridge();
    const json first = rig.waitForLine(0);
    EXPECT_EQ(first["title"], "First");
    EXPECT_EQ(first["artist"], "Ann, Bob");
    EXPECT_EQ(first["album"], "Album");
    EXPECT_EQ(first["duration"], 183.0);
    EXPECT_EQ(first["elapsedTime"], 2.0);
    EXPECT_EQ(first["playing"], false);
    // A paused player is shown with rate 0, whatever its Rate; none is set here.
    EXPECT_EQ(first["playbackRate"], 0.0);
    EXPECT_EQ(first["sourceName"], "Fake Player");
    EXPECT_EQ(first["bundleIdentifier"], "org.korvel.FakePlayer");

    // Values go into the map before emitChanged, because the signal carries what the map holds at
    // that moment.
    player.player["PlaybackStatus"] = text("Playing");
    player.player["Rate"] = number('d', 1.5);
    player.emitChanged({"PlaybackStatus", "Rate"});
    const json playing = rig.waitForLine(1);
    EXPECT_EQ(playing["playing"], true);
    EXPECT_EQ(playing["playbackRate"], 1.5);
    // Two lines make two reads. The signal named just PlaybackStatus and Rate, so the position has
    // to be asked for separately.
    EXPECT_EQ(player.callCount("Get org.mpris.MediaPlayer2.Player Position"), 2u) << "Position is read for every line";
}

// Puts each D-Bus number type into mpris:length and expects seconds, with 0 for negative values
// and for strings.
TEST(BridgeOnBus, ReadsEveryNumberTypeAndIgnoresMistypedValues)
{
    BusTestRig rig;
    FakeMprisPlayer& player = addPausedPlayer(rig);
    rig.startBridge();
    rig.waitForLine(0);
    struct Case {
        BusValue length;
        double duration;
    };
    // Durations are the microseconds divided by 1e6: the byte 250 gives 0.00025 and the unsigned
    // 3'000'000'000, too big for a signed 32-bit integer, gives 3000. The text "90000000" is not
    // parsed as a number and gives 0.
    const Case cases[] = {
        {number('y', 250), 0.00025},   {number('n', -30000), 0},  {number('q', 60000), 0.06},
        {number('i', -7), 0},          {number('u', 3'000'000'000), 3000},
        {number('x', -183'000'000), 0}, {number('t', 90'000'000), 90}, {number('d', 2.5e6), 2.5},
        {text("90000000"), 0},
    };
    std::size_t line = 1;
    for (const auto& [length, duration] : cases) {
        // The title is an integer on purpose: a mistyped title has to come out as an empty string
        // and leave the duration intact.
        player.setMetadata({{"xesam:title", number('i', 5)}, {"mpris:length", length}});
        // A position of -4 s has to be shown as 0.
        player.player["Position"] = number('x', -4'000'000);
        player.emitChanged({"Metadata"});
        const json snapshot = rig.waitForLine(line++);
        EXPECT_DOUBLE_EQ(snapshot["duration"].get<double>(), duration) << "type " << length.type;
        EXPECT_EQ(snapshot["title"], "");
        EXPECT_EQ(snapshot["elapsedTime"], 0.0);
    }
}

TEST(BridgeOnBus, CommandsReachThePlayerAndARefreshFollows)
{
    struct Case {
        const char* name;
        bool trackId;
        std::string command;
        std::vector<std::string> calls;
    };
    // Seconds become microseconds, so 42.5 is sent as 42500000, and -5 is raised to 0. 1e300 is
    // beyond 64 bits and is cut to 9223372036854774784, which is 2^63 - 1024, the largest double
    // below 2^63. The "playing" value picks Play or Pause after the move, and the number 1 counts
    // as true.
    const Case cases[] = {
        {"toggle", true, R"({"command":"toggle"})", {"PlayPause"}},
        {"next", true, R"({"command":"next"})", {"Next"}},
        {"previous", true, R"({"command":"previous"})", {"Previous"}},
        {"seek to a track", true, R"({"command":"seek","position":42.5,"playing":true})",
         {"SetPosition /org/korvel/track/1 42500000", "Play"}},
        {"seek before the start", true, R"({"command":"seek","position":-5,"playing":false})",
         {"SetPosition /org/korvel/track/1 0", "Pause"}},
        {"seek past any time", true, R"({"command":"seek","position":1e300,"playing":1})",
         {"SetPosition /org/korvel/track/1 9223372036854774784", "Play"}},
        // Paused at 2 s: the relative seek goes 10 s forward.
        {"seek without a track id", false, R"({"command":"seek","position":12,"playing":false})",
         {"Seek 10000000", "Pause"}},
    };
    // A new rig for each case starts the line numbers, the recorded calls and the player's state
    // afresh.
    for (const auto& [name, trackId, command, calls] : cases) {
        BusTestRig rig;
        FakeMprisPlayer& player = addPausedPlayer(rig);
        // Metadata without mpris:trackid leaves SetPosition no track to name, which forces the
        // relative Seek.
        if (!trackId)
            player.setMetadata({{"xesam:title", text("First")}});
        rig.startBridge();
        rig.waitForLine(0);
        // Drops the calls of the first query, so what follows belongs to the command.
        player.calls.clear();
        rig.bridge().send(command);
        // The second line is the refresh after the command, so the transport calls are expected to
        // be recorded by then. A timeout shows up in the line count checked below.
        rig.waitFor([&] { return rig.bridge().lines().size() == 2; });
        std::vector<std::string> transport;
        for (const auto& call : player.calls) {
            // The refresh itself calls Get and GetAll; those are filtered out, and the rest is
            // compared in order.
            if (!call.starts_with("Get"))
                transport.push_back(call);
        }
        EXPECT_EQ(transport, calls) << name;
        EXPECT_EQ(rig.bridge().lines().size(), 2u) << name << ": a refresh after the command";
    }
}

TEST(BridgeOnBus, IgnoredCommandsCallNothing)
{
    BusTestRig rig;
    FakeMprisPlayer& player = addPausedPlayer(rig);
    rig.startBridge();
    rig.waitForLine(0);
    player.calls.clear();
    // Covers broken JSON, a wrong letter case, an unknown name, a position given as a string, a
    // seek without "playing", an array around a command, and an empty line.
    for (const char* line : {"not json", R"({"command":"Toggle"})", R"({"command":"play"})",
                             R"({"command":"seek","position":"3","playing":true})", R"({"command":"seek","position":3})",
                             R"([{"command":"toggle"}])", ""})
        rig.bridge().send(line);
    // The last command proves the ones before it were read and dropped.
    rig.bridge().send(R"({"command":"next"})");
    ASSERT_TRUE(rig.waitFor([&] { return rig.bridge().lines().size() == 2; }));
    // Calls were cleared before sending, so a command wrongly accepted earlier would stand in
    // front of "Next".
    EXPECT_EQ(player.calls.front(), "Next");
}

// The first of five changes starts a query; the other four arrive while it is open and are merged
// into one follow-up query.
TEST(BridgeOnBus, BurstDuringASlowAnswerCostsTwoLines)
{
    BusTestRig rig;
    FakeMprisPlayer& player = addPausedPlayer(rig);
    rig.startBridge();
    rig.waitForLine(0);
    player.replies = FakeMprisPlayer::Replies::Hold;
    for (int change = 1; change <= 5; ++change) {
        player.setMetadata({{"xesam:title", text("Change " + std::to_string(change))}});
        player.emitChanged({"Metadata"});
    }
    // One query is two GetAll calls, one for each MPRIS interface, and a Get of Position.
    ASSERT_TRUE(rig.waitFor([&] { return player.held() == 3; })) << "one query of three calls in flight";
    rig.serveFor(100);
    EXPECT_EQ(player.held(), 3u) << "no second query while one is in flight";
    // Answering must be switched on before the release, or the follow-up query would be held as
    // well. The clear keeps the first query's calls out of the final count.
    player.replies = FakeMprisPlayer::Replies::Answer;
    player.calls.clear();
    player.releaseHeld();
    // Held calls are answered with the values at release time, so even the first query already
    // shows the fifth title.
    EXPECT_EQ(rig.waitForLine(1)["title"], "Change 5");
    EXPECT_EQ(rig.waitForLine(2)["title"], "Change 5");

    // Idle again: the next change gives the next line, so the burst gave no third one.
    player.setMetadata({{"xesam:title", text("After")}});
    player.emitChanged({"Metadata"});
    EXPECT_EQ(rig.waitForLine(3)["title"], "After");
    EXPECT_EQ(player.callCount("GetAll org.mpris.MediaPlayer2.Player"), 2u) << "the follow-up and the last change";
}

// Holds the bridge to a time limit of its own: the line must come after at least 1.5 s and within
// the 6 s wait, without any answer.
TEST(BridgeOnBus, AQueryNeverAnsweredStillGivesALine)
{
    BusTestRig rig;
    FakeMprisPlayer& player = addPausedPlayer(rig);
    rig.startBridge();
    rig.waitForLine(0);
    player.replies = FakeMprisPlayer::Replies::Never;
    // Taken before the signal is sent, on a clock that does not jump, so the measured time cannot
    // come out too short.
    const auto asked = std::chrono::steady_clock::now();
    player.player["PlaybackStatus"] = text("Playing");
    player.emitChanged({"PlaybackStatus"});
    const json timedOut = rig.waitForLine(1, 6000);
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1500));
    EXPECT_EQ(timedOut["title"], "");
    EXPECT_EQ(timedOut["playing"], false);
    EXPECT_EQ(timedOut["bundleIdentifier"], "fake") << "the bus name's suffix";

    // The bridge is not stuck: the next change is queried and answered.
    player.replies = FakeMprisPlayer::Replies::Answer;
    // The value is the same as before; the signal alone is enough to start a new query.
    player.emitChanged({"PlaybackStatus"});
    const json answered = rig.waitForLine(2);
    EXPECT_EQ(answered["title"], "First");
    EXPECT_EQ(answered["playing"], true);
}

TEST(BridgeOnBus, ArtworkComesFromLocalFilesAndDataOnly)
{
    QTemporaryDir folder;
    const std::string base = folder.path().toStdString();
    // The length is given explicitly: 8 bytes of PNG signature and 12 of text. The temporary
    // stream below closes at the end of its statement, so the file is complete before the bridge
    // reads it.
    const std::string cover("\x89PNG\r\n\x1a\n-cover-bytes", 20);
    std::ofstream(base + "/cover.png", std::ios::binary) << cover;
    // A FIFO without a writer blocks a plain open for reading, so a bridge that opened it that way
    // would never print this case's line.
    ASSERT_EQ(::mkfifo((base + "/fifo").c_str(), 0600), 0);
    const int fd = ::open((base + "/huge.png").c_str(), O_CREAT | O_WRONLY, 0644);
    // Extends the file to one byte over the limit without writing the data.
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kArtworkByteLimit) + 1), 0);
    ::close(fd);
    struct Case {
        std::string url;
        std::string artwork;
    };
    // A usable picture comes back as the Base64 of its bytes. The others give an empty string, and
    // their line still has to arrive.
    const Case cases[] = {
        {"file://" + base + "/cover.png", base64Encode(cover)},
        {"file://" + base + "/fifo", ""},
        {"file://" + base + "/huge.png", ""},
        {"data:image/png;base64," + base64Encode(cover), base64Encode(cover)},
        {"http://127.0.0.1:9/cover.png", ""},
    };
    BusTestRig rig;
    FakeMprisPlayer& player = addPausedPlayer(rig);
    rig.startBridge();
    rig.waitForLine(0);
    std::size_t line = 1;
    for (const auto& [url, artwork] : cases) {
        player.setMetadata({{"mpris:artUrl", text(url)}});
        player.emitChanged({"Metadata"});
        EXPECT_EQ(rig.waitForLine(line++)["artwork"], artwork) << url;
    }
}

TEST(BridgeOnBus, NowPlayingIsThePlayerThatStartedLast)
{
    BusTestRig rig;
    FakeMprisPlayer& first = addPausedPlayer(rig, "first");
    // playerctl's proxy repeats another player; it is never shown.
    FakeMprisPlayer& proxy = addPausedPlayer(rig, "playerctld");
    proxy.player["PlaybackStatus"] = text("Playing");
    rig.startBridge();
    EXPECT_EQ(rig.waitForLine(0)["title"], "First");
    proxy.emitChanged({"PlaybackStatus"});
    // Gives an unwanted line time to appear before the count is checked.
    rig.serveFor(300);
    EXPECT_EQ(rig.bridge().lines().size(), 1u) << "the proxy's changes refresh nothing";

    // This player joins while the bridge runs. Its title and status are set before the rig serves
    // again, so the first answers already hold them.
    FakeMprisPlayer& second = addPausedPlayer(rig, "second");
    second.setMetadata({{"xesam:title", text("Second")}});
    second.player["PlaybackStatus"] = text("Playing");
    // Looks at the newest line instead of a fixed index, since the number of lines a new player
    // causes is not part of the check.
    ASSERT_TRUE(rig.waitFor([&] {
        return !rig.bridge().lines().empty() && rig.bridge().snapshot(rig.bridge().lines().size() - 1)["title"] == "Second";
    })) << "a player that appears playing";

    rig.bridge().send(R"({"command":"toggle"})");
    ASSERT_TRUE(rig.waitFor([&] { return second.callCount("PlayPause") == 1; }));
    EXPECT_EQ(first.callCount("PlayPause"), 0u) << "commands go to the player shown";

    // Requiring a line beyond this count keeps older output from satisfying the wait. The test
    // does not pause the second player, so the first has to win by having started later.
    const std::size_t before = rig.bridge().lines().size();
    first.player["PlaybackStatus"] = text("Playing");
    first.emitChanged({"PlaybackStatus"});
    ASSERT_TRUE(rig.waitFor([&] {
        return rig.bridge().lines().size() > before && rig.bridge().snapshot(rig.bridge().lines().size() - 1)["title"] == "First";
    }));
}

TEST(BridgeOnBus, Exits)
{
    {
        SCOPED_TRACE("mode unset: exit 1 and no output");
        BusTestRig rig;
        addPausedPlayer(rig);
        ChildProcess& bridge = rig.startBridge(std::nullopt);
        ASSERT_TRUE(rig.waitFor([&] { return bridge.exitStatus().has_value(); }));
        EXPECT_EQ(*bridge.exitStatus(), 1);
        EXPECT_TRUE(bridge.lines().empty() && bridge.partialOutput().empty() && bridge.errors().empty());
    }
    {
        SCOPED_TRACE("get: one line and exit 0, standard input never read");
        BusTestRig rig;
        FakeMprisPlayer& player = addPausedPlayer(rig);
        ChildProcess& bridge = rig.startBridge("get");
        // If "get" mode read its input, this command would reach the player as PlayPause.
        bridge.send(R"({"command":"toggle"})");
        ASSERT_TRUE(rig.waitFor([&] { return bridge.exitStatus().has_value(); }));
        EXPECT_EQ(*bridge.exitStatus(), 0);
        ASSERT_EQ(bridge.lines().size(), 1u);
        EXPECT_EQ(bridge.snapshot(0)["title"], "First");
        EXPECT_EQ(player.callCount("PlayPause"), 0u);
    }
    // An empty mode and "GET" stream too, so the match on "get" is exact and an empty mode differs
    // from an unset one.
    for (const char* mode : {"", "GET", "stream"}) {
        SCOPED_TRACE(std::string("mode \"") + mode + "\" streams until standard input closes, also mid-query");
        BusTestRig rig;
        FakeMprisPlayer& player = addPausedPlayer(rig);
        ChildProcess& bridge = rig.startBridge(mode);
        rig.waitForLine(0);
        player.replies = FakeMprisPlayer::Replies::Never;
        player.emitChanged({"PlaybackStatus"});
        ASSERT_TRUE(rig.waitFor([&] { return player.callCount("GetAll") == 4; }));
        EXPECT_FALSE(bridge.exitStatus().has_value());
        bridge.closeInput();
        // An unanswered query takes at least 1500 ms to give up, so this limit shows that the exit
        // does not wait for it. The open query leaves no second line.
        ASSERT_TRUE(rig.waitFor([&] { return bridge.exitStatus().has_value(); }, 1500));
        EXPECT_EQ(*bridge.exitStatus(), 0);
        EXPECT_EQ(bridge.lines().size(), 1u);
    }
    {
        SCOPED_TRACE("standard output's reader gone: exit 0 at the next line, not killed by SIGPIPE");
        BusTestRig rig;
        FakeMprisPlayer& player = addPausedPlayer(rig);
        ChildProcess& bridge = rig.startBridge();
        rig.waitForLine(0);
        // Writing to a pipe without a reader raises SIGPIPE, which ends a process by default. The
        // signal sent next makes the bridge write.
        bridge.closeOutput();
        player.emitChanged({"PlaybackStatus"});
        ASSERT_TRUE(rig.waitFor([&] { return bridge.exitStatus().has_value(); }));
        EXPECT_EQ(*bridge.exitStatus(), 0);
        EXPECT_EQ(bridge.errors(), "");
    }
    {
        SCOPED_TRACE("no session bus: its error on standard error, exit 1");
        BusTestRig rig;
        // Names a socket that does not exist, so connecting fails at once.
        ChildProcess& bridge =
            rig.startBridge("stream", false, {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + rig.bus().folder() + "/none"}});
        ASSERT_TRUE(rig.waitFor([&] { return bridge.exitStatus().has_value(); }));
        EXPECT_EQ(*bridge.exitStatus(), 1);
        EXPECT_TRUE(bridge.lines().empty() && bridge.partialOutput().empty());
        EXPECT_TRUE(bridge.errors().size() > 1 && bridge.errors().ends_with("\n")) << bridge.errors();
    }
    {
        SCOPED_TRACE("bus lost later: exit 0");
        BusTestRig rig;
        ChildProcess& bridge = rig.startBridge();
        rig.waitForLine(0);
        rig.bus().stop();
        ASSERT_TRUE(rig.waitFor([&] { return bridge.exitStatus().has_value(); }));
        EXPECT_EQ(*bridge.exitStatus(), 0);
    }
}

TEST(BridgeOnBus, LauncherStreamsLikeADirectCallAndPrintsNothingItself)
{
    BusTestRig rig;
    FakeMprisPlayer& player = addPausedPlayer(rig);
    // An unset mode ends a direct call with exit 1; through the launcher the same setting has to
    // stream.
    ChildProcess& bridge = rig.startBridge(std::nullopt, true);
    const json first = rig.waitForLine(0);
    EXPECT_EQ(first["title"], "First");
    EXPECT_EQ(first.size(), 11u);
    player.setMetadata({{"xesam:title", text("Second")}});
    player.emitChanged({"Metadata"});
    EXPECT_EQ(rig.waitForLine(1)["title"], "Second");
    bridge.send(R"({"command":"toggle"})");
    ASSERT_TRUE(rig.waitFor([&] { return player.callCount("PlayPause") == 1; }));
    bridge.closeInput();
    ASSERT_TRUE(rig.waitFor([&] { return bridge.exitStatus().has_value(); }));
    EXPECT_EQ(*bridge.exitStatus(), 0);
    EXPECT_EQ(bridge.partialOutput(), "");
    EXPECT_EQ(bridge.errors(), "");
    // snapshot parses the line and throws on anything but JSON, so text printed by the launcher
    // itself would fail here.
    for (std::size_t index = 0; index < bridge.lines().size(); ++index)
        EXPECT_EQ(bridge.snapshot(index).size(), 11u) << bridge.lines()[index];
}

} // namespace
} // namespace korvel::media::test
