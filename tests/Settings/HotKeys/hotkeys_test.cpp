/*
 * Checks shortcuts without any user interface: turning key events into stored combinations,
 * reading them back, and the controller that registers them with fake global hot keys. A
 * combination travels from keysym and Qt modifiers to a key code with a modifier mask, then to
 * JSON in the defaults, where the next controller picks it up. Loading grabs nothing; a key is
 * held after registerShortcut(), and recording lets go of it for a while. Hot key ids 1, 2 and 3
 * belong to the clipboard, meeting search and mark moment.
 */
#include "Core/UserDefaults.h"
#include "TestDoubles/FakeGlobalHotKeys.h"
#include "Settings/HotKeys/ClipboardShortcutController.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

constexpr std::uint32_t kKeysymA = 'a';
constexpr std::uint32_t kKeysymV = 'v';
constexpr HotKeyModifiers kCtrlAlt = HotKeyModifier::control | HotKeyModifier::alt;

TEST(ClipboardShortcut, KeyEventsAndLabels)
{
    struct Case {
        std::uint32_t keysym;
        Qt::KeyboardModifiers modifiers;
        std::optional<std::uint32_t> storedModifiers; // none: refused
        const char* label;
    };
    // The masks add up from one bit per modifier: 0x1000 for Ctrl, 0x800 for Alt, 0x200 for Shift
    // and 0x100 for Super, so Ctrl+Alt is 0x1800. Shift does not count as a modifier on its own,
    // and F1 and Return are refused even with Ctrl.
    const Case cases[] = {
        {kKeysymA, Qt::ShiftModifier, std::nullopt, ""},
        {kKeysymA, Qt::NoModifier, std::nullopt, ""},
        {kKeysymA, Qt::ControlModifier | Qt::ShiftModifier, 0x1200, "Ctrl+Shift+A"},
        {kKeysymA, Qt::MetaModifier | Qt::ShiftModifier, 0x300, "Shift+Super+A"},
        {kKeysymV, Qt::ControlModifier | Qt::AltModifier, 0x1800, "Ctrl+Alt+V"},
        {' ', Qt::AltModifier, 0x800, "Alt+Space"},
        {0xffbe /* F1 */, Qt::ControlModifier, std::nullopt, ""},
        {0xff0d /* Return */, Qt::ControlModifier, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto shortcut = ClipboardShortcut::fromKeyEvent(c.keysym, c.modifiers);
        // Stops on a mismatch, so past this line both optionals are filled or both are empty and
        // the dereferences below are valid.
        ASSERT_EQ(shortcut.has_value(), c.storedModifiers.has_value()) << c.label << " " << c.keysym;
        if (shortcut) {
            EXPECT_EQ(shortcut->modifiers, *c.storedModifiers) << c.label;
            EXPECT_EQ(shortcut->label(), QString::fromUtf8(c.label));
            EXPECT_EQ(shortcut->keysym(), c.keysym) << "the key code maps back";
        }
    }
    EXPECT_EQ(ClipboardShortcut::fromKeyEvent(kKeysymV, Qt::ControlModifier)->keyCode, 9u);
}

TEST(ClipboardShortcut, KeyCodeTableRoundTrips)
{
    for (std::uint32_t code = 0; code < 128; ++code) {
        // A keysym of 0 marks a code without a key, and such codes are skipped. If two codes
        // shared a keysym, one of them would fail to map back.
        if (const std::uint32_t keysym = keysymForKeyCode(code)) {
            EXPECT_EQ(keyCodeForKeysym(keysym), code);
        }
    }
    // The loop would also accept a table with its keys swapped consistently, so a few entries are
    // pinned by value.
    EXPECT_EQ(keysymForKeyCode(46), std::uint32_t('m'));
    EXPECT_EQ(keysymForKeyCode(11), std::uint32_t('b'));
    EXPECT_EQ(keysymForKeyCode(10), 0u) << "a key code outside the table";
}

TEST(ClipboardShortcut, StoredForms)
{
    const ClipboardShortcut ctrlShiftA{0, 0x1200, QStringLiteral("A")};
    EXPECT_EQ(decodeStoredShortcut(storedShortcut(ctrlShiftA)), std::optional<ClipboardShortcut>(ctrlShiftA));
    EXPECT_EQ(storedShortcut(std::nullopt), Json(nullptr));
    // The result is an optional inside an optional: the outer one is empty when the value cannot
    // be read, the inner one when the user cleared the shortcut. Null is therefore a valid value
    // that means no shortcut.
    const auto none = decodeStoredShortcut(Json(nullptr));
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());
    // These all parse as JSON, so the refusal comes from decoding: wrong types, a missing key
    // label, a negative key code, and a key code given as text. The mask 6144 is 0x1800, a valid
    // Ctrl+Alt.
    for (const char* garbage : {R"("Ctrl+V")", "[]", "3", R"({"keyCode":9,"modifiers":6144})",
                                R"({"keyCode":-1,"modifiers":6144,"key":"V"})",
                                R"({"keyCode":"9","modifiers":6144,"key":"V"})"})
        EXPECT_FALSE(decodeStoredShortcut(*parseJson(garbage)).has_value()) << garbage;
}

