#include "App/Shell/KorvelSettingsWindow.h"
#include "Shared/LoginItem/AutostartLoginItem.h"
#include "Shared/LoginItem/KorvelLoginItemController.h"
#include "tests/App/Shell/SettingsWindowParts.h"
#include "tests/support/KeyboardFocus.h"
#include "tests/support/PrivateDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QQuickItem>
#include <QQuickView>

#include <map>

namespace korvel {
namespace {

// Set in the child that runs on the private desktop.
constexpr char kKeyboardDesktopVariable[] = "KORVEL_SETTINGS_KEYBOARD_DESKTOP";

// Everything the settings file holds, to tell what a key wrote.
std::map<QString, Json> written(const UserDefaults& defaults)
{
    std::map<QString, Json> values;
    for (const QString& key : defaults.keys())
        values.emplace(key, defaults.value(key).value_or(Json()));
    return values;
}

// Two modules, so the Korvlets page lists rows with switches.
std::vector<KorvletDescriptor> twoModules()
{
    return {{QStringLiteral("calendar"), QStringLiteral("Agenda"), {}, QStringLiteral("calendar"), Qt::red},
            {QStringLiteral("notes"), QStringLiteral("Notes"), {}, QStringLiteral("note.text"), Qt::yellow}};
}

bool isSwitch(QQuickItem* item)
{
    return item && test::qmlTypeName(item) == QLatin1String("KorvelSettingsSwitch");
}

void waitUntilActive(QQuickView& view)
{
    ASSERT_TRUE(test::pumpUntil([&] { return view.isExposed() && view.isActive(); }, 30000))
        << "openbox gives the window the keyboard";
}

// With the keyboard alone: Tab reaches the tabs and every page's controls, each of them named
// for a screen reader; Ctrl+Tab moves from page to page; Space on the first switch of a page
// writes its setting; Escape closes the window, and so does Ctrl+W once it is open again.
void driveTheWindowByKeyboard()
{
    test::TemporaryHome home;
    test::SettingsParts parts;
    KorvelSettingsController controller{&parts.preferences, twoModules(), [] { return true; }};
    AutostartLoginItem autostart(QStringLiteral("/usr/bin/korvel"));
    KorvelLoginItemController login(parts.defaults, autostart);
    KorvelSettingsWindow window(parts.defaults, controller, {&parts.clipboard, &parts.search, &parts.mark},
                                parts.updates, {{QStringLiteral("loginItem"), QVariant::fromValue<QObject*>(&login)}});
    ASSERT_TRUE(window.loadError().isEmpty()) << window.loadError().toStdString();
    QQuickView& view = *window.window();
    window.show();
    ASSERT_NO_FATAL_FAILURE(waitUntilActive(view));

    QStringList unnamed;
    QStringList unringed;
    const auto noteName = [&](QQuickItem* item) {
        const QString what = test::qmlTypeName(item) + QLatin1Char(' ') + item->objectName();
        if (test::accessibleName(item).isEmpty())
            unnamed << what;
        if (!test::showsFocusRing(item))
            unringed << what;
    };
    QQuickItem* tab = test::tabUntil(view, [](QQuickItem* item) { return item->objectName() == QLatin1String("settingsTab"); },
                                     5, noteName);
    ASSERT_TRUE(tab) << "Tab reaches the tab bar";
    EXPECT_EQ(test::accessibleName(tab), QStringLiteral("Korvlets"));

    for (const settings_pages::Page page : settings_pages::allPages) {
        const std::string name = settings_pages::key(page).toStdString();
        SCOPED_TRACE(name);
        if (page != settings_pages::Page::korvlets) {
            test::typeKeys(QStringLiteral("ctrl+Tab"));
            ASSERT_TRUE(test::pumpUntil([&] { return controller.currentPage() == page; }, 10000)) << "Ctrl+Tab";
            ASSERT_TRUE(test::pumpUntil([&] {
                QQuickItem* focused = view.activeFocusItem();
                return focused && focused->objectName() == QLatin1String("settingsTab")
                       && test::accessibleName(focused) == settings_pages::title(page);
            }, 10000)) << "the focus follows to the page's tab";
        }
        QQuickItem* toggle = test::tabUntil(view, isSwitch, 60, noteName);
        ASSERT_TRUE(toggle) << "Tab reaches a switch of the page";
        const bool was = toggle->property("checked").toBool();
        const auto before = written(parts.defaults);
        const bool autostarted = QFileInfo::exists(autostart.entryPath());
        test::typeKeys(QStringLiteral("space"));
        ASSERT_TRUE(test::pumpUntil([&] { return toggle->property("checked").toBool() != was; }, 10000))
            << "Space toggles " << test::accessibleName(toggle).toStdString();
        EXPECT_TRUE(written(parts.defaults) != before || QFileInfo::exists(autostart.entryPath()) != autostarted)
            << "the switch wrote its setting";
    }
    EXPECT_TRUE(unnamed.isEmpty()) << "without a name: " << unnamed.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(unringed.isEmpty()) << "without a focus ring: " << unringed.join(QStringLiteral(", ")).toStdString();

    // The first module switched off, and the login item on.
    EXPECT_FALSE(parts.preferences.enabledIDs().contains(QStringLiteral("calendar")));
    EXPECT_TRUE(QFileInfo::exists(autostart.entryPath()));

    test::typeKeys(QStringLiteral("Escape"));
    EXPECT_TRUE(test::pumpUntil([&] { return !view.isVisible(); }, 10000)) << "Escape closes the window";
    window.show();
    ASSERT_NO_FATAL_FAILURE(waitUntilActive(view));
    test::typeKeys(QStringLiteral("ctrl+w"));
    EXPECT_TRUE(test::pumpUntil([&] { return !view.isVisible(); }, 10000)) << "Ctrl+W closes the window";
}

// Keys go to the focused window, which only a window manager gives: a child on a private X
// server with openbox.
TEST(KorvelSettingsWindowByKeyboard, EveryPageIsReachedAndItsSwitchWritesItsSetting)
{
    test::testOnPrivateDesktop(kKeyboardDesktopVariable, driveTheWindowByKeyboard, {QStringLiteral("xdotool")});
}

} // namespace
} // namespace korvel
