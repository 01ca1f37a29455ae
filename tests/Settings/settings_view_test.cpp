#include "Core/UserDefaults.h"
#include "Settings/KorvelSettingsController.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace korvel {
namespace {

// Five pages of different heights; the Feedback page has a switch bound to a preference.
constexpr char kView[] = R"(
import QtQuick
import Korvel.Rendering.Design
import Korvel.Settings
import Korvel.Settings.Pages
KorvelSettingsView {
    width: 584; height: 700
    korvletsPage: Component { KorvelSettingsPage { id: kp
        KorvelSettingsGroup { title: "Your Korvlets"; slot: 0
            KorvelSettingsRow { label: "One" }
            KorvelSettingsSeparator {}
            KorvelSettingsRow { label: "Two" } }
        KorvelSettingsGroup { title: "Appearance"; slot: 1
            KorvelSettingsRow { label: "Icons"; KorvelSettingsIconStylePicker { controller: kp.controller } } }
        KorvelSettingsGroup { title: "Missing"; slot: 2; visible: false
            KorvelSettingsRow { label: "Hidden" } }
        KorvelSettingsGroup { title: "Last"; slot: 3
            KorvelSettingsRow { label: "Three" } } } }
    activityPage: Component { KorvelSettingsPage {
        KorvelSettingsGroup { title: "Timing"; slot: 0
            KorvelSettingsRow { label: "Peek"; KorvelHelpTip { objectName: "peekHelp"; text: "How long"; anchors.fill: undefined; implicitWidth: 200; implicitHeight: 30 } } } } }
    feedbackPage: Component { KorvelSettingsPage { id: page
        KorvelSettingsGroup { title: "Meeting sound"; slot: 0
            KorvelSettingsRow { label: "Play a chime"
                KorvelSettingsSwitch { objectName: "chimeSwitch"
                    checked: page.controller.preferences.meetingSoundEnabled
                    onToggled: on => page.controller.setPreference("meetingSoundEnabled", on) } }
            KorvelSettingsSeparator {}
            KorvelSettingsRow { label: "Volume"; KorvelSettingsValue { value: 45; unit: "%" } } } } }
    speechPage: Component { KorvelSettingsPage {
        KorvelSettingsGroup { title: "Transcription"; slot: 0; KorvelSettingsRow { label: "Language" } } } }
    aboutPage: Component { KorvelSettingsPage { } }
}
)";

class SettingsView : public ::testing::Test {
protected:
    // Ends only after the controller has a height, so the tests start with the first page laid
    // out. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        // Lets the engine find the Korvel QML modules among the compiled-in resources.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(kView, QUrl());
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The controller is passed as an initial property so that it is set before the bindings
        // that read it are first evaluated. The cast gives null if creation fails or the root
        // isn't an item.
        view.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"controller", QVariant::fromValue(&controller)}})));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        // The visual parent puts the view in the window's scene; ownership stays with the
        // unique_ptr.
        view->setParentItem(window.contentItem());
        window.resize(584, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(test::pumpUntil([&] { return controller.hasReportedHeight(); }));
    }

    // Searches the view anew on each call. Lists taken before a page is built lack that page's
    // items, so fetch them again after the first switch to it.
    QList<QQuickItem*> all(const QString& name)
    {
        return test::namedItems(view.get(), name);
    }
    // Sends the click through the window at the item's centre, so it takes the same delivery path
    // as a user's click and depends on what is enabled and on top there.
    void click(QQuickItem* item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Members are destroyed in reverse order: the view goes first, while the window, engine and
    // controller it uses still exist, and the preferences outlive the controller that points to
    // them.
    MemoryUserDefaults defaults;
    KorvelPreferences preferences{defaults};
    KorvelSettingsController controller{&preferences, {}, [] { return false; }};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
};

