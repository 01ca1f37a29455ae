/*
 * Drives the application's media store against a real mpv on a private bus, through the real Perl
 * launcher and bridge library. State travels from mpv over the bus to the helper and into the
 * store; commands go the other way. The bus address must be in the environment before the
 * connection is made, because the helper inherits it. The test then follows one track through
 * pause, seek and skip, pumping events until the store shows each effect.
 */
#include "tests/MediaBridge/Bus/BusTestRig.h"

#include "Modules/Media/MediaSpectrumStore.h"
#include "Modules/Media/SystemMediaConnection.h"
#include "Modules/Media/SystemMediaStore.h"
#include "tests/support/NoSpectrumCapture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace korvel::media::test {
namespace {

// Points this process, and so the helper it launches, at a test bus.
class SessionBusVariable {
public:
    // The old address is saved before the body overwrites it, and the destructor puts it back for
    // later tests in this process.
    explicit SessionBusVariable(const std::string& address) : m_saved(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray::fromStdString(address));
    }
    ~SessionBusVariable() { qputenv("DBUS_SESSION_BUS_ADDRESS", m_saved); }

private:
    QByteArray m_saved;
};

TEST(MediaStoreWithMpv, ShowsTheTrackAndItsCommandsAct)
{
    QTemporaryDir folder;
    const std::string first = folder.path().toStdString() + "/first.ogg";
    const std::string second = folder.path().toStdString() + "/second.ogg";
    makeTone(first, 440, "Korvel Tone A");
    makeTone(second, 660, "Korvel Tone B");

    PrivateBus bus;
    SessionBusVariable variable(bus.address());
    ChildProcess mpv({"mpv", "--no-config", "--script=/usr/lib/mpv-mpris/mpris.so", "--ao=null", "--vo=null", "--no-video",
                      "--no-terminal", first, second},
                     {{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});

    // The real launcher and library of the build tree, as the application runs them.
    auto connection = std::make_unique<SystemMediaConnection>(
        MediaHelperLaunch{"/usr/bin/perl", KORVEL_MEDIA_LAUNCHER, KORVEL_MEDIA_LIBRARY}, QtScheduler::shared());
    SystemMediaStore store(std::move(connection),
                           std::make_unique<MediaSpectrumStore>([] { return std::make_unique<korvel::test::NoSpectrumCapture>(); }),
                           SystemClock::shared(), QtScheduler::shared());

    ASSERT_TRUE(korvel::test::pumpUntil([&] { return store.trackTitle() == "Korvel Tone A" && store.isPlaying(); }, 30000))
        << store.trackTitle().toStdString() << " " << store.statusMessage().toStdString();
    EXPECT_EQ(store.trackArtist(), "Korvel Tests");
    EXPECT_EQ(store.sourceName(), "mpv");
    EXPECT_NEAR(store.trackDuration(), 120, 0.5);
    EXPECT_EQ(store.statusMessage(), "");

    store.send("toggle");
    // Waiting for the pause first makes the later wait for isPlaying proof that the seek resumed
    // playback.
    ASSERT_TRUE(korvel::test::pumpUntil([&] { return !store.isPlaying(); }, 30000));

    // The position is a fraction of the track: 0.25 of 120 s is 30 s.
    store.seek(0.25, true);
    // Checked before any events are pumped, so the store has to show the target at once, without
    // waiting for mpv.
    EXPECT_DOUBLE_EQ(store.elapsedTime(), 30);
    ASSERT_TRUE(korvel::test::pumpUntil([&] { return store.isPlaying(); }, 30000));
    EXPECT_GE(store.elapsedTime(), 30);
    // Playback goes on while the test waits, so up to 10 s past the target is accepted.
    EXPECT_LT(store.elapsedTime(), 40);

    store.send("next");
    ASSERT_TRUE(korvel::test::pumpUntil([&] { return store.trackTitle() == "Korvel Tone B"; }, 30000));
}

} // namespace
} // namespace korvel::media::test
