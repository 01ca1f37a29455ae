#include "App/Preferences/KorvelDisplayPreferences.h"
#include "App/Rail/KorvelPanel.h"
#include "App/Rail/KorvelRails.h"
#include "Core/Clock.h"
#include "Platform/DesktopInput/X11DesktopWindows.h"
#include "Platform/DisplayServer/X11DisplayServer.h"
#include "tests/App/Model/ModelFixture.h"
#include "tests/App/Rail/RailMeetings.h"
#include "tests/Platform/DisplayServer/X11Inspection.h"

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

void runXdotool(const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("xdotool")), arguments), 0)
        << arguments.join(' ').toStdString();
}

// Moves the pointer to `global` and clicks there once the panel has seen it arrive.
void clickAt(QWindow& panel, QPointF global)
{
    struct Arrival : QObject {
        QPoint at;
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
                seen = seen || static_cast<QSinglePointEvent*>(event)->globalPosition().toPoint() == at;
            return false;
        }
    } arrival;
    arrival.at = QPoint(qRound(global.x()), qRound(global.y()));
    panel.installEventFilter(&arrival);
    runXdotool({"mousemove", QString::number(arrival.at.x()), QString::number(arrival.at.y())});
    EXPECT_TRUE(test::pumpUntil([&] { return arrival.seen; }, 30000))
        << "the pointer reaches the panel at " << arrival.at.x() << "," << arrival.at.y();
    panel.removeEventFilter(&arrival);
    runXdotool({"click", "1"});
}

// Returns once the window manager has handled every request made before the call and the
// focus changes they caused. Openbox answers a new title of a window it manages with the
// visible name it shows for it; three answers in turn, since a request from another
// connection may reach it only after the first, and the focus it then sets comes back to it
// as an event after the second.
void windowManagerRoundTrip(const QWindow& managed)
{
    for (int turn = 0; turn < 3; ++turn) {
        const QString title = QStringLiteral("Editor %1").arg(turn);
        test::setWindowName(managed, title);
        ASSERT_TRUE(test::pumpUntil([&] { return test::visibleWindowName(managed).startsWith(title); }, 30000))
            << "openbox shows the new title";
    }
}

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
// model with `moduleID` enabled.
struct RailOnDesktop {
    explicit RailOnDesktop(const QString& moduleID) : editor(windows), displays(fixture.defaults)
    {
        fixture.preferences().update([&moduleID](auto& values) { values.enabledIDs.insert(moduleID); });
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

    test::TemporaryHome home;
    X11DesktopWindows windows;
    EditorWindow editor;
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
    bool made = false;
    const auto connection = QObject::connect(desktop.panel, &QQuickWindow::afterAnimating, desktop.panel, [&made] { made = true; });
    desktop.panel->update();
    EXPECT_TRUE(test::pumpUntil([&] { return made; }, 30000)) << "a frame is made";
    QObject::disconnect(connection);
    return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2));
}

// The body, on a private X server managed by openbox: another window has focus, the rail
// opens by hover and a click, a click into the calculator's field takes the keys, and
// Escape closes the module and hands them back.
void typeIntoTheRailThroughTheWindowManager()
{
    RailOnDesktop desktop(QStringLiteral("calculator"));
    ASSERT_TRUE(desktop.isReady());
    X11DesktopWindows& windows = desktop.windows;
    EditorWindow& editor = desktop.editor;
    KorvelRailController& rail = *desktop.rail;
    KorvelPanel& panel = *desktop.panel;

    runXdotool({"mousemove", "1915", "540"});
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().isRevealed(); }, 30000));
    // The strip's items follow the model's modules.
    const std::vector<KorvelModule> modules = desktop.fixture.model->modules();
    const auto calculator = std::find_if(modules.begin(), modules.end(),
                                         [](const KorvelModule& module) { return module.id == QLatin1String("calculator"); });
    ASSERT_NE(calculator, modules.end());
    QList<QQuickItem*> shelfItems;
    findItem(panel.rootItem(), [&shelfItems](QQuickItem* item) {
        if (item->objectName() == QLatin1String("shelfItem"))
            shelfItems.append(item);
        return false;
    });
    ASSERT_EQ(shelfItems.size(), qsizetype(modules.size()));
    QQuickItem* glyph = shelfItems.at(calculator - modules.begin());
    ASSERT_TRUE(glyph);
    clickAt(panel, glyph->mapToGlobal(QPointF(glyph->width() / 2, glyph->height() / 2)));
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().selectedID() == QLatin1String("calculator"); }, 30000));
    test::deliverPostedCalls(); // what the click queued
    windowManagerRoundTrip(*editor.window);
    EXPECT_EQ(activeID(windows), editor.window->winId()) << "hovering and clicking a button take no focus";

    QQuickItem* field = desktop.find("expressionField");
    ASSERT_TRUE(field);
    clickAt(panel, restingCentre(desktop, field));
    ASSERT_TRUE(test::pumpUntil([&] { return activeID(windows) == panel.winId() && panel.isActive(); }, 30000))
        << "a click into the field activates the panel; focus on "
        << (panel.activeFocusItem() ? panel.activeFocusItem()->objectName().toStdString() : std::string("nothing"))
        << ", ignores pointer " << panel.ignoresMouseEvents() << ", revealed " << rail.state().isRevealed()
        << ", field focus " << field->hasActiveFocus() << ", active " << activeID(windows) << ", field at " << field->mapToGlobal(QPointF(0, 0)).x() << ","
        << field->mapToGlobal(QPointF(0, 0)).y() << " " << field->width() << "x" << field->height();
    runXdotool({"type", "--delay", "40", "12+3"});
    EXPECT_TRUE(test::pumpUntil([&] { return field->property("text").toString() == QLatin1String("12+3"); }, 30000))
        << "the field reads: " << field->property("text").toString().toStdString();
    EXPECT_EQ(editor.text(), QString()) << "no key reached the window behind";

    runXdotool({"key", "Escape"});
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.state().selectedID(); }, 30000)) << "Escape closes the module";
    EXPECT_TRUE(test::pumpUntil([&] { return activeID(windows) == editor.window->winId(); }, 30000))
        << "closing hands focus back to the editor";
    runXdotool({"type", "--delay", "40", "ok"});
    EXPECT_TRUE(test::pumpUntil([&] { return editor.text() == QLatin1String("ok"); }, 30000))
        << "keys reach the editor again";
}

