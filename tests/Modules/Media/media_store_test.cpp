/*
 * Drives SystemMediaStore through a fake helper connection, with a clock and scheduler moved by
 * hand, so that positions, timers and sent commands can be checked exactly. A test pushes a
 * snapshot or failure into the fake's callbacks, then reads the store's properties or the fake's
 * list of sent commands. Artwork is the exception: it is decoded on a worker thread, so those
 * tests pump events until the answer lands. The Base64 test at the end needs no fixture and calls
 * the decoder directly.
 */
#include "Modules/Media/MediaSpectrumStore.h"
#include "Modules/Media/SystemMediaConnection.h"
#include "TestDoubles/FakeMediaConnection.h"
#include "Modules/Media/SystemMediaStore.h"
#include "tests/Modules/Media/MediaTestTracks.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ThreadStates.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSignalSpy>

#include <cmath>
#include <limits>

using namespace korvel;
using namespace korvel::test;

namespace {

// Never calls its completion, so a started spectrum neither succeeds nor fails. The tests can then
// read hasCapture() as whether the store wants a capture at all.
class CountingCapture final : public test::StoppingCapture {
public:
    void start(StartCompletion) override {}
};

// Makes a one-colour cover in the form a snapshot carries it, PNG bytes as Base64 text. A single
// colour leaves no doubt about which colour the palette must be derived from.
QString pngBase64(QColor color, QSize size = {8, 8})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

class MediaStoreTest : public ::testing::Test {
protected:
    // Must not be 0 or near it: a snapshot timestamp of 0 means that there is none.
    static constexpr double kStart = 1'700'000'000;
    ManualClock clock{ReferenceDate::fromUnixSeconds(kStart)};
    ManualScheduler scheduler{clock};
    // The store takes ownership of the fake; this pointer is kept to drive and inspect it. It has
    // to stay above `store`, as do the clock and scheduler, since members are initialised in the
    // order of declaration.
    FakeMediaConnection* connection = new FakeMediaConnection;
    SystemMediaStore store{std::unique_ptr<MediaHelperConnection>(connection),
                           std::make_unique<MediaSpectrumStore>([] { return std::make_unique<CountingCapture>(); }),
                           clock, scheduler};

    // Stamped with the manual clock's present time, so nothing is extrapolated until the clock
    // moves. The tests below count on its 30 s elapsed out of 200 s.
    MediaSnapshot track(const QString& title = "Song") const
    {
        MediaSnapshot s = test::playingTrack(title, "Artist", "mpv", clock.now().unixSeconds());
        s.album = "Album";
        s.bundleIdentifier = "org.mpris.MediaPlayer2.mpv";
        return s;
    }
    void apply(const MediaSnapshot& s) { connection->snapshot(s); }
    // Waits for the artwork worker to answer with `artwork` present or not.
    bool settle(bool artwork)
    {
        // Ends as soon as the state matches, so it can't tell a new cover from the one it
        // replaces; for that, wait on artworkRevision(). The calls delivered afterwards let
        // anything still queued take effect before the caller checks.
        const bool answered = pumpUntil([&] { return store.hasArtwork() == artwork; });
        deliverPostedCalls();
        return answered;
    }

