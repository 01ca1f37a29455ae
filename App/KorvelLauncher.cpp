#include "App/KorvelLauncher.h"

#include "App/Composition/PlatformServices.h"
#include "App/KorvelApp.h"
#include "App/Shell/KorvelLaunchDisplay.h"
#include "App/Shell/KorvelLaunchRequest.h"
#include "App/Shell/KorvelSingleInstance.h"
#include "Core/Log.h"
#include "Core/ProcessEnd.h"
#include "Core/UserDefaults.h"
#include "Generated/KorvelVersion.h"
#include "Meetings/Capture/MeetingAudioCaptureWorker.h"
#include "Platform/ApplicationIdentity.h"
#include "Platform/GraphicsDevice.h"
#include "Platform/JournalLog.h"
#include "Platform/ProcessMemory.h"
#include "Platform/UnixSignals.h"
#include "Shared/Preferences/LanguageOverride.h"

#include <QApplication>
#include <QIcon>
#include <QQuickWindow>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <variant>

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

// What needs no display: the usage, the version, a refused command line and a request the
// running Korvel takes (from a terminal or a remote shell too). The status to end with, or
// the request this start goes on with as Korvel.
// No application object is made for it: the end of one runs Qt's post routines, which take
// away the accessibility Qt Quick installed as it was loaded, and no window or control of the
// application made next would reach a screen reader.
std::variant<int, KorvelLaunchRequest> answerWithoutDisplay(const QStringList& arguments, KorvelSingleInstance& instance)
{
    const KorvelCommandLine line = parseCommandLine(arguments);
    switch (line.action) {
    case KorvelCommandLine::Action::help:
        std::fputs(qPrintable(commandLineUsage()), stdout);
        return 0;
    case KorvelCommandLine::Action::version:
        std::fputs(qPrintable(versionLine() + QLatin1Char('\n')), stdout);
        return 0;
    case KorvelCommandLine::Action::refuse:
        std::fputs(qPrintable(QStringLiteral("korvel: %1\n\n%2").arg(line.error, commandLineUsage())), stderr);
        return 2;
    case KorvelCommandLine::Action::start: break;
    }
    // A later start hands its request to the running Korvel and ends; the first holds the
    // instance's lock from here on.
    const KorvelSingleInstance::Handover handover = instance.handOver(launchMessage(line.request));
    switch (handover.outcome) {
    case KorvelSingleInstance::Handover::Outcome::delivered: return 0;
    case KorvelSingleInstance::Handover::Outcome::noAnswer: {
        const QString stuck = handover.runningProcess > 0
            ? QCoreApplication::translate("KorvelCommandLine",
                                          "Korvel is running (process %1) but does not answer.")
                  .arg(handover.runningProcess)
            : QCoreApplication::translate("KorvelCommandLine", "Korvel is running but does not answer.");
        std::fputs(qPrintable(QStringLiteral("korvel: ") + stuck + QLatin1Char('\n')), stderr);
        return 1;
    }
    case KorvelSingleInstance::Handover::Outcome::first:
    case KorvelSingleInstance::Handover::Outcome::unavailable: break;
    }
    if (line.request == KorvelLaunchRequest::quit) {
        const QString notRunning = QCoreApplication::translate("KorvelCommandLine", "Korvel is not running.");
        std::fputs(qPrintable(notRunning + QLatin1Char('\n')), stderr);
        return 0;
    }
    if (!hasDisplayToOpen(arguments, QProcessEnvironment::systemEnvironment())) {
        const QString noDisplay = QCoreApplication::translate(
            "KorvelCommandLine", "Korvel is not running, and there is no display to start it on.");
        std::fputs(qPrintable(QStringLiteral("korvel: ") + noDisplay + QLatin1Char('\n')), stderr);
        return 1;
    }
    return line.request;
}

// Builds Korvel, runs its event loop and takes it down again; the status the loop ended with.
int runUntilQuit(QApplication& application, KorvelSingleInstance& instance, KorvelLaunchRequest request,
                 KorvelAppDelegate*& running)
{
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
    // Requests that came while Korvel started wait on the socket and are answered once the
    // event loop runs.
    instance.listen();
    // From here on, a wait for a worker at the end is bounded.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, &processEnd::begin);
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, &KorvelAppDelegate::stop);
    QTimer::singleShot(0, &app, [&delegate, request] {
        delegate.start();
        // The first start shows the rail by itself; a window asked for opens once it runs.
        if (request != KorvelLaunchRequest::reopen)
            perform(delegate, request);
    });
    return QApplication::exec();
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
    KorvelSingleInstance instance;
    const std::variant<int, KorvelLaunchRequest> answer = answerWithoutDisplay(commandLineArguments(argc, argv), instance);
    if (const int* status = std::get_if<int>(&answer))
        return *status;
    const KorvelLaunchRequest request = std::get<KorvelLaunchRequest>(answer);

    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/Resources/KorvelMark.svg")));
    ignoreFileSizeLimitSignal();
    // An accessory application: closing a window never ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Installed at once: a signal during start-up is handled once the event loop runs. When
    // the main thread is stuck and cannot, before its event loop runs or in it, the recordings'
    // own threads close their track files and the process ends without it.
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
    chooseSceneGraph();

    const int status = runUntilQuit(application, instance, request, running);
    running = nullptr;
    // Only once everything is saved may the next start become the running Korvel.
    instance.release();
    qCInfo(lcApp, "Korvel ended.");
    // A worker left running may still use what the static destructors and the application's
    // own would take down: the process ends here, without them.
    if (processEnd::leftWorkBehind()) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

} // namespace korvel
