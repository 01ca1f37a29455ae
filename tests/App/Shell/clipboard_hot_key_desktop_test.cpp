#include "App/Rail/KorvelPanel.h"
#include "App/Rail/KorvelRails.h"
#include "App/Shell/KorvelAccessibilityGuidance.h"
#include "App/Shell/KorvelHotKeys.h"
#include "App/Shell/KorvelPasteFlow.h"
#include "Modules/Clipboard/ClipboardHistoryStore.h"
#include "Modules/ModuleID.h"
#include "Platform/Clipboard/QtClipboardReader.h"
#include "Platform/Clipboard/QtClipboardWriter.h"
#include "Platform/DesktopInput/X11DesktopWindows.h"
#include "Platform/DesktopInput/X11GlobalHotKeys.h"
#include "Platform/DisplayServer/X11DisplayServer.h"
#include "Platform/WindowBlur/BackgroundBlur.h"
#include "Shared/Preferences/KorvelDisplayPreferences.h"
#include "TestDoubles/RecordingLinkOpener.h"
#include "tests/App/Model/ModelFixture.h"
#include "tests/support/PointerClicks.h"
#include "tests/support/PrivateDesktop.h"
#include "tests/support/KeyboardFocus.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace korvel {
namespace {

// Set in the child that runs on the private desktop.
constexpr char kHotKeyDesktopVariable[] = "KORVEL_CLIPBOARD_HOT_KEY_DESKTOP";

void runProgram(const char* program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QLatin1String(program)), arguments);
    ASSERT_TRUE(process.waitForStarted()) << program;
    process.write(input);
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(10000)) << program;
    ASSERT_EQ(process.exitCode(), 0) << program << " " << arguments.join(' ').toStdString();
}

std::uint64_t activeID(const DesktopWindows& windows)
{
    const std::optional<DesktopWindow> active = windows.activeWindow();
    return active ? active->id : 0;
}

// The rails, hot keys and paste of the running application over a model with the real
// clipboard history, on the private desktop's X server.
struct ClipboardOnDesktop {
    ClipboardOnDesktop()
        : fixture([this](test::FakeStoreFactory& stores) {
              stores.clipboardInstead = std::make_unique<ClipboardHistoryStore>(reader, writer,
                                                                                ClipboardHistoryStore::Environment{});
          }),
          displays(fixture.defaults),
          guidance(blur, links),
          flow(windows, reader, fixture.model->clipboard(), guidance),
          hotKeys(fixture.defaults, globalHotKeys)
    {
        fixture.preferences().update([](auto& values) { values.enabledIDs.insert(QString(ModuleID::clipboard)); });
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
        flow.setRails(rails.get());
        fixture.model->setPasteClipboardEntry(
            [this](const ClipboardEntry& entry, const QString& railID) { flow.paste(entry, railID); });
        // As the application delegate does.
        QObject::connect(&hotKeys, &KorvelHotKeys::clipboardPressed, [this] { flow.toggleClipboard(); });
        hotKeys.bind(fixture.model->meetings().recording());
        if (rails->rails().size() != 1) {
            ADD_FAILURE() << "one rail";
            return;
        }
        rail = rails->rails().begin()->second.get();
        panel = static_cast<KorvelPanel*>(&rail->panel());
        EXPECT_TRUE(panel->rootItem()) << panel->loadError().toStdString();
    }
    ~ClipboardOnDesktop() { hotKeys.unbind(); }