// Controllers made here share one set of defaults and one set of hot keys. Making a second one for
// the same purpose plays the part of a restart. The tests declare their controllers after this
// object, so those are destroyed first.
struct Controllers {
    MemoryUserDefaults defaults;
    FakeGlobalHotKeys hotKeys;
    std::unique_ptr<ClipboardShortcutController> make(KorvelShortcutPurpose purpose)
    {
        return std::make_unique<ClipboardShortcutController>(defaults, purpose, hotKeys);
    }
};

TEST(ClipboardShortcutController, FreshInstallRegistersTwoKeysAndMarkMomentOnlyWhileActive)
{
    Controllers c;
    auto clipboard = c.make(KorvelShortcutPurpose::clipboard);
    auto search = c.make(KorvelShortcutPurpose::meetingSearch);
    auto mark = c.make(KorvelShortcutPurpose::markMoment);
    EXPECT_EQ(clipboard->label(), QStringLiteral("Ctrl+Alt+V"));
    EXPECT_EQ(search->label(), QStringLiteral("Ctrl+Alt+M"));
    EXPECT_EQ(mark->label(), QStringLiteral("Ctrl+Alt+B"));
    EXPECT_EQ(c.hotKeys.grabCount(), 0) << "loading grabs nothing";

    // Set before registering, so that registerShortcut() leaves this key free; activating it later
    // takes the grab without another call.
    mark->setActive(false);
    for (auto* controller : {clipboard.get(), search.get(), mark.get()})
        controller->registerShortcut();
    EXPECT_TRUE(c.hotKeys.isGrabbed(1));
    EXPECT_TRUE(c.hotKeys.isGrabbed(2));
    EXPECT_FALSE(c.hotKeys.isGrabbed(3));
    mark->setActive(true);
    EXPECT_TRUE(c.hotKeys.isGrabbed(3));
    mark->setActive(false);
    EXPECT_FALSE(c.hotKeys.isGrabbed(3));

    // An inactive key still reports a conflict.
    c.hotKeys.take('b', kCtrlAlt);
    // Registering while inactive still has to try the combination, or the settings could not warn
    // about a conflict until the key was needed.
    mark->registerShortcut();
    EXPECT_EQ(mark->errorMessage(), QStringLiteral("That shortcut is already in use. Choose another combination."));
}

TEST(ClipboardShortcutController, ClearedKeyStaysClearedAndUnreadableGivesNone)
{
    Controllers c;
    // The temporary controller is gone after this line, so the next one knows about the clearing
    // from the defaults alone.
    c.make(KorvelShortcutPurpose::clipboard)->clearShortcut();
    EXPECT_EQ(c.defaults.value(QStringLiteral("korvel.clipboard.shortcut")), Json(nullptr));
    auto reloaded = c.make(KorvelShortcutPurpose::clipboard);
    EXPECT_FALSE(reloaded->hasShortcut());
    reloaded->registerShortcut();
    EXPECT_EQ(c.hotKeys.grabCount(), 0);

    // A plain string is not a stored shortcut. It leaves the controller without one, so a damaged
    // setting does not quietly grab the default key.
    c.defaults.setString(QStringLiteral("korvel.meeting-search.shortcut"), QStringLiteral("garbage"));
    EXPECT_FALSE(c.make(KorvelShortcutPurpose::meetingSearch)->hasShortcut()) << "the default is not restored";
}

