#include "App/Rail/KorvelRails.h"
#include "Core/UserDefaults.h"
#include "tests/App/LaunchedKorvel.h"
#include "tests/App/VisibleWindow.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QWindow>

using namespace korvel;

// The rails as the delegate wires them: a reminder may not peek out of the rail while the
// settings window is on screen, and may again once it is closed.
TEST(KorvelApp, NoReminderPeekWhileTheSettingsWindowShows)
{
    test::TemporaryHome home;
    MemoryUserDefaults defaults;
    test::LaunchedKorvel korvel(defaults);
    KorvelAppDelegate& delegate = korvel.delegate();
    ASSERT_NE(delegate.rails(), nullptr);
    const KorvelRails& rails = *delegate.rails();
    // Once the launch reveal has passed.
    ASSERT_TRUE(test::pumpUntil([&] { return rails.canPresentReminderPeek(); }));

    delegate.showSettings();
    QWindow* settings = test::visibleWindowTitled(QStringLiteral("Korvel Settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(rails.canPresentReminderPeek());

    settings->close();
    EXPECT_TRUE(test::pumpUntil([&] { return rails.canPresentReminderPeek(); }));
}
