#include "App/Rail/KorvelPanel.h"
#include "App/Rail/KorvelRails.h"
#include "Core/Clock.h"
#include "Modules/Calculator/CalculatorStoreModel.h"
#include "Modules/Clipboard/ClipboardHistoryStore.h"
#include "Modules/ModuleID.h"
#include "Platform/DesktopInput/X11DesktopWindows.h"
#include "Platform/DisplayServer/X11DisplayServer.h"
#include "Shared/Preferences/KorvelDisplayPreferences.h"
#include "TestDoubles/FakeClipboard.h"
#include "tests/App/Model/ModelFixture.h"
#include "tests/App/Rail/RailMeetings.h"
#include "tests/Platform/DisplayServer/X11Inspection.h"

#include "tests/support/PointerClicks.h"
#include "tests/support/QuickItems.h"
#include "tests/support/PrivateDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

namespace korvel {
namespace {

// Set in the child that runs on the private desktop.
constexpr char kFocusDesktopVariable[] = "KORVEL_FOCUS_TEST_DESKTOP";

QQuickItem* findItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& matches)
{
    if (!root)
        return nullptr;
    if (matches(root))
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, matches))
            return found;
    }
    return nullptr;
}

// Clicks at `global` on the panel; the click has landed when this returns.
void clickAt(QWindow& panel, QPointF global) { test::clickInWindow(panel, global.toPoint()); }

std::uint64_t activeID(const DesktopWindows& windows)
{
    const std::optional<DesktopWindow> active = windows.activeWindow();
    return active ? active->id : 0;
}

// A window of another application, focused by openbox, whose field collects any key sent to it.
struct EditorWindow {
    explicit EditorWindow(DesktopWindows& windows)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n"
                          "Window { title: 'Editor'; x: 100; y: 100; width: 400; height: 200; visible: true\n"
                          "  TextInput { objectName: 'editorField'; anchors.fill: parent; focus: true } }",
                          QUrl());
        object.reset(component.create());
        window = qobject_cast<QQuickWindow*>(object.get());
        EXPECT_TRUE(window) << component.errorString().toStdString();
        if (!window)
            return;
        field = findItem(window->contentItem(), [](QQuickItem* item) {
            return item->objectName() == QLatin1String("editorField");
        });
        EXPECT_TRUE(test::pumpUntil([&] { return window->isExposed(); }, 30000));
        windows.activate(window->winId());
        EXPECT_TRUE(test::pumpUntil([&] { return activeID(windows) == window->winId() && window->isActive(); }, 30000))
            << "openbox activates the editor";
    }
    bool isReady() const { return window && field; }
    QString text() const { return field->property("text").toString(); }

    QQmlEngine engine;
    std::unique_ptr<QObject> object;
    QQuickWindow* window = nullptr;
    QQuickItem* field = nullptr;
};

