/*
 * Drives KorvelHotKeys with in-memory defaults and a fake key grabber. A press enters through the
 * fake and comes out as one of three signals, which the spies count. The mark-moment key follows
 * the recording state passed to bind(), while menu labels need no bind() at all.
 */
#include "App/Shell/KorvelHotKeys.h"
#include "Core/UserDefaults.h"
#include "Settings/HotKeys/ClipboardShortcut.h"
#include "Settings/HotKeys/ClipboardShortcutController.h"
#include "TestDoubles/FakeGlobalHotKeys.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <tuple>

using namespace korvel;

namespace {

// Presses the default shortcut for the purpose, so it suits only tests that leave the stored
// shortcuts alone. The result is what press() returned; the key is released first, so the next
// press starts from a key that is up.
bool pressHotKey(FakeGlobalHotKeys& keys, KorvelShortcutPurpose purpose)
{
    const ClipboardShortcut shortcut = defaultShortcut(purpose);
    const bool held = keys.press(shortcut.keysym(), shortcut.hotKeyModifiers());
    keys.releaseKey(shortcut.keysym(), shortcut.hotKeyModifiers());
    return held;
}

} // namespace

// Each key runs its own action; the mark-moment key is grabbed only while a meeting records.
TEST(KorvelHotKeys, EachKeyRunsItsActionAndMarkMomentOnlyWhileRecording)
{
    MemoryUserDefaults defaults;
    FakeGlobalHotKeys keys;
    QStringList log;
    test::FakeMeetingStore meetings{log};
    KorvelHotKeys hotKeys(defaults, keys);
    QSignalSpy clipboard(&hotKeys, &KorvelHotKeys::clipboardPressed);
    QSignalSpy search(&hotKeys, &KorvelHotKeys::meetingSearchPressed);
    QSignalSpy mark(&hotKeys, &KorvelHotKeys::markMomentPressed);
    hotKeys.bind(meetings.recording());

    EXPECT_TRUE(pressHotKey(keys, KorvelShortcutPurpose::clipboard));
    EXPECT_TRUE(pressHotKey(keys, KorvelShortcutPurpose::meetingSearch));
    EXPECT_FALSE(pressHotKey(keys, KorvelShortcutPurpose::markMoment));
    EXPECT_EQ(std::tuple(clipboard.count(), search.count(), mark.count()), std::tuple(1, 1, 0));

    meetings.setActive(QUuid::createUuid());
    // The new recording state takes effect through posted calls, so they are delivered before the
    // key is tried.
    test::deliverPostedCalls();
    EXPECT_TRUE(pressHotKey(keys, KorvelShortcutPurpose::markMoment));
    EXPECT_EQ(mark.count(), 1);

    meetings.setActive(std::nullopt);
    test::deliverPostedCalls();
    EXPECT_FALSE(pressHotKey(keys, KorvelShortcutPurpose::markMoment));

    hotKeys.unbind();
    // The mark-moment key already went with the meeting, so zero here shows that the clipboard and
    // search keys were let go too.
    EXPECT_EQ(keys.grabCount(), 0);
}

// The menu names a key only while it is set and is a single character (a stored key such
// as "F5" from another installation is left out).
TEST(KorvelHotKeys, TheMenuNamesOnlyASetSingleCharacterKey)
{
    MemoryUserDefaults defaults;
    defaults.setValue(shortcutDefaultsKey(KorvelShortcutPurpose::meetingSearch),
                      storedShortcut(ClipboardShortcut{96, ClipboardShortcut::kControl, QStringLiteral("F5")}));
    FakeGlobalHotKeys keys;
    KorvelHotKeys hotKeys(defaults, keys);
    // Nothing is stored for this purpose, so the label comes from its default shortcut.
    EXPECT_EQ(hotKeys.menuLabel(KorvelShortcutPurpose::markMoment), QStringLiteral("Ctrl+Alt+B"));
    EXPECT_EQ(hotKeys.menuLabel(KorvelShortcutPurpose::meetingSearch), std::nullopt);

    hotKeys.controller(KorvelShortcutPurpose::markMoment).clearShortcut();
    EXPECT_EQ(hotKeys.menuLabel(KorvelShortcutPurpose::markMoment), std::nullopt);
}
