/*
 * Shows the accessibility panel in a window and checks its Qt Quick scene from outside, through
 * object names and properties. The fixture owns the state object and the panel built on it; a test
 * changes the state, or sends clicks and keys, and then reads the scene or what the panel's
 * callbacks recorded. Many checks follow a state change with no event processing in between, so
 * the scene has to react synchronously. Events are pumped for the window's exposure, the fade of
 * the instructions and the frame count.
 */
#include "Permissions/AccessibilityAppDragItem.h"
#include "Permissions/KorvelAccessibilityPanel.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QQuickItem>
#include <QTest>

namespace korvel {
namespace {

struct HelperView : ::testing::Test {
    // Declared before the panel, which is built on it, so it is destroyed after the panel. The
    // same goes for the counters the callbacks write to.
    KorvelAccessibilityState state;
    int opens = 0;
    int dismissals = 0;
    std::vector<QString> reveals; // what the helper was asked to show in the file manager
    std::unique_ptr<KorvelAccessibilityPanel> panel;

    void SetUp() override
    {
        KorvelAccessibilityHelper::App app{QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/korvel.desktop")),
                                           QStringLiteral("Korvel"), {}};
        KorvelAccessibilityHelper::Actions actions{
            .openSettings = [this] { ++opens; },
            .dismiss = [this] { ++dismissals; },
            .showInFileManager = [this](const QString& path) { reveals.push_back(path); },
        };
        panel = std::make_unique<KorvelAccessibilityPanel>(state, app, std::move(actions), true);
        // A fatal failure in SetUp() keeps gtest from running the test body, so the tests use
        // rootObject() without checking the load again.
        ASSERT_TRUE(panel->loadError().isEmpty()) << panel->loadError().toStdString();
        panel->setFrame(QRectF(40, 40, 380, 460));
        panel->orderFront();
        ASSERT_TRUE(test::pumpUntil([&] { return panel->isExposed(); }));
    }
    // Searches the whole object tree under the root; null when no object of type T has that object
    // name.
    template <typename T = QQuickItem>
    T* find(const char* name)
    {
        return panel->rootObject()->findChild<T*>(QString::fromLatin1(name));
    }
};

TEST_F(HelperView, GrantSwapsTheInstructionsForTheSuccessStateAndPausesTheHint)
{
    auto* hint = panel->rootObject()->property("hint").value<QQuickItem*>();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->property("animating").toBool()) << "still hidden";
    state.setVisible(true);
    EXPECT_TRUE(hint->property("animating").toBool());
    EXPECT_TRUE(find("instructions")->isEnabled());

    state.setGranted(true);
    EXPECT_FALSE(find("instructions")->isEnabled());
    EXPECT_FALSE(hint->property("animating").toBool());
    // isEnabled() has to change at once, but the opacity may take a while to reach zero, so events
    // are pumped until it does.
    ASSERT_TRUE(test::pumpUntil([&] { return find("instructions")->opacity() == 0; }));
    ASSERT_NE(find("success"), nullptr);
    EXPECT_TRUE(find("success")->property("active").toBool());

    state.setGranted(false);
    EXPECT_TRUE(hint->property("animating").toBool());
}

TEST_F(HelperView, TheHintDrawsAtMostThirtyFramesASecondAndRestsUnderReducedMotion)
{
    auto* hint = panel->rootObject()->property("hint").value<QQuickItem*>();
    state.setVisible(true);
    hint->setProperty("frames", 0);
    QElapsedTimer elapsed;
    elapsed.start();
    test::pumpFor(1000); // frames counted over a second: the rate is what is checked
    // The time is measured because pumping can overrun: 1.02 s allows 30 * 1.02 + 1, so 31 frames.
    // The extra one covers a frame at the edge of the interval.
    const double secondsPassed = elapsed.elapsed() / 1000.0;
    const int frames = hint->property("frames").toInt();
    // Without this a hint that never draws would pass the upper limit.
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 30 * secondsPassed + 1);

    panel->rootObject()->setProperty("reduceMotion", true);
    EXPECT_FALSE(hint->property("animating").toBool());
    EXPECT_EQ(hint->property("fade").toDouble(), 0);
}

TEST_F(HelperView, TheOpenButtonOffersARetryAfterAFailedOpen)
{
    auto* title = find("openTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Open Accessibility"));
    state.setSettingsOpened(false);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Try opening Settings again"));
    QMetaObject::invokeMethod(find("openButton"), "clicked");
    QMetaObject::invokeMethod(find("notNowButton"), "clicked");
    QMetaObject::invokeMethod(find("closeButton"), "clicked");
    EXPECT_EQ(opens, 1);
    // "Not now" and the close button both end in dismiss, hence two.
    EXPECT_EQ(dismissals, 2);
}

TEST_F(HelperView, EscapeCancels)
{
    int cancels = 0;
    panel->onCancel = [&] { ++cancels; };
    QTest::keyClick(panel.get(), Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
}

TEST_F(HelperView, TheCardStartsACopyDragAfterFourPointsAndRevealsOnDoubleClickOrKeys)
{
    state.setVisible(true);
    auto* card = find<AccessibilityAppDragItem>("dragCard");
    ASSERT_NE(card, nullptr);
    std::vector<QUrl> drags;
    // Records the URL where a drag would begin, so the test itself can go on sending the moves and
    // the release.
    card->beginDrag = [&](const QUrl& url, const QImage&) { drags.push_back(url); };
    // The mouse events go to the window, so the point inside the card is converted to scene
    // coordinates.
    const QPoint start = card->mapToScene(QPointF(40, 40)).toPoint();

    QTest::mousePress(panel.get(), Qt::LeftButton, {}, start);
    QTest::mouseMove(panel.get(), start + QPoint(3, 0));
    EXPECT_TRUE(drags.empty()) << "3 pt starts nothing";
    QTest::mouseMove(panel.get(), start + QPoint(4, 0));
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags.front(), QUrl::fromLocalFile(QStringLiteral("/usr/share/applications/korvel.desktop")));
    QTest::mouseMove(panel.get(), start + QPoint(20, 0));
    EXPECT_EQ(drags.size(), 1u) << "one drag per press";
    QTest::mouseRelease(panel.get(), Qt::LeftButton, {}, start + QPoint(20, 0));

    QTest::mouseDClick(panel.get(), Qt::LeftButton, {}, start);
    // Exactly one also shows that the press, drag and release before it revealed nothing. Space
    // and Return then add one each, which makes three.
    EXPECT_EQ(reveals.size(), 1u);
    QTest::keyClick(panel.get(), Qt::Key_Space);
    QTest::keyClick(panel.get(), Qt::Key_Return);
    EXPECT_EQ(reveals.size(), 3u);
    EXPECT_EQ(reveals.back(), QStringLiteral("/usr/share/applications/korvel.desktop"));
}

} // namespace
} // namespace korvel