// The private desktop with the editor focused, and the real rails beside it over the fixture's
// model, with the real calculator and clipboard history stores and `moduleIDs` enabled besides
// the default modules.
struct RailOnDesktop {
    explicit RailOnDesktop(const QStringList& moduleIDs)
        : editor(windows),
          fixture([this](test::FakeStoreFactory& stores) {
              stores.calculatorInstead = std::make_unique<CalculatorStoreModel>(std::make_shared<FakeClipboard>());
              stores.clipboardInstead = std::make_unique<ClipboardHistoryStore>(clipboard, clipboard,
                                                                                ClipboardHistoryStore::Environment{});
          }),
          displays(fixture.defaults)
    {
        fixture.preferences().update([&moduleIDs](auto& values) {
            for (const QString& id : moduleIDs)
                values.enabledIDs.insert(id);
        });
        server = X11DisplayServer::open();
        if (!server) {
            ADD_FAILURE() << "no X server";
            return;
        }
        rails = std::make_unique<KorvelRails>(
            *fixture.model, displays, *server,
            [this] { return std::make_unique<KorvelPanel>(*server, nullptr, &windows); },
            KorvelRailController::Environment{});
        rails->start();
        EXPECT_EQ(rails->rails().size(), 1u);
        if (rails->rails().empty())
            return;
        rail = rails->rails().begin()->second.get();
        panel = static_cast<KorvelPanel*>(&rail->panel());
        EXPECT_TRUE(panel->rootItem()) << panel->loadError().toStdString();
        EXPECT_TRUE(test::pumpUntil([&] { return panel->isExposed(); }, 30000));
    }
    bool isReady() const { return editor.isReady() && panel && panel->rootItem() && panel->isExposed(); }
    // The first shown item named `name` in the rail window, popups included.
    QQuickItem* find(const char* name) const
    {
        return findItem(panel->contentItem(), [name](QQuickItem* item) {
            return item->objectName() == QLatin1String(name) && item->isVisible();
        });
    }
    // The first shown item named `name` in the panel of `moduleID`.
    QQuickItem* findInModule(const QString& moduleID, const char* name) const
    {
        QQuickItem* modulePanel = findItem(panel->rootItem(), [&moduleID](QQuickItem* item) {
            return item->objectName() == QLatin1String("modulePanel") && item->property("moduleID").toString() == moduleID;
        });
        return findItem(modulePanel, [name](QQuickItem* item) {
            return item->objectName() == QLatin1String(name) && item->isVisible();
        });
    }
    // The strip's item of `moduleID`; the strip's items follow the model's modules.
    QQuickItem* glyph(const QString& moduleID) const
    {
        const std::vector<KorvelModule> modules = fixture.model->modules();
        const auto module = std::find_if(modules.begin(), modules.end(),
                                         [&moduleID](const KorvelModule& each) { return each.id == moduleID; });
        QList<QQuickItem*> shelfItems;
        findItem(panel->rootItem(), [&shelfItems](QQuickItem* item) {
            if (item->objectName() == QLatin1String("shelfItem"))
                shelfItems.append(item);
            return false;
        });
        EXPECT_EQ(shelfItems.size(), qsizetype(modules.size()));
        if (module == modules.end() || shelfItems.size() != qsizetype(modules.size()))
            return nullptr;
        return shelfItems.at(module - modules.begin());
    }
    bool editorHasKeys() const { return activeID(windows) == editor.window->winId() && editor.window->isActive(); }
    bool panelHasKeys() const { return activeID(windows) == panel->winId() && panel->isActive(); }
    // Gives the keys to the editor, as a click into it would.
    void focusEditor()
    {
        windows.activate(editor.window->winId());
        EXPECT_TRUE(test::pumpUntil([&] { return editorHasKeys() && !panel->isActive(); }, 30000))
            << "the editor has the keys";
    }

    test::TemporaryHome home;
    X11DesktopWindows windows;
    EditorWindow editor;
    FakeClipboard clipboard;
    test::ModelFixture fixture;
    KorvelDisplayPreferences displays;
    std::unique_ptr<X11DisplayServer> server;
    std::unique_ptr<KorvelRails> rails;
    KorvelRailController* rail = nullptr;
    KorvelPanel* panel = nullptr;
};

// Where `item` comes to rest: the rail's motion is over, so is the opening of the popup or
// dialog the item is in, and a frame made since has laid out what changed.
QPointF restingCentre(const RailOnDesktop& desktop, QQuickItem* item)
{
    QObject* popup = nullptr;
    for (QQuickItem* up = item; up && !popup; up = up->parentItem()) {
        if (up->inherits("QQuickPopupItem"))
            popup = up->parent();
    }
    EXPECT_TRUE(test::pumpUntil(
        [&] { return !desktop.rail->presentation().isRunning() && (!popup || popup->property("opened").toBool()); }, 30000))
        << "the rail and the popup come to rest";
    EXPECT_TRUE(test::awaitFrame(*desktop.panel)) << "a frame is made";
    return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2));
}

const QStringList kAllModules{QString(ModuleID::calendar), QString(ModuleID::recorder), QString(ModuleID::media),
                               QString(ModuleID::files),    QString(ModuleID::clipboard), QString(ModuleID::calculator),
                               QString(ModuleID::reminders), QString(ModuleID::notes)};

void typeText(const QString& text) { test::xdotool({"type", "--delay", "40", text}); }

// Types into the editor and expects the keys there.
void expectKeysInEditor(RailOnDesktop& desktop)
{
    desktop.editor.field->setProperty("text", QString());
    typeText(QStringLiteral("ok"));
    EXPECT_TRUE(test::pumpUntil([&] { return desktop.editor.text() == QLatin1String("ok"); }, 30000))
        << "keys reach the editor; it reads: " << desktop.editor.text().toStdString();
    desktop.editor.field->setProperty("text", QString());
}

