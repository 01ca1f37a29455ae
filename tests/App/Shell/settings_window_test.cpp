#include "App/Preferences/KorvelPreferences.h"
#include "App/Shell/KorvelSettingsWindow.h"
#include "Core/UserDefaults.h"
#include "Platform/DesktopInput/FakeGlobalHotKeys.h"
#include "Settings/HotKeys/ClipboardShortcutController.h"
#include "Settings/KorvelSettingsController.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>

namespace korvel {
namespace {

TEST(KorvelSettingsWindow, LoadsItsPagesAndKeepsItsPlace)
{
    MemoryUserDefaults defaults;
    KorvelPreferences preferences(defaults);
    KorvelSettingsController controller(&preferences, {}, [] { return true; });
    FakeGlobalHotKeys hotKeys;
    ClipboardShortcutController clipboard(defaults, KorvelShortcutPurpose::clipboard, hotKeys);
    ClipboardShortcutController search(defaults, KorvelShortcutPurpose::meetingSearch, hotKeys);
    ClipboardShortcutController mark(defaults, KorvelShortcutPurpose::markMoment, hotKeys);
    {
        KorvelSettingsWindow window(defaults, controller, {&clipboard, &search, &mark});
        ASSERT_TRUE(window.loadError().isEmpty()) << window.loadError().toStdString();
        ASSERT_TRUE(window.window()->rootObject());
        window.show();
        EXPECT_EQ(window.window()->width(), 584);
        controller.select(settings_pages::key(settings_pages::Page::behavior));
        EXPECT_TRUE(test::pumpUntil([&] {
            for (QQuickItem* item : window.window()->rootObject()->findChildren<QQuickItem*>())
                if (item->property("text").toString() == QStringLiteral("Ctrl+Alt+V") && item->isVisible())
                    return true;
            return false;
        })) << "the Activity page shows the clipboard hot key";
        window.window()->hide();
    }
    EXPECT_TRUE(defaults.contains(QStringLiteral("KorvelCompactSettingsV3"))) << "closing keeps the geometry";
}

} // namespace
} // namespace korvel
