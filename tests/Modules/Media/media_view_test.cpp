/*
 * Loads the media module's QML over a real store and checks what it shows and sends. Snapshots go
 * from the fake connection through the store to the view; mouse input goes back through the view
 * and store to the fake's list of sent commands. Items are looked up by object name, so the names
 * used here must match those in the QML. The last test loads the spectrum view alone, with no
 * store or window.
 */
#include "Modules/Media/MediaSpectrumCaptureError.h"
#include "Modules/Media/MediaSpectrumStore.h"
#include "TestDoubles/FakeMediaConnection.h"
#include "Modules/Media/SystemMediaStore.h"
#include "Rendering/Presentation/ReducedMotion.h"
#include "tests/Modules/Media/MediaTestTracks.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace korvel {
namespace {

// A capture that refuses to start, as one without access to the sound server does.
class RefusedCapture final : public test::StoppingCapture {
public:
    // Reports the failure before it returns, as an exception pointer; the spectrum store turns it
    // into the error message that the retry test waits for.
    void start(StartCompletion completion) override
    {
        completion(std::make_exception_ptr(MediaSpectrumCaptureFailure(MediaSpectrumCaptureError::unsupportedFormat)));
    }
};

// The module view over a real store fed by a fake helper, in a shown window on the offscreen
// platform.
class MediaView : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&m_engine);
        component.setData("import Korvel.Modules.Media\nMediaModuleView {}", QUrl());
        // Creation is split in two so that the store and parent are set before completeCreate()
        // runs the component's completion handlers. The cast gives null if loading failed or the
        // root is no item, and the assertion then keeps the test body from running.
        m_view.reset(qobject_cast<QQuickItem*>(component.beginCreate(m_engine.rootContext())));
        ASSERT_TRUE(m_view) << component.errorString().toStdString();
        m_view->setProperty("store", QVariant::fromValue<QObject*>(&store));
        m_view->setParentItem(m_window.contentItem());
        component.completeCreate();
        m_window.resize(360, 560);
        m_view->setSize(m_window.size());
        m_window.show();
        // Mouse events and visibility checks need a window that is really on show, not just one
        // asked to show.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // Stands at 30 s of 200 s, hence the labels 0:30 and 3:20 in the tests.
    MediaSnapshot track(const QString& title, const QString& artist = "Artist", const QString& source = "Spotify") const
    {
        return test::playingTrack(title, artist, source, clock.now().unixSeconds());
    }
    void apply(const MediaSnapshot& s) { connection->snapshot(s); }

    // Returns null for an unknown name, and text() and shown() use the result unchecked, so a name
    // changed in the QML has to be changed here too.
    QQuickItem* find(const char* name) const { return m_view->findChild<QQuickItem*>(QLatin1String(name)); }
    // A transport button of the now-playing or the waiting content.
    QQuickItem* button(const char* content, const char* name) const
    {
        // Both contents hold buttons of the same names, so a search from the view's root could
        // return the hidden one.
        return find(content)->findChild<QQuickItem*>(QLatin1String(name));
    }
    QString text(const char* name) const { return find(name)->property("text").toString(); }
    bool shown(const char* name) const { return find(name)->isVisible(); }
    QPoint at(QQuickItem* item, double fraction) const
    {
        // Gives a point at mid-height, `fraction` of the way along the item. Rounding to whole
        // pixels means that a drag lands near the fraction, not exactly on it.
        return item->mapToScene(QPointF(item->width() * fraction, item->height() / 2)).toPoint();
    }

    ManualClock clock{ReferenceDate::fromUnixSeconds(1'700'000'000)};
    ManualScheduler scheduler{clock};
    FakeMediaConnection* connection = new FakeMediaConnection;
    SystemMediaStore store{std::unique_ptr<MediaHelperConnection>(connection),
                           std::make_unique<MediaSpectrumStore>([] { return std::make_unique<RefusedCapture>(); }),
                           clock, scheduler};
    QQmlEngine m_engine;
    QQuickWindow m_window;
    // Declared last so that it is destroyed first, while the window, the engine and the store it
    // is bound to still exist.
    std::unique_ptr<QQuickItem> m_view;
};

TEST_F(MediaView, SwitchesBetweenWaitingAndNowPlayingWithTheStore)
{
    EXPECT_TRUE(shown("waiting"));
    EXPECT_FALSE(shown("nowPlaying"));
    EXPECT_EQ(text("headline"), "Ready when you are.");
    EXPECT_EQ(text("statusMessage"), SystemMediaStore::waitingMessage());
    // With nothing playing there is nothing to control, so the transport row is hidden.
    EXPECT_FALSE(button("waiting", "playPauseButton")->isVisible());

    apply(track("Song", "Artist", "Spotify"));
    EXPECT_TRUE(shown("nowPlaying"));
    EXPECT_FALSE(shown("waiting"));
    EXPECT_EQ(text("sourceLabel"), "SPOTIFY");
    EXPECT_EQ(text("title"), "Song");
    EXPECT_TRUE(shown("artist"));
    EXPECT_EQ(text("elapsedLabel"), "0:30");
    EXPECT_EQ(text("durationLabel"), "3:20");

    // No artist line for an empty artist; the generic label for an empty source.
    apply(track("Other", "", ""));
    EXPECT_FALSE(shown("artist"));
    EXPECT_EQ(text("sourceLabel"), "NOW PLAYING");

    // Playing without a title: waiting, with the transport row.
    apply(track(""));
    EXPECT_TRUE(shown("waiting"));
    EXPECT_EQ(text("headline"), "Playing, out of view.");
    EXPECT_TRUE(button("waiting", "playPauseButton")->isVisible());
}

TEST_F(MediaView, AScrubSeeksOnceWithThePlayingStateOfTheDragsStart)
{
    apply(track("Song"));
    QQuickItem* slider = find("scrubber");
    ASSERT_TRUE(slider->isEnabled());
    ASSERT_NEAR(slider->property("value").toDouble(), 0.15, 1e-9);

    QTest::mousePress(&m_window, Qt::LeftButton, {}, at(slider, 0.15));
    for (double f = 0.2; f <= 0.5; f += 0.05)
        QTest::mouseMove(&m_window, at(slider, f));
    // Adding 0.05 repeatedly isn't exact, so the loop may stop short of 0.5; this move settles
    // where the drag ends.
    QTest::mouseMove(&m_window, at(slider, 0.5));
    // The store reports a pause meanwhile; the clock and progress go on.
    MediaSnapshot paused = track("Song");
    paused.playing = false;
    paused.elapsedTime = 35;
    apply(paused);
    // The slider's own value is the basis for the checks below, since the drag needn't land on
    // exactly 0.5.
    const double fraction = slider->property("value").toDouble();
    EXPECT_GT(fraction, 0.4);
    // At a fraction of 0.5 this is 100 - 60 = 40, so 1:40. The fixed minute holds for fractions
    // from 0.3 to just under 0.6. The 35 s of the paused snapshot must not show.
    EXPECT_EQ(text("elapsedLabel"), QString("1:%1").arg(int(200 * fraction) - 60, 2, 10, QLatin1Char('0')));
    // Moving the slider only previews the position; the seek waits for the release.
    EXPECT_TRUE(connection->sent.empty());

    QTest::mouseRelease(&m_window, Qt::LeftButton, {}, at(slider, 0.5));
    ASSERT_EQ(connection->sent.size(), 1u);
    EXPECT_EQ(connection->sent[0].command, "seek");
    EXPECT_NEAR(*connection->sent[0].position, 200 * fraction, 1e-9);
    // Still true although the store has been paused since: the state is the one from when the drag
    // began.
    EXPECT_EQ(connection->sent[0].playing, true);
    // Idle again: the slider follows the store.
    EXPECT_NEAR(slider->property("value").toDouble(), store.progress(), 1e-9);
}

// A fraction can't be turned into a position without a duration, so only the slider is disabled.
// The elapsed time still shows, and the buttons work because their commands carry no position.
TEST_F(MediaView, AnUnknownDurationDisablesTheScrubberAndTheButtonsSendCommands)
{
    MediaSnapshot live = track("Radio");
    live.duration = 0;
    apply(live);
    EXPECT_FALSE(find("scrubber")->isEnabled());
    EXPECT_EQ(text("durationLabel"), "0:00");
    EXPECT_EQ(text("elapsedLabel"), "0:30");

    for (const char* name : {"previousButton", "playPauseButton", "nextButton"}) {
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, at(button("nowPlaying", name), 0.5));
    }
    EXPECT_EQ(connection->sent, (std::vector<SentMediaCommand>{{"previous", std::nullopt, std::nullopt},
                                                         {"toggle", std::nullopt, std::nullopt},
                                                         {"next", std::nullopt, std::nullopt}}));
}