// The body, on a private X server managed by openbox with all eight modules on the rail and
// the editor focused: the pointer reveals the rail and takes no focus; a click on the glyph of
// each module with a field gives that field the keys, none of which reach the editor; Escape
// closes the panel and the editor has the keys again.
void typeIntoEachModuleOpenedByItsGlyph()
{
    RailOnDesktop desktop(kAllModules);
    ASSERT_TRUE(desktop.isReady());
    desktop.fixture.stores->reminders.writable = {ReminderList{QStringLiteral("inbox"), QStringLiteral("Inbox"), true}};
    desktop.fixture.stores->reminders.setConnectionState(RemindersConnectionState::connected);
    KorvelRailController& rail = *desktop.rail;
    KorvelPanel& panel = *desktop.panel;
    // A reminder begun earlier: its title is the reminders' field.
    QObject* reminders = panel.rootView()->store(QString(ModuleID::reminders));
    ASSERT_TRUE(reminders);
    QMetaObject::invokeMethod(reminders, "toggleComposer");
    ASSERT_TRUE(reminders->property("isComposing").toBool());

    test::xdotool({"mousemove", "1915", "540"});
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().isRevealed(); }, 30000));
    test::deliverPostedCalls();
    ASSERT_TRUE(test::windowManagerRoundTrip(*desktop.editor.window)) << "openbox shows the new title";
    EXPECT_TRUE(desktop.editorHasKeys()) << "revealing the rail takes no focus";

    const struct {
        QLatin1String moduleID;
        const char* field;
        const char* typed;
    } modules[] = {
        {ModuleID::calculator, "expressionField", "55"},
        {ModuleID::clipboard, "clipboardSearchField", "zz"},
        {ModuleID::notes, "searchField", "zz"},
        {ModuleID::reminders, "reminderTitleField", "zz"},
    };
    for (const auto& module : modules) {
        SCOPED_TRACE(module.moduleID.data());
        ASSERT_TRUE(desktop.editorHasKeys());
        QQuickItem* glyph = desktop.glyph(module.moduleID);
        ASSERT_TRUE(glyph);
        clickAt(panel, restingCentre(desktop, glyph));
        ASSERT_TRUE(test::pumpUntil([&] { return rail.state().selectedID() == module.moduleID; }, 30000));
        ASSERT_TRUE(test::pumpUntil([&] { return desktop.panelHasKeys(); }, 30000))
            << "the click on the glyph gives the panel the keys; focus on "
            << (panel.activeFocusItem() ? panel.activeFocusItem()->objectName().toStdString() : std::string("nothing"));
        QQuickItem* field = nullptr;
        ASSERT_TRUE(test::pumpUntil([&] { return (field = desktop.findInModule(module.moduleID, module.field)); }, 30000));
        ASSERT_TRUE(test::pumpUntil([&] { return field->hasActiveFocus(); }, 30000))
            << "the module's field has the keys; focus on "
            << (panel.activeFocusItem() ? panel.activeFocusItem()->objectName().toStdString() : std::string("nothing"));
        typeText(QLatin1String(module.typed));
        EXPECT_TRUE(test::pumpUntil([&] { return field->property("text").toString() == QLatin1String(module.typed); }, 30000))
            << "the field reads: " << field->property("text").toString().toStdString();
        EXPECT_EQ(desktop.editor.text(), QString()) << "no key reached the editor";

        test::xdotool({"key", "Escape"});
        ASSERT_TRUE(test::pumpUntil([&] { return !rail.state().selectedID(); }, 30000)) << "Escape closes the panel";
        EXPECT_TRUE(rail.state().isRevealed()) << "and leaves the rail";
        EXPECT_TRUE(test::pumpUntil([&] { return desktop.editorHasKeys(); }, 30000)) << "closing hands the keys back";
        expectKeysInEditor(desktop);
    }
}

