#include "tests/support/PrivateDesktop.h"

#include "tests/support/TestSupport.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <optional>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "tests/Platform/X11WindowManagerReady.h"

namespace korvel::test {

namespace {

void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000))
        process.kill();
    process.waitForFinished(1000);
}

struct PrivateDesktopRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    // The child ran to the end and its one test passed.
    bool passed() const { return finished && exitCode == 0 && output.contains("[  PASSED  ] 1 test"); }
};

// Why the private desktop cannot run here (not on xcb, a program missing); nullopt when it can.
std::optional<QString> privateDesktopUnavailable(const QStringList& programs)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QStringLiteral("needs an X server (runs under scripts/with-test-services.sh with QT_QPA_PLATFORM=xcb)");
    for (const QString& program : QStringList{QStringLiteral("Xvfb"), QStringLiteral("openbox")} + programs) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return QStringLiteral("needs ") + program;
    }
    return std::nullopt;
}

// Waits until the window manager on `display` makes new windows active and, when
// `withCompositor`, a compositor owns the screen's compositing selection.
bool desktopReady(const QString& display, bool withCompositor)
{
    Display* client = XOpenDisplay(display.toLatin1().constData());
    if (!client)
        return false;
    const Atom compositing = XInternAtom(client, "_NET_WM_CM_S0", False);
    const bool ready = awaitWindowManagerActivatingNewWindows(client)
                    && pumpUntil([&] { return !withCompositor || XGetSelectionOwner(client, compositing) != None; },
                                 60000);
    XCloseDisplay(client);
    return ready;
}

// Lays `monitors` over the screen of `display`: the first takes the screen's output, so RandR
// shows no other monitor beside them.
bool setMonitors(const QString& display, const QList<QRect>& monitors)
{
    Display* client = XOpenDisplay(display.toLatin1().constData());
    if (!client)
        return false;
    const Window root = DefaultRootWindow(client);
    XRRScreenResources* resources = XRRGetScreenResources(client, root);
    const bool hasOutput = resources && resources->noutput > 0;
    for (qsizetype i = 0; hasOutput && i < monitors.size(); ++i) {
        XRRMonitorInfo* monitor = XRRAllocateMonitor(client, i == 0 ? 1 : 0);
        const QRect& rect = monitors[i];
        monitor->name = XInternAtom(client, QStringLiteral("DP-%1").arg(i + 1).toLatin1().constData(), False);
        monitor->primary = i == 0;
        monitor->x = rect.x();
        monitor->y = rect.y();
        monitor->width = rect.width();
        monitor->height = rect.height();
        // 96 dots an inch, as the server takes its screen to have.
        monitor->mwidth = rect.width() * 254 / 960;
        monitor->mheight = rect.height() * 254 / 960;
        if (i == 0)
            monitor->outputs[0] = resources->outputs[0];
        XRRSetMonitor(client, root, monitor);
        XRRFreeMonitors(monitor);
    }
    if (resources)
        XRRFreeScreenResources(resources);
    XSync(client, False);
    XCloseDisplay(client);
    return hasOutput;
}

// Runs the test `testName` ("Suite.Name") in a child with `variable` set to 1.
PrivateDesktopRun runOnPrivateDesktop(const QString& testName, const char* variable, const QStringList& compositor,
                                      const PrivateScreen& screen)
{
    PrivateDesktopRun run;
    // The server finds a free number itself and writes it once it listens, so tests starting
    // desktops at once never share one. It keeps its state (the monitors) when its last client
    // leaves.
    QProcess xserver;
    const QString size = QStringLiteral("%1x%2x24").arg(screen.size.width()).arg(screen.size.height());
    xserver.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", size, "-nolisten", "tcp", "-noreset"});
    QByteArray written;
    // A busy machine may take seconds to start each program: a minute bounds only a hang.
    if (xserver.waitForStarted(60000))
        pumpUntil([&] {
            written += xserver.readAllStandardOutput();
            return written.contains('\n') || xserver.state() == QProcess::NotRunning;
        }, 60000);
    const QString number = QString::fromLatin1(written).trimmed();
    if (!written.contains('\n') || number.isEmpty()) {
        run.output = "Xvfb did not start";
        stopProcess(xserver);
        return run;
    }
    const QString display = QLatin1Char(':') + number;
    if (!screen.monitors.isEmpty() && !setMonitors(display, screen.monitors)) {
        run.output = "the monitors could not be set";
        stopProcess(xserver);
        return run;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess windowManager;
    windowManager.setProcessEnvironment(environment);
    windowManager.start(QStringLiteral("openbox"), {});
    QProcess compositing;
    if (!compositor.isEmpty()) {
        compositing.setProcessEnvironment(environment);
        compositing.start(compositor.first(), compositor.mid(1));
    }
    if (!desktopReady(display, !compositor.isEmpty())) {
        run.output = "the window manager or the compositor did not start";
        stopProcess(compositing);
        stopProcess(windowManager);
        stopProcess(xserver);
        return run;
    }

    environment.insert(QString::fromLatin1(variable), QStringLiteral("1"));
    for (const QString& setting : screen.environment)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName});
    run.finished = child.waitForFinished(120000);
    if (!run.finished)
        stopProcess(child);
    run.exitCode = child.exitCode();
    run.output = child.readAll();
    stopProcess(compositing);
    stopProcess(windowManager);
    stopProcess(xserver);
    return run;
}

} // namespace

void testOnPrivateDesktop(const char* variable, const std::function<void()>& body, const QStringList& programs,
                          const QStringList& compositor, const PrivateScreen& screen)
{
    if (qEnvironmentVariableIsSet(variable)) {
        body();
        return;
    }
    if (const std::optional<QString> unavailable = privateDesktopUnavailable(programs))
        KORVEL_SKIP_WITHOUT_SERVICE(unavailable->toStdString());
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const QString name = QString::fromLatin1(test->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(test->name());
    const PrivateDesktopRun run = runOnPrivateDesktop(name, variable, compositor, screen);
    EXPECT_TRUE(run.passed()) << run.output.toStdString();
}

} // namespace korvel::test
