/*
 * Opens the meeting search of a KorvelApp built on silent services, first by calling the delegate
 * and then by posting the notification, and checks that both show the same window.
 */
#include "App/KorvelApp.h"
#include "App/Composition/PlatformServices.h"
#include "Core/NotificationCenter.h"
#include "Core/UserDefaults.h"
#include "Meetings/Model/MeetingNotifications.h"
#include "Meetings/Search/MeetingSearchController.h"
#include "Platform/HapticPerformer.h"
#include "Platform/Sound/SoundOutput.h"
#include "tests/App/SilentSoundOutput.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>

using namespace korvel;

// The menu command and the hot key both run the delegate's search action; so does the
// agenda's "KorvelSearchMeetings". Each brings up the one search window with its view.
TEST(KorvelApp, TheSearchActionOpensTheMeetingSearchWindow)
{
    MemoryUserDefaults defaults;
    PlatformServices services(std::make_unique<SilentSoundOutput>(), std::make_unique<NoHapticPerformer>());
    KorvelApp app(defaults, services);
    KorvelAppDelegate& delegate = app.delegate();
    // The window does not exist until the first search asks for it.
    EXPECT_EQ(delegate.meetingSearch().window(), nullptr);

    delegate.showMeetingSearch();
    QQuickView* window = delegate.meetingSearch().window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->status(), QQuickView::Ready);
    ASSERT_NE(window->rootObject(), nullptr);
    EXPECT_NE(window->rootObject()->findChild<QQuickItem*>(QStringLiteral("searchView")), nullptr);

    // Closing a QQuickView hides it without deleting it, so the pointer stays usable. The
    // notification has to bring this very window back, not a second one.
    window->close();
    NotificationCenter::shared().post(kSearchMeetingsNotification);
    EXPECT_TRUE(test::pumpUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(delegate.meetingSearch().window(), window);
}