// The body, on a private X server managed by openbox: with the calculator open and the editor
// given the keys since, a press on a key, the display or the field of the calculator takes them
// back for the expression field; a press on its glyph closes it and leaves them with the editor.
void pressIntoTheOpenCalculatorAfterAnotherWindowTookTheKeys()
{
    RailOnDesktop desktop({QString(ModuleID::calculator)});
    ASSERT_TRUE(desktop.isReady());
    KorvelRailController& rail = *desktop.rail;
    KorvelPanel& panel = *desktop.panel;

    test::xdotool({"mousemove", "1915", "540"});
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().isRevealed(); }, 30000));
    QQuickItem* glyph = desktop.glyph(QString(ModuleID::calculator));
    ASSERT_TRUE(glyph);
    clickAt(panel, restingCentre(desktop, glyph));
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().selectedID() == ModuleID::calculator; }, 30000));
    ASSERT_TRUE(test::pumpUntil([&] { return desktop.panelHasKeys(); }, 30000));
    QQuickItem* field = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] { return (field = desktop.find("expressionField")); }, 30000));
    QQuickItem* clear = findItem(panel.rootItem(), [](QQuickItem* item) {
        return item->property("modelData").toString() == QLatin1String("AC") && item->isVisible();
    });
    ASSERT_TRUE(clear);

    const struct {
        const char* name;
        QQuickItem* item;
    } presses[] = {{"AC key", clear}, {"display", desktop.find("result")}, {"expression field", field}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.name);
        ASSERT_TRUE(press.item);
        desktop.focusEditor();
        clickAt(panel, restingCentre(desktop, press.item));
        ASSERT_TRUE(test::pumpUntil([&] { return desktop.panelHasKeys() && field->hasActiveFocus(); }, 30000))
            << "the press takes the keys for the field; focus on "
            << (panel.activeFocusItem() ? panel.activeFocusItem()->objectName().toStdString() : std::string("nothing"));
        test::xdotool({"key", "ctrl+a"});
        typeText(QStringLiteral("55"));
        EXPECT_TRUE(test::pumpUntil([&] { return field->property("text").toString() == QLatin1String("55"); }, 30000))
            << "the field reads: " << field->property("text").toString().toStdString();
        EXPECT_EQ(desktop.editor.text(), QString()) << "no key reached the editor";
    }

    // Escape closes the calculator after such a press too.
    desktop.focusEditor();
    clickAt(panel, restingCentre(desktop, clear));
    ASSERT_TRUE(test::pumpUntil([&] { return desktop.panelHasKeys(); }, 30000));
    test::xdotool({"key", "Escape"});
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.state().selectedID(); }, 30000)) << "Escape closes the panel";
    EXPECT_TRUE(test::pumpUntil([&] { return desktop.editorHasKeys(); }, 30000)) << "closing hands the keys back";
    expectKeysInEditor(desktop);

    // A press on the open calculator's glyph closes it: the keys stay with the editor, or come
    // back to it, however soon the panel's activation arrives. The pointer is no longer over a
    // panel: the rail hides unless it comes back to the strip.
    test::xdotool({"mousemove", "1915", "540"});
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().isRevealed() && rail.hasPointerInside(); }, 30000));
    clickAt(panel, restingCentre(desktop, glyph));
    ASSERT_TRUE(test::pumpUntil([&] { return desktop.panelHasKeys(); }, 30000));
    desktop.focusEditor();
    test::xdotool({"click", "1"}); // the pointer is still on the glyph
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.state().selectedID(); }, 30000));
    test::deliverPostedCalls();
    ASSERT_TRUE(test::windowManagerRoundTrip(*desktop.editor.window)) << "openbox shows the new title";
    EXPECT_TRUE(desktop.editorHasKeys()) << "the editor has the keys once the calculator closed";
    EXPECT_FALSE(panel.isActive());
    expectKeysInEditor(desktop);
}