// The body, on a private X server managed by openbox: with the editor focused, the meeting
// detail's spelling popover, speaker dialog and topic dialog each take the keys once clicked
// into, and hand them back to the editor when they close; a menu goes with the rail that hides.
void typeIntoTheMeetingDialogsThroughTheWindowManager()
{
    RailOnDesktop desktop(QStringLiteral("recorder"));
    ASSERT_TRUE(desktop.isReady());
    X11DesktopWindows& windows = desktop.windows;
    EditorWindow& editor = desktop.editor;
    desktop.fixture.stores->meetings.setRecords({test::plannedMeeting()});
    KorvelRailController& rail = *desktop.rail;
    KorvelPanel& panel = *desktop.panel;

    runXdotool({"mousemove", "1915", "540"});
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
        ASSERT_EQ(activeID(windows), editor.window->winId()) << "the editor has the keys before";
        clickItem(dialog.opener);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        clickItem(dialog.item);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        QQuickItem* field = nullptr;
        ASSERT_TRUE(test::pumpUntil([&] { return (field = desktop.find(dialog.field)); }, 30000));
        field->setProperty("text", QString());
        if (dialog.modal) {
            runXdotool({"mousemove", "700", "800"});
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
        runXdotool({"type", "--delay", "40", "Lima"});
        EXPECT_TRUE(test::pumpUntil([&] { return field->property("text").toString() == QLatin1String("Lima"); }, 30000))
            << "the field reads: " << field->property("text").toString().toStdString();
        EXPECT_EQ(editor.text(), QString()) << "no key reached the window behind";

        runXdotool({"key", "Escape"});
        EXPECT_TRUE(test::pumpUntil([&] { return !desktop.find(dialog.field); }, 30000)) << "Escape closes the dialog";
        EXPECT_EQ(rail.state().selectedID(), QStringLiteral("recorder")) << "and only the dialog";
        EXPECT_TRUE(test::pumpUntil([&] { return activeID(windows) == editor.window->winId(); }, 30000))
            << "closing hands focus back to the editor";
    }
    runXdotool({"type", "--delay", "40", "ok"});
    EXPECT_TRUE(test::pumpUntil([&] { return editor.text() == QLatin1String("ok"); }, 30000))
        << "keys reach the editor again";

    // The pointer on an open menu is in the rail; a menu open when the rail hides closes with it.
    clickItem("speakerChip");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QQuickItem* menuItem = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] { return (menuItem = desktop.find("enterNameItem")); }, 30000));
    EXPECT_TRUE(panel.hasPopupAt(restingCentre(desktop, menuItem)));
    EXPECT_FALSE(panel.hasPopupAt(QPointF(700, 800)));
    runXdotool({"mousemove", "700", "800"});
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.state().isRevealed(); }, 30000));
    EXPECT_TRUE(test::pumpUntil([&] { return !desktop.find("enterNameItem"); }, 30000)) << "the menu closes with the rail";
}

// A window manager decides keyboard focus, so this runs in a child on a private X server with
// openbox: the suite's shared X server has none, and one there would manage other tests' windows.
TEST(KorvelPanelFocus, ClickIntoAFieldTakesTheKeysAndClosingHandsThemBack)
{
    test::testOnPrivateDesktop(kFocusDesktopVariable, typeIntoTheRailThroughTheWindowManager, {QStringLiteral("xdotool")});
}

TEST(KorvelPanelFocus, ClickIntoAMeetingDialogsFieldTakesTheKeysAndClosingHandsThemBack)
{
    test::testOnPrivateDesktop(kFocusDesktopVariable, typeIntoTheMeetingDialogsThroughTheWindowManager,
                               {QStringLiteral("xdotool")});
}

} // namespace
} // namespace korvel