    // The helper starts a moment after the store.
    void SetUp() override { scheduler.advance(seconds(SystemMediaStore::kHelperStartDelaySeconds)); }
};

TEST_F(MediaStoreTest, StartsTheHelperAndWaits)
{
    EXPECT_EQ(connection->starts, 1);
    EXPECT_EQ(store.statusMessage(), "Play something and it will appear here.");
    EXPECT_EQ(store.palette(), MediaArtworkPalette::neutral);
    EXPECT_EQ(scheduler.pendingCount(), 0) << "no progress timer while nothing plays";

    // SetUp has already moved the fixture's store past the delay, so only a fresh store can show
    // the state before it.
    auto* later = new FakeMediaConnection;
    SystemMediaStore second{std::unique_ptr<MediaHelperConnection>(later),
                            std::make_unique<MediaSpectrumStore>([] { return std::make_unique<CountingCapture>(); }),
                            clock, scheduler};
    EXPECT_EQ(later->starts, 0) << "not while Korvel starts";
    scheduler.advance(seconds(SystemMediaStore::kHelperStartDelaySeconds));
    EXPECT_EQ(later->starts, 1);
}

// While playing, the position is elapsed + age × rate, held between 0 and the duration. At rate 2
// a snapshot 2 s old gives 30 + 2 × 2 = 34, and a progress of 34 / 200 = 0.17.
TEST_F(MediaStoreTest, ExtrapolatesTheSnapshotsPosition)
{
    const double huge = 1e300, inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        double elapsed, duration, rate;
        bool playing;
        double age; // seconds before now; nullopt-like NaN for a zero timestamp
        double expectedElapsed, expectedProgress;
    };
    // Past the end, 199 + 5 = 204 is cut to 200. A timestamp in the future counts as no age rather
    // than moving the position back to -20. An infinite position reads as 0. In the case without a
    // duration, 1e300 × 1e9 overflows a double, so the result is held at the largest finite value.
    const Case cases[] = {
        {"playing, 2 s old", 30, 200, 1, true, 2, 32, 0.16},
        {"paused", 30, 200, 1, false, 2, 30, 0.15},
        {"rate 2", 30, 200, 2, true, 2, 34, 0.17},
        {"no timestamp", 30, 200, 1, true, NAN, 30, 0.15},
        {"timestamp in the future", 30, 200, 1, true, -50, 30, 0.15},
        {"past the end", 199, 200, 1, true, 5, 200, 1},
        {"live stream", 30, 0, 1, true, 2, 32, 0},
        {"negative position", -4, 200, 1, false, 0, 0, 0},
        {"infinite position", inf, 200, 1, false, 0, 0, 0},
        {"huge duration and rate", 30, huge, huge, true, 2, huge, 1},
        {"huge rate, no duration", 30, 0, huge, true, 1e9, std::numeric_limits<double>::max(), 0},
        {"huge position", huge, 100, 1, false, 0, 100, 1},
    };
    for (const Case& c : cases) {
        MediaSnapshot s = track(c.name);
        s.elapsedTime = c.elapsed;
        s.duration = c.duration;
        s.playbackRate = c.rate;
        s.playing = c.playing;
        // The subtraction puts an age of -50 at 50 s after now.
        s.timestampEpoch = std::isnan(c.age) ? 0 : clock.now().unixSeconds() - c.age;
        apply(s);
        EXPECT_DOUBLE_EQ(store.elapsedTime(), c.expectedElapsed) << c.name;
        EXPECT_NEAR(store.progress(), c.expectedProgress, 1e-9) << c.name;
        // The timer keeps both finite and in range.
        scheduler.advance(seconds(0.5));
        EXPECT_TRUE(std::isfinite(store.elapsedTime())) << c.name;
        EXPECT_GE(store.progress(), 0) << c.name;
        EXPECT_LE(store.progress(), 1) << c.name;
        // A duration of 0 means unknown, so there is no upper limit to check: the live stream
        // rightly stands at 32.
        if (c.duration > 0) {
            EXPECT_LE(store.elapsedTime(), c.duration) << c.name;
        }
    }
}

TEST_F(MediaStoreTest, AdvancesOnlyWhilePlayingAKnownDuration)
{
    apply(track());
    EXPECT_EQ(scheduler.pendingCount(), 1);
    scheduler.advance(seconds(1.5));
    EXPECT_DOUBLE_EQ(store.elapsedTime(), 31.5);
    EXPECT_DOUBLE_EQ(store.progress(), 31.5 / 200);

    MediaSnapshot paused = track();
    paused.playing = false;
    paused.elapsedTime = 40;
    apply(paused);
    EXPECT_EQ(scheduler.pendingCount(), 0) << "a paused track wakes nothing";
    scheduler.advance(seconds(10));
    EXPECT_DOUBLE_EQ(store.elapsedTime(), 40);

    // The paused time is not counted once playback resumes.
    MediaSnapshot resumed = paused;
    resumed.playing = true;
    // Without a timestamp the store counts from the snapshot's arrival: 40 + 1 = 41. With the
    // paused snapshot's own stamp the 10 s of pause would count too, giving 51.
    resumed.timestampEpoch = 0;
    apply(resumed);
    scheduler.advance(seconds(1));
    EXPECT_DOUBLE_EQ(store.elapsedTime(), 41);

    MediaSnapshot live = track();
    live.duration = 0;
    apply(live);
    // With no duration there is no timer, so the position stays where the snapshot put it, however
    // long the stream plays.
    scheduler.advance(seconds(5));
    EXPECT_DOUBLE_EQ(store.elapsedTime(), 30);
    EXPECT_EQ(store.progress(), 0);
}