TEST_F(MediaView, ASpectrumErrorOffersARetryOnlyWhilePlaying)
{
    // Waits for the message, since the refusal needn't have reached the store when start()
    // returns.
    const auto refused = [&] { return test::pumpUntil([&] { return !store.spectrum()->errorMessage().isEmpty(); }); };
    store.setSpectrumVisible(true);
    MediaSnapshot paused = track("Song");
    paused.playing = false;
    apply(paused);
    EXPECT_FALSE(shown("spectrumStatus"));
    // Being visible isn't enough to start the spectrum while paused, so the test starts it
    // directly to get an error in that state.
    store.spectrum()->start();
    ASSERT_TRUE(refused());
    EXPECT_TRUE(shown("spectrumStatus"));
    EXPECT_FALSE(find("retryButton")->isEnabled());
    // Playing in view starts the spectrum again, which is refused again.
    apply(track("Song"));
    ASSERT_TRUE(refused());
    EXPECT_TRUE(shown("spectrumStatus"));
    EXPECT_TRUE(find("retryButton")->isEnabled());
}

// The view has no window, so no frame is ever drawn; isRendering has to follow from its properties
// alone.
TEST(MediaSpectrumViewLoad, LoadsWithoutAGraphicsDevice)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import Korvel.Rendering.Media\nMediaSpectrumView { bands: [0.5]; isActive: true }", QUrl());
    std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    EXPECT_TRUE(view->property("isRendering").toBool());
}

} // namespace
} // namespace korvel
