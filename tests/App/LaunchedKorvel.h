#pragma once
// Korvel as the launcher builds it, started as the event loop would start it, its welcome
// guide already completed; a second one over the same home is a restart.

#include "App/Composition/PlatformServices.h"
#include "App/KorvelApp.h"
#include "App/Model/KorvelModel.h"
#include "Core/UserDefaults.h"
#include "Onboarding/KorvelOnboardingGate.h"
#include "Platform/HapticPerformer.h"
#include "tests/App/SilentSoundOutput.h"

#include <memory>

namespace korvel::test {

class LaunchedKorvel {
public:
    explicit LaunchedKorvel(UserDefaults& defaults) : m_app(completedGuide(defaults), m_services)
    {
        m_app.delegate().start();
    }
    ~LaunchedKorvel() { m_app.delegate().stop(); }
    LaunchedKorvel(const LaunchedKorvel&) = delete;
    LaunchedKorvel& operator=(const LaunchedKorvel&) = delete;

    KorvelAppDelegate& delegate() { return m_app.delegate(); }
    KorvelModel& model() { return m_app.delegate().model(); }

private:
    // The welcome guide would hold the rail.
    static UserDefaults& completedGuide(UserDefaults& defaults)
    {
        defaults.setString(QString::fromLatin1(KorvelOnboardingGate::key), QStringLiteral("completed"));
        return defaults;
    }

    PlatformServices m_services{std::make_unique<SilentSoundOutput>(), std::make_unique<NoHapticPerformer>()};
    KorvelApp m_app;
};

} // namespace korvel::test