TEST_F(MediaStoreTest, SeeksWithinTheDuration)
{
    struct Case {
        double fraction;
        bool playing;
        double position;
    };
    apply(track());
    for (const Case& c : {Case{1.5, false, 200}, Case{-0.2, true, 0}, Case{0.25, true, 50}, Case{NAN, true, 0}}) {
        connection->sent.clear();
        store.seek(c.fraction, c.playing);
        ASSERT_EQ(connection->sent.size(), 1u) << c.fraction;
        EXPECT_EQ(connection->sent[0], (SentMediaCommand{"seek", c.position, c.playing})) << c.fraction;
        EXPECT_DOUBLE_EQ(store.elapsedTime(), c.position);
        EXPECT_DOUBLE_EQ(store.progress(), c.position / 200);
    }
    EXPECT_TRUE(store.isPlaying()); // the next snapshot brings the real state

    MediaSnapshot live = track();
    live.duration = 0;
    apply(live);
    connection->sent.clear();
    store.seek(0.5, true);
    // A fraction of an unknown duration gives no position, so nothing is sent.
    EXPECT_TRUE(connection->sent.empty());
}

TEST_F(MediaStoreTest, DecodesArtworkOnlyWhenTheTrackOrItsTextChanges)
{
    MediaSnapshot s = track();
    s.artwork = pngBase64(Qt::red);
    apply(s);
    ASSERT_TRUE(settle(true));
    const int revision = store.artworkRevision();
    // The palette doesn't take over the cover's colour as it is: full red comes back as 0.88.
    EXPECT_NEAR(store.palette()[0].red, 0.88, 1e-6);
    EXPECT_EQ(store.palette()[0].green, 0);

    // Title, artist and artwork text stay the same here, so the cover already decoded remains
    // valid.
    s.album = "Another album";
    s.sourceName = "Another name";
    apply(s);
    // Any later decode makes a stray one stale, so no later event can show that none was asked
    // for; a decode asked for wakes the artwork's worker, which posts its answer before it sleeps.
    ASSERT_TRUE(pumpUntil(otherThreadsAsleep));
    deliverPostedCalls();
    EXPECT_EQ(store.artworkRevision(), revision) << "not a track change";

    s.artwork = pngBase64(Qt::blue);
    apply(s);
    // hasArtwork() stays true from the red cover, so only the revision shows that the blue one has
    // landed.
    ASSERT_TRUE(pumpUntil([&] { return store.artworkRevision() > revision; }));
    EXPECT_NEAR(store.palette()[0].blue, 0.88, 1e-6);

    struct Case {
        const char* name;
        QString artwork;
    };
    // Each case must end without artwork, whether the text or the image is at fault: `QUJDRA` has
    // six characters, not a multiple of four, while the last is sound Base64 whose bytes are no
    // image.
    for (const Case& c : {Case{"empty", ""}, Case{"not Base64", "not base64!"}, Case{"white space", "iVBO RwAA"},
                          Case{"no padding", "QUJD" "RA"}, Case{"not an image", QString::fromLatin1(QByteArray("hello").toBase64())}}) {
        // Without a cover to lose, settle(false) would hold from the start and prove nothing.
        s.artwork = pngBase64(Qt::blue); // back to the blue cover
        apply(s);
        ASSERT_TRUE(settle(true)) << c.name;
        s.artwork = c.artwork;
        apply(s);
        EXPECT_TRUE(settle(false)) << c.name;
        EXPECT_EQ(store.palette(), MediaArtworkPalette::neutral) << c.name;
    }
}

