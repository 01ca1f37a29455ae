#include "App/KorvelLauncher.h"

#include "App/KorvelApp.h"
#include "App/Preferences/LanguageOverride.h"
#include "App/Composition/PlatformServices.h"
#include "App/Shell/KorvelLaunchRequest.h"
#include "App/Shell/KorvelSingleInstance.h"
#include "Core/Log.h"
#include "Core/UserDefaults.h"
#include "Generated/KorvelVersion.h"
#include "Meetings/Capture/MeetingAudioCaptureWorker.h"
#include "Platform/ApplicationIdentity.h"
#include "Platform/GraphicsDevice.h"
#include "Platform/JournalLog.h"
#include "Platform/ProcessMemory.h"
#include "Platform/UnixSignals.h"

#include <QApplication>
#include <QIcon>
#include <QQuickWindow>
#include <QSessionManager>
#include <QTimer>

namespace korvel {

namespace {
// What the running Korvel does for a start's request.
void perform(KorvelAppDelegate& delegate, KorvelLaunchRequest request)
{
    switch (request) {
    case KorvelLaunchRequest::reopen: return delegate.showKorvel();
    case KorvelLaunchRequest::settings: return delegate.showSettings();
    case KorvelLaunchRequest::welcomeGuide: return delegate.showOnboarding();
    case KorvelLaunchRequest::quit: return delegate.requestQuit(false);
    }
}

// Without a graphics processor, OpenGL is drawn on the processor by Mesa's driver, which costs
// more memory and start-up time than Qt Quick's software scene graph. Qt's own variables still
// choose when set.
void chooseSceneGraph()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    if (!hasRenderNode())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
} // namespace

int KorvelLauncher::main(int argc, char** argv)
{
    setAllocatorToReturnMemory();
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
    // Installed at once: a signal during start-up is handled once the event loop runs. When
    // the main thread is stuck and cannot, the recordings' own threads close their track files
    // and the process ends without it.
    KorvelAppDelegate* running = nullptr;
    UnansweredTermination unanswered;
    unanswered.lastWords = [deadline = unanswered.lastWordsDeadline] {
        MeetingAudioCaptureWorker::closeAllTracksBeforeExit(std::chrono::steady_clock::now() + deadline);
    };
    onTerminationSignals(
        [&running] {
            if (running)
                running->requestQuit(false);
            else
                QCoreApplication::quit();
        },
        std::move(unanswered));
    // A later start hands its request to the running Korvel and ends.
    KorvelSingleInstance instance;
    const KorvelLaunchRequest request = launchRequest(application.arguments());
    if (instance.sendToRunningInstance(launchMessage(request)))
        return 0;
    if (request == KorvelLaunchRequest::quit)
        return 0; // nothing runs, so nothing to quit
    instance.listen();
    chooseSceneGraph();

    const std::unique_ptr<UserDefaults> standardDefaults = PlatformServices::standardUserDefaults();
    LanguageOverride::apply(*standardDefaults);

    const auto services = PlatformServices::forThisComputer();
    KorvelApp app(*standardDefaults, *services);
    // Every quit goes through the delegate's guard; only the menu's can be answered.
    KorvelAppDelegate& delegate = app.delegate();
    QObject::connect(&delegate, &KorvelAppDelegate::terminateRequested, &app, [] { QCoreApplication::quit(); });
    running = &delegate;
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &delegate,
                     [&delegate](QSessionManager&) { delegate.requestQuit(false); });
    QObject::connect(&instance, &KorvelSingleInstance::messageReceived, &delegate, [&delegate](const QString& message) {
        if (const auto later = launchRequestFromMessage(message))
            perform(delegate, *later);
    });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, &KorvelAppDelegate::stop);
    QTimer::singleShot(0, &app, [&delegate, request] {
        delegate.start();
        // The first start shows the rail by itself; a window asked for opens once it runs.
        if (request != KorvelLaunchRequest::reopen)
            perform(delegate, request);
    });
    const int status = QApplication::exec();
    qCInfo(lcApp, "Korvel ended.");
    return status;
}

} // namespace korvel
