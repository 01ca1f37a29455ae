/*
 * Loads the real onboarding window and checks its fixed size, dark colour and title bar buttons,
 * then closes it in three ways: by Escape, by a close event and by close(). Each has to hide the
 * window and call onClose once, so present() comes before each to make it visible again.
 */
#include "Onboarding/KorvelOnboardingWindow.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQuickItem>

namespace korvel {
namespace {

TEST(KorvelOnboardingWindow, LoadsAFixedDarkWindowAndReportsEveryClose)
{
    KorvelOnboardingState state;
    int skips = 0;
    // The two other actions stay empty, so nothing in this test may run them.
    KorvelOnboardingWindow window(state, KorvelOnboardingActions{.connectCalendar = {}, .finish = {}, .skip = [&] { ++skips; }});
    ASSERT_TRUE(window.loadError().isEmpty()) << window.loadError().toStdString();
    ASSERT_NE(window.rootObject(), nullptr);
    EXPECT_EQ(window.title(), QStringLiteral("Welcome to Korvel"));
    EXPECT_EQ(window.minimumSize(), QSize(640, 540));
    EXPECT_EQ(window.maximumSize(), QSize(640, 540));
    EXPECT_FALSE(window.flags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.flags() & Qt::WindowCloseButtonHint);
    EXPECT_LT(window.color().lightnessF(), 0.1);

    int closes = 0;
    window.onClose = [&] { ++closes; };
    window.moveTo({10, 20});
    window.present();
    ASSERT_TRUE(test::pumpUntil([&] { return window.isExposed(); }));
    EXPECT_EQ(window.position(), QPoint(10, 20));
    // The qualified call asks Qt for the window's actual size, whatever size() the class itself
    // declares.
    EXPECT_EQ(window.QQuickView::size(), QSize(640, 540));

    // Escape closes, as the close button and the window manager do.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once, so the count can be checked without running the event loop.
    QCoreApplication::sendEvent(&window, &escape);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(window.isVisible());

    window.present();
    ASSERT_TRUE(test::pumpUntil([&] { return window.isExposed(); }));
    QCloseEvent byWindowManager;
    QCoreApplication::sendEvent(&window, &byWindowManager);
    EXPECT_EQ(closes, 2);
    window.present();
    window.close();
    EXPECT_EQ(closes, 3);
    EXPECT_FALSE(window.isVisible());

    // The view reaches the actions through the guide object.
    QMetaObject::invokeMethod(window.rootObject()->property("guide").value<QObject*>(), "skip");
    EXPECT_EQ(skips, 1);
}

} // namespace
} // namespace korvel