    bool isReady() const { return panel && panel->rootItem(); }
    bool panelHasKeys() const { return activeID(windows) == panel->winId() && panel->isActive(); }
    static QPoint centreOf(const QQuickItem* item)
    {
        return item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    QQuickItem* searchField() const
    {
        // The one shown inside the panel's window: the panel's content keeps others out of sight.
        for (QQuickItem* item : test::namedItems(panel->contentItem(), QStringLiteral("clipboardSearchField"))) {
            if (item->isVisible() && panel->geometry().contains(centreOf(item)))
                return item;
        }
        return nullptr;
    }
    // Clicks on `item` once it has come to rest in the panel: the rail's motion is over, and
    // so is the panel's own opening, which slides its content in. The click has landed when
    // this returns.
    void click(QQuickItem* item)
    {
        ASSERT_TRUE(test::pumpUntil([&] { return !rail->presentation().isRunning(); }, 30000));
        QPoint seen;
        ASSERT_TRUE(test::pumpUntil(
            [&] {
                const QPoint now = centreOf(item);
                const bool resting = now == seen && panel->geometry().contains(now);
                seen = now;
                if (!resting)
                    test::awaitFrame(*panel); // looks again after the next frame
                return resting;
            },
            30000))
            << "the item comes to rest in the panel; it is at " << seen.x() << "," << seen.y() << " in "
            << (item->window() ? "the panel" : "no window") << "; revealed " << rail->state().isRevealed()
            << ", open " << rail->state().selectedID().value_or(QString()).toStdString() << ", keyboard session "
            << rail->clipboardKeyboardSession() << ", keys " << panelHasKeys();
        test::clickInWindow(*panel, seen);
    }

    test::TemporaryHome home;
    X11DesktopWindows windows;
    QtClipboardReader reader;
    QtClipboardWriter writer;
    test::ModelFixture fixture;
    KorvelDisplayPreferences displays;
    NoBackgroundBlur blur;
    RecordingLinkOpener links;
    KorvelAccessibilityGuidance guidance;
    KorvelPasteFlow flow;
    X11GlobalHotKeys globalHotKeys;
    KorvelHotKeys hotKeys;
    std::unique_ptr<X11DisplayServer> server;
    std::unique_ptr<KorvelRails> rails;
    KorvelRailController* rail = nullptr;
    KorvelPanel* panel = nullptr;
};

// Another application's one-line field, which prints its text after each change; it takes
// the keys once its window shows.
struct TargetField {
    TargetField()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KORVEL_PASTE_TARGET), {QStringLiteral("field")});
    }
    ~TargetField()
    {
        process.kill();
        process.waitForFinished(3000);
    }
    // The field reads `text` now.
    bool reads(const QByteArray& text)
    {
        typed += process.readAllStandardOutput();
        return typed.endsWith(text + '\n');
    }
    bool hasKeys(const DesktopWindows& windows) const
    {
        const std::optional<DesktopWindow> active = windows.activeWindow();
        return active && active->pid == process.processId();
    }

    QProcess process;
    QByteArray typed; // the field, as it printed it after each change
};

// Copies each text in another application (xclip) and waits for the history to take it in.
void copyInAnotherApplication(ClipboardStore& store, const QList<QByteArray>& texts)
{
    for (const QByteArray& text : texts) {
        const int count = store.count();
        runProgram("xclip", {"-selection", "clipboard"}, text);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(test::pumpUntil([&] { return store.count() == count + 1; })) << "the history takes in " << text.data();
    }
}

// The body, on a private X server managed by openbox with a compositor: another application's
// field has the keys; the clipboard hot key opens the panel with the keys, Return pastes the
// newest entry into the field and hides the rail; the hot key opens the panel again, a click
// into its search keeps the keys there, and Escape hands them back. The hot key is typed as
// xdotool types it, the modifiers let go before the key.
void pasteThenOpenAgainAndClick()
{
    TargetField target;
    ClipboardOnDesktop desktop;
    ASSERT_TRUE(desktop.isReady());
    const auto targetHasKeys = [&] { return target.hasKeys(desktop.windows); };
    const auto targetReads = [&](const QByteArray& text) { return target.reads(text); };
    QByteArray& typed = target.typed;
    ASSERT_TRUE(test::pumpUntil(targetHasKeys, 30000)) << "the target's window becomes active";
    copyInAnotherApplication(desktop.fixture.model->clipboard(), {"alpha one", "bravo two"});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    KorvelRailController& rail = *desktop.rail;

    test::xdotool({"key", "ctrl+alt+v"});
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().selectedID() == ModuleID::clipboard; }, 30000));
    QQuickItem* search = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] { return desktop.panelHasKeys() && (search = desktop.searchField())
                                             && search->hasActiveFocus(); }, 30000))
        << "the hot key gives the clipboard's search the keys";
    test::xdotool({"key", "Return"});
    EXPECT_TRUE(test::pumpUntil([&] { return targetReads("bravo two"); }, 30000))
        << "the newest entry is pasted; the target read: " << typed.toStdString();
    EXPECT_TRUE(test::pumpUntil([&] { return !rail.state().isRevealed() && targetHasKeys(); }, 30000))
        << "the rail hides and the target has the keys";

    test::xdotool({"key", "ctrl+alt+v"});
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().isRevealed() && rail.state().selectedID() == ModuleID::clipboard
                                             && desktop.panelHasKeys(); }, 30000))
        << "the hot key opens the panel with the keys again; revealed " << rail.state().isRevealed() << ", open "
        << rail.state().selectedID().value_or(QString()).toStdString() << ", keys " << desktop.panelHasKeys();
    ASSERT_TRUE(test::pumpUntil([&] { return (search = desktop.searchField()); }, 30000));
    desktop.click(search);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    test::xdotool({"type", "--delay", "40", "zz"});
    EXPECT_TRUE(test::pumpUntil([&] { return search->property("text").toString() == QLatin1String("zz"); }, 30000))
        << "the search reads: " << search->property("text").toString().toStdString() << "; the target read: "
        << typed.toStdString();
    EXPECT_TRUE(desktop.panelHasKeys());
    EXPECT_TRUE(rail.clipboardKeyboardSession()) << "the click was in the panel, not elsewhere";
    typed += target.process.readAllStandardOutput();
    EXPECT_TRUE(typed.endsWith("bravo two\n")) << "no key reached the target: " << typed.toStdString();

    test::xdotool({"key", "Escape"});
    EXPECT_TRUE(test::pumpUntil([&] { return !rail.state().selectedID() && targetHasKeys(); }, 30000))
        << "Escape closes the panel and hands the keys back";
}

