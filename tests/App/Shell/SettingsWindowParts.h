#pragma once
// What the settings window shows in its tests: preferences, the three hot keys and an updater
// without a feed.

#include "Core/UserDefaults.h"
#include "Settings/HotKeys/ClipboardShortcutController.h"
#include "Settings/KorvelSettingsController.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "TestDoubles/FakeGlobalHotKeys.h"
#include "TestDoubles/NullUpdater.h"
#include "Updates/KorvelUpdateController.h"

namespace korvel::test {

struct SettingsParts {
    MemoryUserDefaults defaults;
    KorvelPreferences preferences{defaults};
    KorvelSettingsController controller{&preferences, {}, [] { return true; }};
    FakeGlobalHotKeys hotKeys;
    ClipboardShortcutController clipboard{defaults, KorvelShortcutPurpose::clipboard, hotKeys};
    ClipboardShortcutController search{defaults, KorvelShortcutPurpose::meetingSearch, hotKeys};
    ClipboardShortcutController mark{defaults, KorvelShortcutPurpose::markMoment, hotKeys};
    KorvelUpdateController updates{std::make_unique<NullUpdater>(defaults), defaults, nullptr, nullptr};
};

} // namespace korvel::test
