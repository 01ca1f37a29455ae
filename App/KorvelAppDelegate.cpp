#include "App/KorvelAppDelegate.h"

#include "App/Model/KorvelModel.h"
#include "App/PlatformServices.h"

#include "Core/Log.h"

namespace korvel {

KorvelAppDelegate::KorvelAppDelegate(UserDefaults& standardDefaults, PlatformServices& services, QObject* parent)
    : QObject(parent),
      m_services(services),
      m_model(std::make_unique<KorvelModel>(standardDefaults,
                                            std::make_unique<KorvelStoreFactory>(&services.feedback())))
{
}

KorvelAppDelegate::~KorvelAppDelegate() = default;

void KorvelAppDelegate::applicationDidFinishLaunching()
{
    if (m_launched)
        return;
    m_launched = true;
    qCInfo(lcApp, "Korvel started.");
}

void KorvelAppDelegate::applicationWillTerminate()
{
    m_launched = false;
}

void KorvelAppDelegate::showSettings()
{
    emit settingsRequested();
}

void KorvelAppDelegate::showKorvel()
{
    showSettings();
}

} // namespace korvel