TEST_F(MediaStoreTest, AppliesOnlyTheNewestArtworksPalette)
{
    QSignalSpy paletteChanges(&store, &MediaStore::spectrumPaletteChanged);
    MediaSnapshot s = track();
    // No events run between these snapshots, so an answer to an earlier cover is delivered only
    // after a newer one has been set.
    for (QColor color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        s.artwork = pngBase64(color, {400, 400});
        apply(s);
    }
    // The newest decode runs last on the worker: the stale ones have been handed back before it.
    ASSERT_TRUE(settle(true));
    EXPECT_EQ(paletteChanges.count(), 1);
    EXPECT_NEAR(store.palette()[0].blue, 0.88, 1e-6);

    // A decode still running when the track loses its artwork never lands: the next cover's
    // decode, after it on the same worker, is the only one that does.
    s.artwork = pngBase64(Qt::red, {400, 400});
    apply(s);
    s.artwork.clear();
    apply(s);
    EXPECT_FALSE(store.hasArtwork());
    EXPECT_EQ(store.palette(), MediaArtworkPalette::neutral);
    // Losing the cover has itself set the palette back to neutral; that change must not be counted
    // with the next one.
    paletteChanges.clear();
    s.artwork = pngBase64(Qt::green);
    apply(s);
    ASSERT_TRUE(settle(true));
    EXPECT_EQ(paletteChanges.count(), 1);
    EXPECT_NEAR(store.palette()[0].green, 0.88, 1e-6);
}

TEST_F(MediaStoreTest, ClearsTheTrackOnAFailureAndRecoversWithTheNextSnapshot)
{
    apply(track());
    EXPECT_EQ(store.statusMessage(), "");
    connection->failure(SystemMediaConnection::reconnectingMessage());
    EXPECT_EQ(store.trackTitle(), "");
    EXPECT_FALSE(store.isPlaying());
    EXPECT_EQ(store.elapsedTime(), 0);
    EXPECT_EQ(store.statusMessage(), "Reconnecting to system media…");

    // A snapshot without a title counts as nothing to show even though it is playing, but it still
    // replaces the failure's message.
    apply(track(""));
    EXPECT_EQ(store.statusMessage(), "Play something and it will appear here.");
    apply(track("Back"));
    EXPECT_EQ(store.statusMessage(), "");
}

// A capture exists only while the spectrum is visible and a track plays. The steps change one
// condition at a time, so that each can be seen to start and to stop it.
TEST_F(MediaStoreTest, RunsTheSpectrumWhileVisibleAndPlaying)
{
    MediaSpectrumStore& spectrum = *store.spectrum();
    MediaSnapshot paused = track();
    paused.playing = false;
    apply(paused);
    store.setSpectrumVisible(true);
    EXPECT_FALSE(spectrum.hasCapture()) << "visible while paused";
    apply(track());
    EXPECT_TRUE(spectrum.hasCapture()) << "playback starts";
    apply(track()); // no change of state: left alone
    EXPECT_TRUE(spectrum.hasCapture());
    apply(paused);
    EXPECT_FALSE(spectrum.hasCapture()) << "paused";
    apply(track());
    store.setSpectrumVisible(false);
    EXPECT_FALSE(spectrum.hasCapture()) << "hidden";
    apply(track("Another"));
    EXPECT_FALSE(spectrum.hasCapture()) << "a new track while hidden";
    store.setSpectrumVisible(true);
    EXPECT_TRUE(spectrum.hasCapture()) << "shown while playing";
}

// The position and playing state belong to a seek; other commands leave both unset, which differs
// from sending 0 or false.
TEST_F(MediaStoreTest, SendsTransportCommandsAlone)
{
    store.send("next");
    EXPECT_EQ(connection->sent, (std::vector<SentMediaCommand>{{"next", std::nullopt, std::nullopt}}));
}

// An empty optional means refused, while an empty byte array is the valid result of empty text.
// Refused are a length that is no multiple of four (`QUJ`), white space, padding before the end
// (`QU=D`), more than two padding signs (`Q===`) and characters outside the standard alphabet,
// such as the `-` of the URL variant.
TEST(StrictBase64, RefusesWhatQtWouldSkip)
{
    struct Case {
        QString text;
        std::optional<QByteArray> bytes;
    };
    const Case cases[] = {
        {"", QByteArray()},        {"QUJD", QByteArray("ABC")}, {"QUI=", QByteArray("AB")},
        {"QQ==", QByteArray("A")}, {"QUJ", std::nullopt},       {"QU JD", std::nullopt},
        {"QUJD\n", std::nullopt},  {"QU=D", std::nullopt},      {"Q===", std::nullopt},
        {"QU-D", std::nullopt},    {"QUJDé===", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemMediaStore::decodeBase64(c.text), c.bytes) << c.text.toStdString();
}

} // namespace