// The body, on a private X server managed by openbox: with the editor given the keys, a click
// on the meeting detail's options, speaker chip or topics menu takes them back for the open
// panel, and the spelling popover, speaker dialog and topic dialog each take the typing once
// clicked into; Escape closes only the dialog and the panel keeps the keys while it is open. A
// menu goes with the rail that hides, and the keys go back to the editor.
void typeIntoTheMeetingDialogsThroughTheWindowManager()
{
    RailOnDesktop desktop({QString(ModuleID::recorder)});
    ASSERT_TRUE(desktop.isReady());
    X11DesktopWindows& windows = desktop.windows;
    EditorWindow& editor = desktop.editor;
    desktop.fixture.stores->meetings.setRecords({test::plannedMeeting()});
    KorvelRailController& rail = *desktop.rail;
    KorvelPanel& panel = *desktop.panel;

    test::xdotool({"mousemove", "1915", "540"});
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().isRevealed(); }, 30000));
    rail.state().open(QStringLiteral("recorder"));
    QQuickItem* tab = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] { return (tab = desktop.find("tabMeetings")); }, 30000));
    clickAt(panel, restingCentre(desktop, tab));
    QQuickItem* row = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] { return (row = desktop.find("meetingRow")); }, 30000));
    QMetaObject::invokeMethod(row, "open");

    const auto clickItem = [&](const char* name) {
        QQuickItem* item = nullptr;
        ASSERT_TRUE(test::pumpUntil([&] { return (item = desktop.find(name)) && item->isEnabled(); }, 30000)) << name;
        clickAt(panel, restingCentre(desktop, item));
    };
    // The transcript's first turn carries the speaker chip near the top of the panel.
    clickItem("transcriptTab");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const struct {
        const char* opener;
        const char* item;
        const char* field;
        bool modal;
    } dialogs[] = {
        {"optionsButton", "correctSpellingItem", "termField", false},
        {"speakerChip", "enterNameItem", "speakerNameField", true},
        {"topicsMenu", "newTopicItem", "newTopicField", true},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.field);
        desktop.focusEditor();
        clickItem(dialog.opener);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        clickItem(dialog.item);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        QQuickItem* field = nullptr;
        ASSERT_TRUE(test::pumpUntil([&] { return (field = desktop.find(dialog.field)); }, 30000));
        field->setProperty("text", QString());
        if (dialog.modal) {
            test::xdotool({"mousemove", "700", "800"});
            ASSERT_TRUE(test::pumpUntil([&] { return !rail.hasPointerInside(); }, 30000)) << "the rail sees the pointer leave";
            // A hide the pointer's leaving scheduled would fire before a timer of the same delay started now.
            bool waited = false;
            const TimerHandle sentinel = QtScheduler::shared().after(seconds(KorvelRailController::hideDelay),
                                                                     [&waited] { waited = true; });
            ASSERT_TRUE(test::pumpUntil([&] { return waited; }, 30000));
            EXPECT_FALSE(rail.hasLeaveTask());
            EXPECT_TRUE(rail.state().isRevealed()) << "the rail stays while its dialog is open";
            EXPECT_TRUE(field->isVisible());
        }

        clickAt(panel, restingCentre(desktop, field));
        ASSERT_TRUE(test::pumpUntil([&] { return activeID(windows) == panel.winId() && panel.isActive(); }, 30000))
            << "a click into the dialog's field activates the panel; focus on "
            << (panel.activeFocusItem() ? panel.activeFocusItem()->objectName().toStdString() : std::string("nothing"));
        test::xdotool({"type", "--delay", "40", "Lima"});
        EXPECT_TRUE(test::pumpUntil([&] { return field->property("text").toString() == QLatin1String("Lima"); }, 30000))
            << "the field reads: " << field->property("text").toString().toStdString();
        EXPECT_EQ(editor.text(), QString()) << "no key reached the window behind";

        test::xdotool({"key", "Escape"});
        EXPECT_TRUE(test::pumpUntil([&] { return !desktop.find(dialog.field); }, 30000)) << "Escape closes the dialog";
        EXPECT_EQ(rail.state().selectedID(), QStringLiteral("recorder")) << "and only the dialog";
        ASSERT_TRUE(test::windowManagerRoundTrip(*editor.window)) << "openbox shows the new title";
        EXPECT_TRUE(desktop.panelHasKeys()) << "the open panel keeps the keys";
    }

    // The pointer on an open menu is in the rail; a menu open when the rail hides closes with it.
    clickItem("speakerChip");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QQuickItem* menuItem = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] { return (menuItem = desktop.find("enterNameItem")); }, 30000));
    EXPECT_TRUE(panel.hasPopupAt(restingCentre(desktop, menuItem)));
    EXPECT_FALSE(panel.hasPopupAt(QPointF(700, 800)));
    test::xdotool({"mousemove", "700", "800"});
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.state().isRevealed(); }, 30000));
    EXPECT_TRUE(test::pumpUntil([&] { return !desktop.find("enterNameItem"); }, 30000)) << "the menu closes with the rail";
    EXPECT_TRUE(test::pumpUntil([&] { return desktop.editorHasKeys(); }, 30000)) << "hiding hands the keys back";
    expectKeysInEditor(desktop);
}

// A window manager decides keyboard focus, so this runs in a child on a private X server with
// openbox: the suite's shared X server has none, and one there would manage other tests' windows.
TEST(KorvelPanelFocus, AClickOnAGlyphGivesTheModulesFieldTheKeysAndEscapeHandsThemBack)
{
    test::testOnPrivateDesktop(kFocusDesktopVariable, typeIntoEachModuleOpenedByItsGlyph, {QStringLiteral("xdotool")},
                               {QStringLiteral("xcompmgr"), QStringLiteral("-c")});
}

TEST(KorvelPanelFocus, APressInTheOpenCalculatorTakesTheKeysBackFromAnotherWindow)
{
    test::testOnPrivateDesktop(kFocusDesktopVariable, pressIntoTheOpenCalculatorAfterAnotherWindowTookTheKeys,
                               {QStringLiteral("xdotool")}, {QStringLiteral("xcompmgr"), QStringLiteral("-c")});
}

TEST(KorvelPanelFocus, ClickIntoAMeetingDialogsFieldTakesTheKeysAndHidingTheRailHandsThemBack)
{
    test::testOnPrivateDesktop(kFocusDesktopVariable, typeIntoTheMeetingDialogsThroughTheWindowManager,
                               {QStringLiteral("xdotool")});
}

} // namespace
} // namespace korvel