// The first open builds the page it shows alone; a page is built when first shown, then kept.
TEST_F(SettingsView, BuildsEachPageWhenFirstShownAndReportsItsHeightOnATabSwitch)
{
    // The five page items exist from the start; the height and title checks below show that the
    // contents of unvisited pages don't.
    const QList<QQuickItem*> pages = all("settingsPage");
    ASSERT_EQ(pages.size(), 5);
    EXPECT_EQ(controller.measuredHeights().count("Korvlets"), 1u);
    EXPECT_EQ(controller.measuredHeights().count("Feedback"), 0u) << "a page not shown yet is not built";
    EXPECT_EQ(all("groupTitle").size(), 4) << "the Korvlets page's groups alone are built";
    // The hidden group publishes no plate; the later slot keeps its number.
    EXPECT_TRUE(controller.surfaceFrames().contains({"Korvlets", 3}));
    EXPECT_FALSE(controller.surfaceFrames().contains({"Korvlets", 2}));

    // Must be connected before the click, or the report caused by the switch would be missed.
    QSignalSpy reports(&controller, &KorvelSettingsController::preferredHeightChanged);
    const QList<QQuickItem*> tabs = all("settingsTab");
    ASSERT_EQ(tabs.size(), 5);
    click(tabs[2]);
    ASSERT_EQ(controller.page(), "Feedback");
    ASSERT_GE(reports.count(), 1);
    // The preferred height is the header plus the page shown, rounded up to a whole number so that
    // a fraction of a pixel isn't cut off.
    const double expected = std::ceil(controller.measuredHeights().at("header")
                                      + controller.measuredHeights().at("Feedback"));
    EXPECT_EQ(reports.last().at(0).toDouble(), expected);
    EXPECT_TRUE(reports.last().at(1).toBool());
    // If the two pages were equally high, the check above couldn't tell which one was reported.
    EXPECT_NE(controller.measuredHeights().at("Feedback"), controller.measuredHeights().at("Korvlets"));
    // Only the current page takes input and is seen by accessibility.
    EXPECT_TRUE(pages[2]->isEnabled());
    EXPECT_FALSE(pages[0]->isEnabled());

    click(tabs[0]);
    ASSERT_EQ(controller.page(), "Korvlets");
    EXPECT_EQ(all("groupTitle").size(), 5) << "the Feedback page is kept once built";
    EXPECT_EQ(controller.measuredHeights().count("Speech"), 0u);
}

// A page once shown stays built under the current one, disabled; its help tips must not see the
// pointer, or their tooltips show over the page on show.
TEST_F(SettingsView, OnlyThePageOnShowSeesThePointer)
{
    // Visiting Activity builds it, and going back leaves it built but hidden, which is the state
    // under test.
    controller.select("Activity");
    controller.select("Korvlets");
    QQuickItem* help = all("peekHelp").value(0);
    ASSERT_TRUE(help) << "the Activity page was shown once";
    const auto hoverHelp = [&] {
        const QPointF centre = help->mapToScene(QPointF(help->width() / 2, help->height() / 2));
        // The detour by one pixel makes the second call a real movement even if the pointer
        // already rests on the centre.
        QTest::mouseMove(&window, centre.toPoint() + QPoint(1, 0));
        QTest::mouseMove(&window, centre.toPoint());
        EXPECT_TRUE(test::nextFrame(window)); // hover reaches the items by the next frame
        return help->property("hovered").toBool();
    };
    EXPECT_FALSE(hoverHelp()) << "the Activity page is hidden";
    // Takes the pointer off the tip, so that the hover checked at the end comes from a new entry.
    QTest::mouseMove(&window, QPoint(5, 5));
    click(all("settingsTab").value(1));
    ASSERT_EQ(controller.page(), "Activity");
    // isEnabled also reflects the item's ancestors, so this waits until the page itself has been
    // enabled.
    ASSERT_TRUE(test::pumpUntil([&] { return help->isEnabled(); }));
    // The same movement now hovers the tip, which proves that the earlier miss wasn't due to a
    // wrong position.
    EXPECT_TRUE(hoverHelp()) << "the Activity page is on show";
}

TEST_F(SettingsView, EachPlateLiesBehindItsGroupsRows)
{
    QList<QQuickItem*> plates = all("settingsPlate");
    // There is a plate for slot 2 too, although its group is hidden.
    ASSERT_EQ(plates.size(), 4);
    QList<QQuickItem*> contents;
    for (QQuickItem* content : all("groupContent"))
        if (content->isVisible() && content->parentItem()->property("page").toString() == "Korvlets")
            contents.append(content);
    // Korvlets has four groups, but the hidden one is filtered out by isVisible.
    ASSERT_EQ(contents.size(), 3);
    // Slots 0, 1 and 3 have groups; each plate settles behind the rows of its slot.
    const QList<int> slotsWithGroups{0, 1, 3};
    for (int i = 0; i < contents.size(); ++i) {
        // The plate list is indexed by slot, not by visible group: the third group in contents
        // belongs to plates[3].
        QQuickItem* plate = plates[slotsWithGroups[i]];
        QQuickItem* rows = contents[i];
        // Both rectangles are taken to scene coordinates because the items have different parents,
        // and are compared in whole pixels. The height is that of the rows themselves.
        const QRectF want = rows->mapRectToScene(QRectF(0, 0, rows->width(), rows->childrenRect().height()));
        ASSERT_TRUE(test::pumpUntil([&] {
            return plate->mapRectToScene(QRectF(0, 0, plate->width(), plate->height())).toRect() == want.toRect();
        })) << "slot " << slotsWithGroups[i] << ": plate " << plate->x() << "," << plate->y() << " " << plate->width()
            << "x" << plate->height() << " rows " << want.x() << "," << want.y() << " " << want.width() << "x"
            << want.height();
    }
}

