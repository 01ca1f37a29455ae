/*
 * Checks how the stored language override is read, applied and removed, then what the
 * application's two menu commands and the request for the reminders do. The override test works on
 * an in-memory defaults store alone. The other two build a whole KorvelApp over such a store with
 * silent sound and no haptics, and reach the delegate through it.
 */
#include "App/Composition/PlatformServices.h"
#include "App/KorvelApp.h"
#include "App/Model/KorvelModel.h"
#include "Core/NotificationCenter.h"
#include "Core/UserDefaults.h"
#include "Modules/Reminders/RemindersNotifications.h"
#include "Platform/HapticPerformer.h"
#include "Platform/Sound/SoundOutput.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "Shared/Preferences/LanguageOverride.h"
#include "tests/App/AppCommands.h"
#include "tests/App/SilentSoundOutput.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSignalSpy>

using namespace korvel;

TEST(LanguageOverride, ReadsTheStoredListOrStringAndAppliesTheFirst)
{
    // Applying an override changes the default QLocale of the whole process, so the one found here
    // is put back at the end. Without that, tests run later in the same process could see German.
    const QLocale before;
    MemoryUserDefaults defaults;
    EXPECT_TRUE(LanguageOverride::apply(defaults).isEmpty());

    // The empty entry is skipped: the list reads as de-DE, en, and de-DE is applied.
    defaults.setValue(QStringLiteral("AppleLanguages"), Json::array({"", "de-DE", "en"}));
    EXPECT_EQ(LanguageOverride::stored(defaults), (QStringList{QStringLiteral("de-DE"), QStringLiteral("en")}));
    EXPECT_EQ(LanguageOverride::apply(defaults), QStringLiteral("de-DE"));
    EXPECT_EQ(QLocale().language(), QLocale::German);

    LanguageOverride::store(defaults, QStringLiteral("fr"));
    EXPECT_EQ(LanguageOverride::stored(defaults), QStringList{QStringLiteral("fr")});
    // A plain string is read as well as a list. This one names no known language, so nothing
    // counts as applied.
    defaults.setString(QStringLiteral("AppleLanguages"), QStringLiteral("zz-unknown"));
    EXPECT_TRUE(LanguageOverride::apply(defaults).isEmpty());
    LanguageOverride::store(defaults, QString());
    EXPECT_FALSE(defaults.contains(QStringLiteral("AppleLanguages")));
    QLocale::setDefault(before);
}

TEST(KorvelApp, CommandsInMenuOrderAndShowKorvelFallsBackToSettings)
{
    MemoryUserDefaults defaults;
    PlatformServices services(std::make_unique<SilentSoundOutput>(), std::make_unique<NoHapticPerformer>());
    KorvelApp app(defaults, services);
    auto commands = appCommands(app.delegate());
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].title, QStringLiteral("Korvel Settings…"));
    EXPECT_EQ(commands[0].shortcut, QKeySequence(QStringLiteral("Ctrl+,")));
    EXPECT_EQ(commands[1].title, QStringLiteral("Show Korvel"));
    EXPECT_EQ(commands[1].shortcut, QKeySequence(QStringLiteral("Ctrl+Shift+D")));

    // No display has a rail yet, so "Show Korvel" opens settings.
    QSignalSpy settings(&app.delegate(), &KorvelAppDelegate::settingsRequested);
    // The fallback and the settings command emit the signal once each, 1 + 1 = 2. Nothing is
    // pumped before the count, so both have to emit it during the call.
    commands[1].action();
    commands[0].action();
    EXPECT_EQ(settings.count(), 2);
}

TEST(KorvelApp, AskingForTheRemindersTurnsTheirModuleOn)
{
    MemoryUserDefaults defaults;
    PlatformServices services(std::make_unique<SilentSoundOutput>(), std::make_unique<NoHapticPerformer>());
    KorvelApp app(defaults, services);
    KorvelPreferences& preferences = app.delegate().model().preferences();
    // Switched off first, so that finding the module enabled below can only come from the
    // notification.
    preferences.setEnabled(false, QStringLiteral("reminders"));
    ASSERT_FALSE(preferences.enabledIDs().contains(QStringLiteral("reminders")));
    NotificationCenter::shared().post(kShowRemindersNotification);
    EXPECT_TRUE(test::pumpUntil([&] { return preferences.enabledIDs().contains(QStringLiteral("reminders")); }));
}
