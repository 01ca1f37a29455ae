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
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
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

// The body, on a private X server managed by openbox with a compositor: another application's
// field has the keys; the clipboard hot key opens the panel with the keys, Return pastes the
// newest entry into the field and hides the rail; the hot key opens the panel again, a click
// into its search keeps the keys there, and Escape hands them back. The hot key is typed as
// xdotool types it, the modifiers let go before the key.
void pasteThenOpenAgainAndClick()
{
    QProcess target;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    target.setProcessEnvironment(environment);
    target.start(QStringLiteral(KORVEL_PASTE_TARGET), {QStringLiteral("field")});
    const auto stopTarget = qScopeGuard([&target] {
        target.kill();
        target.waitForFinished(3000);
    });
    QByteArray typed; // the target's field, as it printed it after each change
    const auto targetReads = [&](const QByteArray& text) {
        typed += target.readAllStandardOutput();
        return typed.endsWith(text + '\n');
    };

    ClipboardOnDesktop desktop;
    ASSERT_TRUE(desktop.isReady());
    const auto targetHasKeys = [&] {
        const std::optional<DesktopWindow> active = desktop.windows.activeWindow();
        return active && active->pid == target.processId();
    };
    ASSERT_TRUE(test::pumpUntil(targetHasKeys, 30000)) << "the target's window becomes active";
    ClipboardStore& store = desktop.fixture.model->clipboard();
    for (const QByteArray& text : {QByteArray("alpha one"), QByteArray("bravo two")}) {
        const int count = store.count();
        runProgram("xclip", {"-selection", "clipboard"}, text);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(test::pumpUntil([&] { return store.count() == count + 1; })) << "the history takes in " << text.data();
    }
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
    typed += target.readAllStandardOutput();
    EXPECT_TRUE(typed.endsWith("bravo two\n")) << "no key reached the target: " << typed.toStdString();

    test::xdotool({"key", "Escape"});
    EXPECT_TRUE(test::pumpUntil([&] { return !rail.state().selectedID() && targetHasKeys(); }, 30000))
        << "Escape closes the panel and hands the keys back";
}

// A window manager decides keyboard focus, so this runs in a child on a private X server with
// openbox and xcompmgr, as a user's desktop has them.
TEST(KorvelClipboardHotKey, AfterAPasteTheHotKeyOpensThePanelAgainAndAClickKeepsItsKeys)
{
    test::testOnPrivateDesktop(kHotKeyDesktopVariable, pasteThenOpenAgainAndClick,
                               {QStringLiteral("xdotool"), QStringLiteral("xclip")},
                               {QStringLiteral("xcompmgr"), QStringLiteral("-c")});
}

} // namespace
} // namespace korvel
