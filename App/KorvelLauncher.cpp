#include "App/KorvelLauncher.h"

#include "App/KorvelApp.h"
#include "App/LanguageOverride.h"
#include "App/PlatformServices.h"
#include "Core/Log.h"
#include "Platform/ApplicationIdentity.h"
#include "Platform/DesktopSettings/PortalReducedMotion.h"
#include "Platform/JournalLog.h"
#include "Platform/JsonFileUserDefaults.h"
#include "Platform/StandardLocations.h"
#include "Platform/UnixSignals.h"
#include "Rendering/Presentation/ReducedMotion.h"

#include <QApplication>
#include <QTimer>

namespace korvel {

int KorvelLauncher::main(int argc, char** argv)
{
    installJournalLogHandler();
    QApplication::setApplicationName(QStringLiteral("Korvel"));
    QApplication::setOrganizationDomain(QStringLiteral("korvel.app"));
    QApplication::setDesktopFileName(QString::fromLatin1(kDesktopID));
    QApplication application(argc, argv);
    // An accessory application: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    quitOnTerminationSignals();

    JsonFileUserDefaults standardDefaults(userDefaultsFilePath());
    LanguageOverride::apply(standardDefaults);

    // The desktop's reduce-motion setting feeds the process-wide answer views read.
    PortalReducedMotion reducedMotion;
    QObject::connect(&reducedMotion, &PortalReducedMotion::changed, [](bool reduced) { setSystemReducesMotion(reduced); });
    reducedMotion.start();

    const auto services = PlatformServices::forThisComputer();
    KorvelApp app(standardDefaults, *services);
    QTimer::singleShot(0, &app, [&app] { app.delegate().applicationDidFinishLaunching(); });
    const int status = QApplication::exec();
    app.delegate().applicationWillTerminate();
    qCInfo(lcApp, "Korvel ended.");
    return status;
}

} // namespace korvel
