/*
 * Plays two generated tones in a real mpv and checks the bridge from both ends. Commands go in
 * through the bridge's standard input; MpvObserver asks mpv over its own connection whether they
 * took effect, and the bridge's newest line must then show the same. Checking mpv first separates
 * a command that never arrived from a change the bridge did not report. The bridge starts before
 * mpv, so it also has to notice a player that appears later.
 */
#include "tests/MediaBridge/Bus/BusTestRig.h"

#include "MediaBridge/BusMessage.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <systemd/sd-bus.h>

#include <cstdlib>

namespace korvel::media::test {
namespace {

// The part after the MPRIS prefix, "mpv", is what the bridge reports as bundleIdentifier.
constexpr const char* kMpv = "org.mpris.MediaPlayer2.mpv";

// Reads mpv's own MPRIS properties, to see each command's effect at the player.
class MpvObserver {
public:
    explicit MpvObserver(const std::string& address)
    {
        sd_bus_new(&m_bus);
        sd_bus_set_address(m_bus, address.c_str());
        // Has to be set before the start: it makes sd-bus say Hello to the daemon, which must
        // happen before other calls are accepted.
        sd_bus_set_bus_client(m_bus, 1);
        sd_bus_start(m_bus);
    }
    ~MpvObserver() { sd_bus_flush_close_unref(m_bus); }

    // Blocks until mpv answers or the call fails. A failure, such as mpv not being on the bus yet,
    // gives nullopt, so callers can simply poll again.
    std::optional<BusValue> property(const char* name) const
    {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        std::optional<BusValue> result;
        if (sd_bus_call_method(m_bus, kMpv, kObjectPath, "org.freedesktop.DBus.Properties", "Get", &error, &reply, "ss",
                               kPlayerInterface, name)
            >= 0) {
            BusValue value;
            if (readBusVariant(reply, value))
                result = std::move(value);
        }
        // Both releases also run after a failed call: the reply is then still null, which unref
        // accepts, and the error may own strings.
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        return result;
    }
    std::string status() const { return property("PlaybackStatus") ? busString(*property("PlaybackStatus")).value_or("") : ""; }
    double positionSeconds() const
    {
        const auto position = property("Position");
        // Microseconds become seconds. Without a usable value the result is -1, which no wait for
        // a position of 30 or more accepts.
        return position ? busNumber(*position).value_or(-1) / 1e6 : -1;
    }
    std::string title() const
    {
        const auto metadata = property("Metadata");
        if (!metadata)
            return {};
        // Metadata of another type gives a null pointer here, and the shared pointer inside may be
        // empty too, so both are checked before the lookup.
        const auto* dict = std::get_if<std::shared_ptr<const BusDict>>(&metadata->value);
        const BusValue* title = dict && *dict ? busFind(**dict, "xesam:title") : nullptr;
        return title ? busString(*title).value_or("") : "";
    }

private:
    sd_bus* m_bus = nullptr;
};

TEST(BridgeWithMpv, ShowsWhatMpvPlaysAndDrivesIt)
{
    QTemporaryDir folder;
    const std::string first = folder.path().toStdString() + "/first.ogg";
    const std::string second = folder.path().toStdString() + "/second.ogg";
    makeTone(first, 440, "Korvel Tone A");
    makeTone(second, 660, "Korvel Tone B");

    // Declared before mpv and the observer, so the bus is destroyed after both of them.
    BusTestRig rig;
    ChildProcess& bridge = rig.startBridge();
    EXPECT_EQ(rig.waitForLine(0)["title"], "") << "nothing plays yet";

    // The bridge learns of the player from the bus when it appears.
    ChildProcess mpv({"mpv", "--no-config", "--script=/usr/lib/mpv-mpris/mpris.so", "--ao=null", "--vo=null", "--no-video",
                      "--no-terminal", first, second},
                     {{"DBUS_SESSION_BUS_ADDRESS", rig.bus().address()}});
    MpvObserver observer(rig.bus().address());
    // Needs at least one line, since the index would wrap around on an empty list; lineShows
    // checks that first.
    const auto lastLine = [&] { return bridge.snapshot(bridge.lines().size() - 1); };
    // Tests the newest line because mpv may signal several changes for one command, which makes
    // line numbers unpredictable.
    const auto lineShows = [&](const std::function<bool(const nlohmann::json&)>& holds) {
        return rig.waitFor([&] { return !bridge.lines().empty() && holds(lastLine()); }, 15000);
    };

    ASSERT_TRUE(lineShows([](const nlohmann::json& line) { return line["title"] == "Korvel Tone A" && line["playing"] == true; }))
        << bridge.lines().back();
    const auto playing = lastLine();
    EXPECT_EQ(playing["artist"], "Korvel Tests");
    EXPECT_EQ(playing["bundleIdentifier"], "mpv");
    EXPECT_EQ(playing["playbackRate"], 1.0);
    EXPECT_NEAR(playing["duration"].get<double>(), 120, 0.5);
    EXPECT_GE(playing["elapsedTime"].get<double>(), 0);

    bridge.send(R"({"command":"toggle"})");
    ASSERT_TRUE(rig.waitFor([&] { return observer.status() == "Paused"; }));
    ASSERT_TRUE(lineShows([](const nlohmann::json& line) { return line["playing"] == false; }));

    // The position is absolute, in seconds, and "playing" resumes the player paused above. The
    // line may be up to 10 s past it, as playback goes on.
    bridge.send(R"({"command":"seek","position":30,"playing":true})");
    ASSERT_TRUE(rig.waitFor([&] { return observer.status() == "Playing" && observer.positionSeconds() >= 30; }));
    ASSERT_TRUE(lineShows([](const nlohmann::json& line) {
        return line["playing"] == true && line["elapsedTime"].get<double>() >= 30 && line["elapsedTime"].get<double>() < 40;
    }));

    bridge.send(R"({"command":"next"})");
    ASSERT_TRUE(rig.waitFor([&] { return observer.title() == "Korvel Tone B"; }));
    ASSERT_TRUE(lineShows([](const nlohmann::json& line) { return line["title"] == "Korvel Tone B"; }));

    // Goes back from the second tone, so the first title showing again is a new change and not
    // leftover state.
    bridge.send(R"({"command":"previous"})");
    ASSERT_TRUE(rig.waitFor([&] { return observer.title() == "Korvel Tone A"; }));
    ASSERT_TRUE(lineShows([](const nlohmann::json& line) { return line["title"] == "Korvel Tone A"; }));
}

} // namespace
} // namespace korvel::media::test
