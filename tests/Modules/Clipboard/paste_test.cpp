/*
 * Runs the paste controller against fake windows and a fake clipboard, with time moved by hand.
 * The fixture makes an editor window active, builds the controller, and offers paste(), which
 * replays the rail taking focus, the copy and the paste request. The outcome arrives through a
 * callback and stays empty until then, so a test can tell a paste still waiting from one that
 * ended. The tests then check which keys were sent, to which window, and which error was reported
 * when none were.
 */
#include "Modules/Clipboard/ClipboardPasteController.h"
#include "TestDoubles/FakeClipboard.h"
#include "TestDoubles/FakeDesktopWindows.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

// Shared with kRail and different from the other windows' process ids; the controller is given it
// to recognise its own windows.
constexpr std::int64_t kOwnPid = 4242;

const DesktopWindow kEditor{10, QStringLiteral("Gedit"), 100, true, false};
const DesktopWindow kTerminal{11, QStringLiteral("kitty"), 101, true, false};
const DesktopWindow kSettings{12, QStringLiteral("Gnome-control-center"), 102, true, false};
const DesktopWindow kRail{13, QStringLiteral("korvel"), kOwnPid, true, false};

// The fakes are declared before the controller, which is handed them, so they are still alive when
// it is destroyed. The scheduler runs on the same clock.
struct PasteFixture : ::testing::Test {
    FakeDesktopWindows windows;
    FakeClipboard clipboard;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    // Read through a callback at the time of asking, so a test can change it after the controller
    // is built.
    bool trusted = true;
    std::unique_ptr<ClipboardPasteController> controller;
    std::optional<ClipboardPasteOutcome> outcome;
    int focusReleases = 0;

    void SetUp() override
    {
        // Comes before the controller is made, because the controller takes the window active at
        // that moment as its first destination.
        windows.activateByUser(kEditor);
        controller = std::make_unique<ClipboardPasteController>(windows, clipboard, kOwnPid, [this] { return trusted; },
                                                                clock, scheduler);
    }

    // The rail takes focus and the user picks an entry, which is copied; then the paste runs.
    void paste(const DesktopWindow& destination, CancellationToken cancellation = {})
    {
        // The change count is read after the copy. An earlier count would make the entry's own
        // copy look like somebody else's, and the paste would end with clipboardChanged.
        windows.activateByUser(kRail);
        clipboard.offerText(QStringLiteral("entry"));
        controller->paste(destination, clipboard.changeCount(), [this] { ++focusReleases; }, cancellation,
                          [this](ClipboardPasteOutcome result) { outcome = result; });
    }
};

TEST_F(PasteFixture, RemembersOnlyOtherApplicationsRegularWindows)
{
    EXPECT_EQ(controller->lastExternalApplication(), kEditor) << "the active window at start";
    struct Case {
        DesktopWindow window;
        bool remembered;
    };
    DesktopWindow dock{20, QStringLiteral("Plank"), 200, false, false};
    DesktopWindow skipper{21, QStringLiteral("Notifier"), 201, true, true};
    // The rejected windows come first, while the editor is still the remembered one; the two
    // accepted ones then replace it in turn. The settings window counts as an ordinary application
    // here, since no accessibility setup is running.
    const Case cases[] = {{kRail, false}, {dock, false}, {skipper, false}, {kTerminal, true}, {kSettings, true}};
    for (const Case& c : cases) {
        windows.activateByUser(c.window);
        EXPECT_EQ(controller->lastExternalApplication()->id == c.window.id, c.remembered) << c.window.windowClass.toStdString();
    }
    // The editor is closed and then offered by hand, so the last accepted window, kSettings, has
    // to remain.
    windows.close(kEditor.id);
    controller->remember(kEditor);
    EXPECT_EQ(controller->lastExternalApplication(), kSettings) << "a closed window is not remembered";
}

TEST_F(PasteFixture, PastesIntoTheDestinationOnceItIsActive)
{
    paste(kEditor);
    EXPECT_FALSE(outcome) << "waits for the destination to settle";
    scheduler.advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->pasted());
    EXPECT_EQ(focusReleases, 1);
    ASSERT_EQ(windows.sentKeys.size(), 1);
    EXPECT_EQ(windows.sentKeys[0].window, kEditor.id);
    EXPECT_FALSE(windows.sentKeys[0].withShift);

    windows.activateByUser(kTerminal);
    // Cleared so that the first paste's result cannot pass for the second's.
    outcome.reset();
    paste(kTerminal);
    scheduler.advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(outcome && outcome->pasted());
    EXPECT_TRUE(windows.sentKeys.last().withShift) << "terminals paste with Ctrl+Shift+V";
}

