/*
 * Loads the update settings page as QML inside the settings view, shows it in a real window and
 * clicks its controls. Clicks travel from the page through the controller to a fake updater, which
 * writes each request to a log. State comes back only when the test makes the fake report it, so
 * the test can tell a request from its confirmation.
 */
#include "Core/UserDefaults.h"
#include "Settings/KorvelSettingsController.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "Updates/KorvelUpdateController.h"
#include "tests/Updates/FakeUpdater.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace korvel {
namespace {

// The wrapper passes the controller on to the About page and counts the page's signal in a
// property that the test can read.
constexpr char kView[] = R"(
import QtQuick
import Korvel.Settings
import Korvel.Updates
KorvelSettingsView {
    id: view
    required property KorvelUpdateController updates
    property int whatsNewRequests: 0
    width: 584; height: 700
    aboutPage: Component { KorvelUpdateSettings { updates: view.updates; onShowWhatsNew: view.whatsNewRequests++ } }
}
)";

TEST(UpdateSettingsView, SwitchesCallTheUpdaterAndFollowOnlyItsReports)
{
    QStringList log;
    auto fake = std::make_unique<test::FakeUpdater>(log);
    // Kept because the unique_ptr is moved into the controller below; the reference is good for as
    // long as the controller keeps the fake.
    test::FakeUpdater& updater = *fake;
    MemoryUserDefaults defaults;
    KorvelUpdateController updates(std::move(fake), defaults, nullptr, nullptr);
    KorvelPreferences preferences(defaults);
    KorvelSettingsController settings(&preferences, {}, [] { return true; });
    settings.select(QStringLiteral("About"));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(kView, QUrl());
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    // `updates` is a required property, so it has to be there at creation; setting it afterwards
    // would be too late and createWithInitialProperties would fail.
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{"controller", QVariant::fromValue(&settings)}, {"updates", QVariant::fromValue(&updates)}})));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    QQuickWindow window;
    // This sets the visual parent only; the unique_ptr still owns the view.
    view->setParentItem(window.contentItem());
    window.resize(584, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Clicks are aimed by item geometry, so the page has to be laid out before the first one.
    ASSERT_TRUE(test::pumpUntil([&] { return settings.hasReportedHeight(); }));
    // Gives null when no item has the name, which the assertions below turn into a readable
    // failure.
    const auto item = [&](const char* name) { return test::namedItems(view.get(), QString::fromLatin1(name)).value(0); };
    const auto click = [&](QQuickItem* target) {
        // Aims at the item's centre, mapped from its own coordinates to those of the window.
        QTest::mouseClick(&window, Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    };

    // The card and the update group are the page's plates 2 and 1.
    EXPECT_TRUE(settings.surfaceFrames().contains({"About", 1}));
    EXPECT_TRUE(settings.surfaceFrames().contains({"About", 2}));

    QQuickItem* checks = item("automaticChecksSwitch");
    ASSERT_TRUE(checks);
    EXPECT_EQ(checks->property("accessibleLabel").toString(), "Check automatically");
    click(checks);
    EXPECT_EQ(log, QStringList{"setAutomaticallyChecks 1"});
    EXPECT_FALSE(checks->property("checked").toBool()) << "the switch waits for the updater";
    updater.reportChecks(true);
    EXPECT_TRUE(checks->property("checked").toBool());

    click(item("automaticDownloadsSwitch"));
    // The log is read by position: 0 is the checks switch, 1 the downloads switch, 2 the check
    // button. value() gives an empty string for a missing entry, so a lost request fails the
    // comparison instead of ending the run.
    EXPECT_EQ(log.value(1), "setAutomaticallyDownloads 1");

    // The check button is disabled while no check can start, and checks once one can.
    QQuickItem* check = item("checkForUpdatesButton");
    ASSERT_TRUE(check);
    EXPECT_FALSE(check->isEnabled());
    updater.reportCanCheck(true);
    EXPECT_TRUE(check->isEnabled());
    click(check);
    EXPECT_EQ(log.value(2), "checkForUpdates");

    click(item("whatsNewCard"));
    EXPECT_EQ(view->property("whatsNewRequests").toInt(), 1);
}

} // namespace
} // namespace korvel
