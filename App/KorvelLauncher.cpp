#include "App/KorvelLauncher.h"

#include "App/KorvelApp.h"
#include "App/Preferences/LanguageOverride.h"
#include "App/PlatformServices.h"
#include "App/Shell/KorvelSingleInstance.h"
#include "Core/Log.h"
#include "Generated/KorvelVersion.h"
#include "Platform/ApplicationIdentity.h"
#include "Platform/DesktopSettings/PortalReducedMotion.h"
#include "Platform/JournalLog.h"
#include "Platform/JsonFileUserDefaults.h"
#include "Platform/StandardLocations.h"
#include "Platform/UnixSignals.h"
#include "Rendering/Presentation/ReducedMotion.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>
#include <QTimer>

namespace korvel {

int KorvelLauncher::main(int argc, char** argv)
{
    installJournalLogHandler();
    QApplication::setApplicationName(QStringLiteral("Korvel"));
    QApplication::setOrganizationDomain(QStringLiteral("korvel.app"));
    QApplication::setDesktopFileName(QString::fromLatin1(kDesktopID));
    QApplication::setApplicationVersion(QString::fromLatin1(kKorvelVersion));
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/Resources/KorvelMark.svg")));
    ignoreFileSizeLimitSignal();
    // An accessory application: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Installed at once: a signal during start-up is handled once the event loop runs.
    KorvelAppDelegate* running = nullptr;
    onTerminationSignals([&running] {
        if (running)
            running->requestQuit(false);
        else
            QCoreApplication::quit();
    });
    // A later start hands its request to the running Korvel and ends.
    KorvelSingleInstance instance;
    const bool quitRequested = application.arguments().contains(QStringLiteral("--quit"));
    if (instance.sendToRunningInstance(quitRequested ? QStringLiteral("quit") : QStringLiteral("reopen")))
        return 0;
    if (quitRequested)
        return 0; // nothing runs, so nothing to quit
    instance.listen();

    JsonFileUserDefaults standardDefaults(userDefaultsFilePath());
    LanguageOverride::apply(standardDefaults);

    // The desktop's reduce-motion setting feeds the process-wide answer views read.
    PortalReducedMotion reducedMotion;
    QObject::connect(&reducedMotion, &PortalReducedMotion::changed, [](bool reduced) { setSystemReducesMotion(reduced); });
    reducedMotion.start();

    const auto services = PlatformServices::forThisComputer();
    KorvelApp app(standardDefaults, *services);
    // Every quit goes through the delegate's guard; only the menu's can be answered.
    KorvelAppDelegate& delegate = app.delegate();
    QObject::connect(&delegate, &KorvelAppDelegate::terminateRequested, &app, [] { QCoreApplication::quit(); });
    running = &delegate;
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &delegate,
                     [&delegate](QSessionManager&) { delegate.requestQuit(false); });
    QObject::connect(&instance, &KorvelSingleInstance::messageReceived, &delegate, [&delegate](const QString& message) {
        if (message == QLatin1String("quit"))
            delegate.requestQuit(false);
        else if (message == QLatin1String("reopen"))
            delegate.showKorvel();
    });
    QTimer::singleShot(0, &app, [&delegate] { delegate.applicationDidFinishLaunching(); });
    const int status = QApplication::exec();
    app.delegate().applicationWillTerminate();
    qCInfo(lcApp, "Korvel ended.");
    return status;
}

} // namespace korvel