TEST(ClipboardShortcutController, HeldKeyInvokesOnce)
{
    Controllers c;
    auto controller = c.make(KorvelShortcutPurpose::clipboard);
    int invoked = 0;
    controller->setOnInvoke([&] { ++invoked; });
    controller->registerShortcut();
    // Presses without a release in between imitate the keyboard's auto-repeat. The hot key
    // receives all five, but the action runs for the first; a release arms it again.
    for (int repeat = 0; repeat < 5; ++repeat)
        ASSERT_TRUE(c.hotKeys.press(kKeysymV, kCtrlAlt));
    EXPECT_EQ(invoked, 1);
    c.hotKeys.releaseKey(kKeysymV, kCtrlAlt);
    c.hotKeys.press(kKeysymV, kCtrlAlt);
    EXPECT_EQ(invoked, 2);
}

TEST(ClipboardShortcutController, RegistrationFailures)
{
    Controllers c;
    c.hotKeys.take(kKeysymV, kCtrlAlt);
    auto controller = c.make(KorvelShortcutPurpose::clipboard);
    controller->registerShortcut();
    EXPECT_EQ(controller->errorMessage(), QStringLiteral("That shortcut is already in use. Choose another combination."));
    EXPECT_FALSE(c.hotKeys.isGrabbed(1));
    EXPECT_TRUE(controller->hasShortcut()) << "the stored combination stays";

    // The combination is still taken at this point, yet the message changes: an unavailable hot
    // key service is reported ahead of the conflict.
    c.hotKeys.unavailable = true;
    controller->registerShortcut();
    EXPECT_EQ(controller->errorMessage(), QStringLiteral("Couldn’t register the shortcut. Choose another combination."));
}

TEST(ClipboardShortcutController, RecordingReleasesTheKeyAndEveryExitRegistersAgain)
{
    Controllers c;
    auto controller = c.make(KorvelShortcutPurpose::clipboard);
    int invoked = 0;
    controller->setOnInvoke([&] { ++invoked; });
    controller->registerShortcut();

    controller->beginRecording();
    EXPECT_TRUE(controller->isRecording());
    // This press must not reach the action either, which is why the count at the end is 1 and not
    // 2.
    EXPECT_FALSE(c.hotKeys.press(kKeysymV, kCtrlAlt)) << "the old combination is released while recording";
    EXPECT_FALSE(controller->capture('a', Qt::ShiftModifier)) << "Shift alone is ignored";
    EXPECT_TRUE(controller->isRecording());
    controller->cancelRecording();
    EXPECT_EQ(controller->label(), QStringLiteral("Ctrl+Alt+V"));
    EXPECT_TRUE(c.hotKeys.isGrabbed(1));

    controller->beginRecording();
    // A successful capture ends recording, stores the combination and registers it in one step, so
    // the press below works without another registerShortcut().
    EXPECT_TRUE(controller->capture('a', int(Qt::ControlModifier | Qt::ShiftModifier)));
    EXPECT_FALSE(controller->isRecording());
    EXPECT_EQ(controller->label(), QStringLiteral("Ctrl+Shift+A"));
    EXPECT_TRUE(c.hotKeys.press(kKeysymA, HotKeyModifier::control | HotKeyModifier::shift));
    EXPECT_EQ(invoked, 1);
    EXPECT_EQ(c.make(KorvelShortcutPurpose::clipboard)->label(), QStringLiteral("Ctrl+Shift+A")) << "stored";
}

} // namespace
} // namespace korvel
