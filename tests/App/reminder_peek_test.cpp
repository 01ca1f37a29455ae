#include "App/Composition/PlatformServices.h"
#include "App/KorvelApp.h"
#include "App/Rail/KorvelRails.h"
#include "Core/UserDefaults.h"
#include "Onboarding/KorvelOnboardingGate.h"
#include "Platform/HapticPerformer.h"
#include "Platform/Sound/SoundOutput.h"
#include "tests/App/SilentSoundOutput.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWindow>

using namespace korvel;

namespace {

QWindow* visibleWindowTitled(const QString& title)
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->title() == title)
            return window;
    return nullptr;
}

} // namespace

// The rails as the delegate wires them: a reminder may not peek out of the rail while the
// settings window is on screen, and may again once it is closed.
TEST(KorvelApp, NoReminderPeekWhileTheSettingsWindowShows)
{
    test::TemporaryHome home;
    MemoryUserDefaults defaults;
    // The welcome guide would hold the rail.
    defaults.setString(QString::fromLatin1(KorvelOnboardingGate::key), QStringLiteral("completed"));
    PlatformServices services(std::make_unique<SilentSoundOutput>(), std::make_unique<NoHapticPerformer>());
    KorvelApp app(defaults, services);
    KorvelAppDelegate& delegate = app.delegate();
    delegate.start();
    ASSERT_NE(delegate.rails(), nullptr);
    const KorvelRails& rails = *delegate.rails();
    // Once the launch reveal has passed.
    ASSERT_TRUE(test::pumpUntil([&] { return rails.canPresentReminderPeek(); }));

    delegate.showSettings();
    QWindow* settings = visibleWindowTitled(QStringLiteral("Korvel Settings"));
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(rails.canPresentReminderPeek());

    settings->close();
    EXPECT_TRUE(test::pumpUntil([&] { return rails.canPresentReminderPeek(); }));
    delegate.stop();
}