TEST_F(PasteFixture, FailedChecksSendNothing)
{
    struct Case {
        const char* name;
        // Runs between the request and the advance of time, while the paste is still waiting.
        std::function<void(PasteFixture&)> during; // after the paste starts
        ClipboardPasteError error;
        bool modifierHeld = false;
    };
    const Case cases[] = {
        {"modifier held over a second", [](PasteFixture&) {}, ClipboardPasteError::destinationChanged, true},
        {"destination closed", [](PasteFixture& f) { f.windows.close(kEditor.id); },
         ClipboardPasteError::destinationChanged},
        {"another copy", [](PasteFixture& f) { f.clipboard.offerText(QStringLiteral("other")); },
         ClipboardPasteError::clipboardChanged},
        {"focus moved before the key", [](PasteFixture& f) {
             // 20 ms falls within the wait before the key, so the terminal takes focus just before
             // the editor would have received it.
             f.scheduler.advance(std::chrono::milliseconds(20));
             f.windows.activateByUser(kTerminal);
         }, ClipboardPasteError::destinationChanged},
        {"no XTEST", [](PasteFixture& f) { f.windows.keysUnavailable = true; }, ClipboardPasteError::destinationChanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework sets a fixture up once per test, so each case rebuilds it by hand. The
        // windows are replaced before SetUp(), which activates the editor on the new ones and
        // builds a new controller.
        TearDown();
        windows = FakeDesktopWindows();
        outcome.reset();
        SetUp();
        // Set after the windows are replaced, which would wipe it, and before the paste starts.
        windows.modifiersHeld = c.modifierHeld;
        paste(kEditor);
        c.during(*this);
        // Long enough for the longest case, in which a held modifier is waited for until a second
        // has passed.
        scheduler.advance(std::chrono::milliseconds(1100));
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->error, c.error);
        EXPECT_TRUE(windows.sentKeys.isEmpty());
    }
}

// 600 ms is within the second allowed, so the paste is still waiting when the modifier is released
// and goes through in the next 100 ms.
TEST_F(PasteFixture, ModifierReleasedInTimeDelaysThePaste)
{
    windows.modifiersHeld = true;
    paste(kEditor);
    scheduler.advance(std::chrono::milliseconds(600));
    EXPECT_FALSE(outcome);
    windows.modifiersHeld = false;
    scheduler.advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->pasted());
}

TEST_F(PasteFixture, CancellationPassesThrough)
{
    CancellationSource source;
    // The held modifier keeps the paste waiting, so the cancellation arrives in the middle of it.
    // It is reported as cancelled, with no error set.
    windows.modifiersHeld = true;
    paste(kEditor, source.token());
    source.cancel();
    scheduler.advance(std::chrono::milliseconds(100));
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_FALSE(outcome->error);
    EXPECT_TRUE(windows.sentKeys.isEmpty());
}

TEST_F(PasteFixture, WithoutTrustNothingMovesAndSetupIgnoresSettings)
{
    trusted = false;
    paste(kEditor);
    // The refusal comes within the call itself, with no time advanced.
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->error, ClipboardPasteError::accessibilityRequired);
    EXPECT_EQ(focusReleases, 0);
    EXPECT_TRUE(windows.activationRequests.isEmpty());
    EXPECT_TRUE(controller->isSettingUpAccessibility());

    // The refused paste has started the setup, during which the settings window must not replace
    // the editor as destination. Finishing the setup then asks for the editor to be activated, the
    // first activation request of this test.
    windows.activateByUser(kSettings);
    EXPECT_EQ(controller->lastExternalApplication(), kEditor);
    controller->finishAccessibilitySetup();
    EXPECT_FALSE(controller->isSettingUpAccessibility());
    EXPECT_EQ(windows.activationRequests, QList<std::uint64_t>{kEditor.id}) << "back to where the user meant to paste";
}

// Both sentences begin with "Copied." because the entry is already on the clipboard when the
// direct paste fails. The second argument names the settings page and matters to the first
// sentence, so it is empty for the other.
TEST(ClipboardPasteError, SentencesSayHowToPasteByHand)
{
    EXPECT_EQ(clipboardPasteErrorDescription(ClipboardPasteError::accessibilityRequired, QStringLiteral("Accessibility")),
              QStringLiteral("Copied. Allow Korvel in system settings → Privacy & Security → Accessibility to paste "
                             "directly."));
    EXPECT_EQ(clipboardPasteErrorDescription(ClipboardPasteError::destinationChanged, {}),
              QStringLiteral("Copied. The destination lost focus; paste with Ctrl+V when you’re ready."));
}

} // namespace
} // namespace korvel
