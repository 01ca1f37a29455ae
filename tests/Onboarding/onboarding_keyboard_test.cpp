#include "Onboarding/KorvelOnboardingWindow.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "tests/support/KeyboardFocus.h"
#include "tests/support/PrivateDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQuickItem>

namespace korvel {
namespace {

// Set in the child that runs on the private desktop.
constexpr char kGuideKeyboardVariable[] = "KORVEL_GUIDE_KEYBOARD_DESKTOP";

bool named(QQuickItem* item, const char* objectName)
{
    return item && item->objectName() == QLatin1String(objectName);
}

// A new user with the keyboard alone: Return goes on, Tab reaches a tool's switch and Space
// turns it on, Tab reaches "Connect" and Space asks for the calendar's folder, and the last
// page shows where the focus is; every control Tab reaches is named and ringed.
void walkTheGuideByKeyboard()
{
    MemoryUserDefaults defaults;
    KorvelPreferences preferences(defaults);
    preferences.setEnabled(false, QStringLiteral("notes"));
    int connects = 0;
    int finishes = 0;
    KorvelOnboardingState state;
    KorvelOnboardingContent content;
    content.preferences = &preferences;
    content.catalog = {{QStringLiteral("notes"), QStringLiteral("Notes"), {}, QStringLiteral("note.text"), Qt::yellow}};
    KorvelOnboardingWindow window(
        state, KorvelOnboardingActions{.connectCalendar = [&] { ++connects; }, .finish = [&] { ++finishes; }, .skip = {}},
        std::move(content));
    ASSERT_TRUE(window.loadError().isEmpty()) << window.loadError().toStdString();
    window.present();
    ASSERT_TRUE(test::pumpUntil([&] { return window.isExposed() && window.isActive(); }, 30000));

    QStringList unnamed;
    QStringList unringed;
    const auto check = [&](QQuickItem* item) {
        const QString what = test::qmlTypeName(item) + QLatin1Char(' ') + item->objectName();
        if (test::accessibleName(item).isEmpty())
            unnamed << what;
        if (!test::showsFocusRing(item))
            unringed << what;
    };

    test::typeKeys(QStringLiteral("Return"));
    ASSERT_TRUE(test::pumpUntil([&] { return state.step() == KorvelOnboardingState::Step::tools; }, 10000));
    QQuickItem* toolSwitch = test::tabUntil(window, [](QQuickItem* item) { return named(item, "toolSwitch"); }, 10, check);
    ASSERT_TRUE(toolSwitch) << "Tab reaches the tool's switch";
    test::typeKeys(QStringLiteral("space"));
    EXPECT_TRUE(test::pumpUntil([&] { return preferences.enabledIDs().contains(QStringLiteral("notes")); }, 10000));

    test::typeKeys(QStringLiteral("Return"));
    ASSERT_TRUE(test::pumpUntil([&] { return state.step() == KorvelOnboardingState::Step::meetings; }, 10000));
    QQuickItem* connect = test::tabUntil(window, [](QQuickItem* item) { return named(item, "calendarButton"); }, 10, check);
    ASSERT_TRUE(connect) << "Tab reaches Connect";
    EXPECT_EQ(test::accessibleName(connect), QStringLiteral("Connect"));
    test::typeKeys(QStringLiteral("space"));
    EXPECT_TRUE(test::pumpUntil([&] { return connects == 1; }, 10000)) << "Space on Connect asks for the folder";

    QQuickItem* next = test::tabUntil(window, [](QQuickItem* item) { return named(item, "primaryButton"); }, 10, check);
    ASSERT_TRUE(next);
    test::typeKeys(QStringLiteral("Return"));
    ASSERT_TRUE(test::pumpUntil([&] { return state.step() == KorvelOnboardingState::Step::start; }, 10000));
    EXPECT_TRUE(test::showsFocusRing(window.activeFocusItem())) << "the last page shows the focus";
    EXPECT_TRUE(unnamed.isEmpty()) << "without a name: " << unnamed.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(unringed.isEmpty()) << "without a focus ring: " << unringed.join(QStringLiteral(", ")).toStdString();

    test::typeKeys(QStringLiteral("Return"));
    EXPECT_TRUE(test::pumpUntil([&] { return finishes == 1; }, 10000)) << "Return on Finish";
    EXPECT_EQ(connects, 1);
}

// Keys go to the focused window, which only a window manager gives: a child on a private X
// server with openbox.
TEST(WelcomeGuideByKeyboard, ConnectIsReachedAndPressedWithTheKeyboard)
{
    test::testOnPrivateDesktop(kGuideKeyboardVariable, walkTheGuideByKeyboard, {QStringLiteral("xdotool")});
}

} // namespace
} // namespace korvel