// The body, as above: the hot key opens the panel with the keys in its search; Tab goes on
// through the filters and the menu to the newest row, Down to the row below, and Return
// pastes that row into the field that had the keys before.
void tabToARowAndPasteIt()
{
    TargetField target;
    ClipboardOnDesktop desktop;
    ASSERT_TRUE(desktop.isReady());
    ASSERT_TRUE(test::pumpUntil([&] { return target.hasKeys(desktop.windows); }, 30000))
        << "the target's window becomes active";
    copyInAnotherApplication(desktop.fixture.model->clipboard(), {"alpha one", "bravo two"});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    KorvelRailController& rail = *desktop.rail;
    KorvelPanel& panel = *desktop.panel;

    test::xdotool({"key", "ctrl+alt+v"});
    ASSERT_TRUE(test::pumpUntil([&] { return desktop.panelHasKeys() && desktop.searchField()
                                             && desktop.searchField()->hasActiveFocus(); }, 30000))
        << "the hot key gives the clipboard's search the keys";
    QStringList passed;
    QQuickItem* focused = test::tabUntil(
        panel, [](QQuickItem* item) { return item->objectName() == QLatin1String("clipboardRow"); }, 8,
        [&](QQuickItem* item) { passed << test::accessibleName(item); });
    ASSERT_TRUE(focused) << "Tab reaches a row; it passed " << passed.join(", ").toStdString();
    passed.removeLast();
    EXPECT_EQ(passed, (QStringList{QStringLiteral("All"), QStringLiteral("Favourites"), QStringLiteral("Clipboard options")}));
    EXPECT_TRUE(test::accessibleName(focused).endsWith(QLatin1String("bravo two"))) << test::accessibleName(focused).toStdString();

    test::typeKeys(QStringLiteral("Down"));
    ASSERT_TRUE(test::pumpUntil([&] { return panel.activeFocusItem() != focused; }, 30000)) << "Down moves the keys";
    focused = panel.activeFocusItem();
    ASSERT_TRUE(focused && focused->objectName() == QLatin1String("clipboardRow"));
    EXPECT_TRUE(test::accessibleName(focused).endsWith(QLatin1String("alpha one"))) << test::accessibleName(focused).toStdString();
    test::xdotool({"key", "Return"});
    EXPECT_TRUE(test::pumpUntil([&] { return target.reads("alpha one"); }, 30000))
        << "the row with the keys is pasted; the target read: " << target.typed.toStdString();
    EXPECT_TRUE(test::pumpUntil([&] { return !rail.state().isRevealed() && target.hasKeys(desktop.windows); }, 30000))
        << "the rail hides and the target has the keys";
}

// A window manager decides keyboard focus, so this runs in a child on a private X server with
// openbox and xcompmgr, as a user's desktop has them.
TEST(KorvelClipboardHotKey, AfterAPasteTheHotKeyOpensThePanelAgainAndAClickKeepsItsKeys)
{
    test::testOnPrivateDesktop(kHotKeyDesktopVariable, pasteThenOpenAgainAndClick,
                               {QStringLiteral("xdotool"), QStringLiteral("xclip")},
                               {QStringLiteral("xcompmgr"), QStringLiteral("-c")});
}

TEST(KorvelClipboardHotKey, TabFromTheSearchReachesARowAndReturnPastesIt)
{
    test::testOnPrivateDesktop(kHotKeyDesktopVariable, tabToARowAndPasteIt,
                               {QStringLiteral("xdotool"), QStringLiteral("xclip")},
                               {QStringLiteral("xcompmgr"), QStringLiteral("-c")});
}

} // namespace
} // namespace korvel
