#include "App/Preferences/KorvelPreferences.h"
#include "App/Shell/KorvelSettingsWindow.h"
#include "Core/UserDefaults.h"
#include "TestDoubles/FakeGlobalHotKeys.h"
#include "Platform/Updater/NullUpdater.h"
#include "Settings/HotKeys/ClipboardShortcutController.h"
#include "Settings/KorvelSettingsController.h"
#include "Updates/KorvelUpdateController.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>

namespace korvel {
namespace {

// Whether a visible item under `item` shows `text`; pages are loaded items, so the visual
// tree is walked.
bool showsText(QQuickItem* item, const QString& text)
{
    if (!item->isVisible())
        return false;
    if (item->property("text").toString() == text)
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), [&](QQuickItem* child) { return showsText(child, text); });
}

TEST(KorvelSettingsWindow, LoadsItsPagesAndKeepsItsPlace)
{
    MemoryUserDefaults defaults;
    KorvelPreferences preferences(defaults);
    KorvelSettingsController controller(&preferences, {}, [] { return true; });
    FakeGlobalHotKeys hotKeys;
    ClipboardShortcutController clipboard(defaults, KorvelShortcutPurpose::clipboard, hotKeys);
    ClipboardShortcutController search(defaults, KorvelShortcutPurpose::meetingSearch, hotKeys);
    ClipboardShortcutController mark(defaults, KorvelShortcutPurpose::markMoment, hotKeys);
    KorvelUpdateController updates(std::make_unique<NullUpdater>(defaults), defaults, nullptr, nullptr);
    updates.start();
    int whatsNewRequests = 0;
    {
        KorvelSettingsWindow window(defaults, controller, {&clipboard, &search, &mark}, updates,
                                    [&] { ++whatsNewRequests; });
        ASSERT_TRUE(window.loadError().isEmpty()) << window.loadError().toStdString();
        ASSERT_TRUE(window.window()->rootObject());
        window.show();
        EXPECT_EQ(window.window()->width(), 584);
        controller.select(settings_pages::key(settings_pages::Page::behavior));
        EXPECT_TRUE(test::pumpUntil([&] { return showsText(window.window()->contentItem(), QStringLiteral("Ctrl+Alt+V")); }))
            << "the Activity page shows the clipboard hot key";
        controller.select(settings_pages::key(settings_pages::Page::about));
        EXPECT_TRUE(test::pumpUntil([&] {
            return showsText(window.window()->contentItem(), QStringLiteral("This copy of Korvel has no update feed."));
        })) << "the About page shows why this build does not update";
        QMetaObject::invokeMethod(window.window()->rootObject(), "showWhatsNew");
        EXPECT_EQ(whatsNewRequests, 1) << "the page's what's-new card reaches the shell";
        window.window()->hide();
    }
    EXPECT_TRUE(defaults.contains(QStringLiteral("KorvelCompactSettingsV3"))) << "closing keeps the geometry";
}

} // namespace
} // namespace korvel
