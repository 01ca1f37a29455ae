/*
 * Builds the delegate with the application object and destroys it with it; starting is left to
 * whoever calls delegate().
 */
#include "App/KorvelApp.h"

namespace korvel {

KorvelApp::KorvelApp(UserDefaults& standardDefaults, PlatformServices& services, QObject* parent)
    : QObject(parent), m_delegate(std::make_unique<KorvelAppDelegate>(standardDefaults, services))
{
}

KorvelApp::~KorvelApp() = default;

} // namespace korvel

#include "moc_KorvelApp.cpp"
