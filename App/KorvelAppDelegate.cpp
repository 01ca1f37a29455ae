#include "App/KorvelAppDelegate.h"

#include "App/Model/KorvelModel.h"

#include "Core/Log.h"

namespace korvel {

KorvelAppDelegate::KorvelAppDelegate(UserDefaults& standardDefaults, QObject* parent)
    : QObject(parent), m_model(std::make_unique<KorvelModel>(standardDefaults))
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

KorvelRailController* KorvelAppDelegate::targetRail(bool)
{
    return nullptr;
}

void KorvelAppDelegate::showSettings()
{
    emit settingsRequested();
}

void KorvelAppDelegate::showKorvel()
{
    if (targetRail(true) == nullptr)
        showSettings();
}

} // namespace korvel