// A tab switch morphs from where the plates and groups stand: right after the switch they are
// still there, and only the spring takes them to the new page. Jumping at once while the old
// page still fades out draws its groups over the new page's plates.
TEST_F(SettingsView, ATabSwitchMorphsFromWhereThePlatesAndGroupsStand)
{
    const QList<QQuickItem*> plates = all("settingsPlate");
    ASSERT_EQ(plates.size(), 4);
    // Reads the geometry the item has at this moment, in its parent's coordinates, which are those
    // of controller.plateRect.
    const auto shown = [](QQuickItem* plate) { return QRectF(plate->x(), plate->y(), plate->width(), plate->height()); };
    const auto text = [](const QRectF& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString(); };
    // The plates must be at rest first, or the positions saved below would belong to the opening
    // animation.
    for (int slot = 0; slot < 4; ++slot)
        ASSERT_TRUE(test::pumpUntil([&] { return shown(plates[slot]) == controller.plateRect(slot); })) << slot;
    // Finds the Korvlets group in slot 1. Feedback has no such slot, so this group has to fold
    // away after the switch.
    QQuickItem* appearance = nullptr;
    for (QQuickItem* content : all("groupContent"))
        if (content->parentItem()->property("page").toString() == "Korvlets"
            && content->parentItem()->property("slot").toInt() == 1)
            appearance = content->parentItem();
    ASSERT_TRUE(appearance);
    const double ownMask = appearance->property("shownMask").toDouble();
    std::vector<std::string> before;
    for (QQuickItem* plate : plates)
        before.push_back(text(shown(plate)));

    // No events are processed between this call and the checks below, so the springs have had no
    // frame to advance. A plate that already differs has jumped.
    controller.select("Feedback");
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(text(shown(plates[slot])), before[slot]) << "plate " << slot << " starts where it stood";
    EXPECT_EQ(appearance->property("shownOffset").toDouble(), 0) << "the old page's group starts in its place";
    EXPECT_EQ(appearance->property("shownMask").toDouble(), ownMask);

    for (int slot = 0; slot < 4; ++slot)
        EXPECT_TRUE(test::pumpUntil([&] { return shown(plates[slot]) == controller.plateRect(slot); })) << slot;
    // The group's target offset leads to the bottom of Feedback's slot 0, and its mask closes to 0
    // because the selected page has no height for slot 1.
    EXPECT_TRUE(test::pumpUntil([&] {
        return appearance->property("shownOffset").toDouble() == controller.sectionOffset("Korvlets", 1)
               && appearance->property("shownMask").toDouble() == 0;
    })) << "the Feedback page has no slot 1, so the group folds onto its first plate";
}

TEST_F(SettingsView, ASwitchWritesThePreferencesOnce)
{
    controller.select("Feedback");
    // value(0) gives null for an empty list, so a missing switch fails the assertion below instead
    // of crashing.
    QQuickItem* chime = all("chimeSwitch").value(0);
    ASSERT_TRUE(chime);
    EXPECT_EQ(chime->property("accessibleLabel").toString(), "Play a chime") << "named by its row";
    // Created after the page is selected, so that what is counted comes from the click.
    QSignalSpy saves(&defaults, &UserDefaults::changed);
    // The page is built on its first show, and its rows take clicks at once.
    click(chime);
    // More than one save would mean that the switch and its binding write the same change again.
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(saves.value(0).value(0).toString(), KorvelPreferences::storageKey);
    EXPECT_TRUE(preferences.values().meetingSoundEnabled);
    // The switch is bound to the preference, so this shows the full round: click, setPreference,
    // stored value and back to the switch.
    EXPECT_TRUE(chime->property("checked").toBool());
}

} // namespace
} // namespace korvel
