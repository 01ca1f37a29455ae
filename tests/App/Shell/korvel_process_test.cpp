#include "App/Shell/KorvelLaunchRequest.h"
#include "App/Shell/KorvelSingleInstance.h"
#include "Core/Uuid.h"
#include "tests/Platform/AccessibilityBus.h"
#include "tests/support/Fifo.h"
#include "tests/support/HeldFolder.h"
#include "tests/support/PointerClicks.h"
#include "tests/support/PrivateDesktop.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <optional>

namespace korvel {
namespace {

// Korvel with a home of its own, so the test never meets the user's settings or instance.
struct KorvelProcess {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    KorvelProcess()
    {
        for (const char* folder : {"config", "data", "runtime", "cache"})
            QDir(home.path()).mkpath(QString::fromLatin1(folder));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void start(QProcess& process, const QStringList& arguments = {})
    {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(KORVEL_EXECUTABLE), arguments);
    }
    // Starts Korvel with what it logs gathered in `log`.
    void startLogged(QProcess& process, QByteArray& log, const QStringList& arguments = {})
    {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&process, &QProcess::readyReadStandardError, [&] { log += process.readAllStandardError(); });
        process.start(QStringLiteral(KORVEL_EXECUTABLE), arguments);
    }
    QString socketPath() const { return home.filePath(QStringLiteral("runtime/korvel.instance")); }
    bool isListening() const { return QFileInfo::exists(socketPath()); }
    // Whether a Korvel greets a start from its event loop, as it does once it has started.
    bool answers() const
    {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        return socket.waitForConnected(1000) && socket.waitForReadyRead(1000) && socket.readAll().startsWith("ready");
    }
};

// A start from a terminal or a remote shell of the same user: no display of any kind, with
// Qt's platform named by QT_QPA_PLATFORM when `platform` is given (as scripts/run.sh does).
struct CommandLineRun {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};
CommandLineRun runWithoutDisplay(KorvelProcess& korvel, const QStringList& arguments, const QString& platform = {})
{
    QProcessEnvironment environment = korvel.environment;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(variable));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KORVEL_EXECUTABLE), arguments);
    CommandLineRun run;
    // The event loop runs meanwhile: a Korvel of this process answers on it.
    if (!test::pumpUntil([&] { return process.state() == QProcess::NotRunning; }, 30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

// `korvel --quit` to a Korvel that runs: one just started on a busy machine may not answer
// within the few seconds a start waits, and says so; it is asked again, as a user would.
CommandLineRun quitRunningKorvel(KorvelProcess& korvel)
{
    CommandLineRun run;
    for (int attempt = 0; attempt < 10; ++attempt) {
        run = runWithoutDisplay(korvel, {QStringLiteral("--quit")});
        if (!run.errors.contains("but does not answer."))
            break;
    }
    return run;
}

// A calendar folder Korvel reads, with one collection, "work", holding an event.
QString calendarFolderWithAnEvent(KorvelProcess& korvel)
{
    const QString calendars = korvel.home.filePath(QStringLiteral("calendars"));
    test::writeFile(calendars + QStringLiteral("/work/lunch.ics"),
                    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Korvel tests//EN\r\nBEGIN:VEVENT\r\nUID:lunch\r\n"
                    "DTSTAMP:20260101T000000Z\r\nSUMMARY:Lunch\r\nDTSTART:20260310T120000Z\r\n"
                    "DTEND:20260310T130000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    test::writeFile(korvel.home.filePath(QStringLiteral("config/korvel/defaults.json")),
                    "{\"calendarFolder\": \"" + QFile::encodeName(calendars) + "\"}");
    return calendars;
}

// Quits the Korvel started as `process` with `korvel --quit` and expects it to end as it always
// does: with status 0 and "Korvel ended.", which `log` gathers with the rest of what it logged.
void quitAndExpectTheEnd(KorvelProcess& korvel, QProcess& process, QByteArray& log)
{
    const CommandLineRun quit = quitRunningKorvel(korvel);
    EXPECT_EQ(quit.exitCode, 0) << quit.errors.toStdString();
    EXPECT_TRUE(test::pumpUntil([&] { return process.state() == QProcess::NotRunning; }, 30000))
        << "--quit left Korvel running";
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    log += process.readAllStandardError();
    EXPECT_TRUE(log.contains("Korvel ended.")) << log.toStdString();
}

// The options of the desktop entry's actions ("Exec=korvel --settings").
QList<QStringList> desktopEntryOptions()
{
    QList<QStringList> options;
    for (const QByteArray& line : test::readFile(QStringLiteral(KORVEL_DESKTOP_ENTRY)).split('\n'))
        if (line.startsWith("Exec=korvel "))
            options << QString::fromUtf8(line.mid(12)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return options;
}

TEST(KorvelCommandLine, AnswersWithoutADisplayAndStartsNothing)
{
    KorvelProcess korvel;
    const CommandLineRun help = runWithoutDisplay(korvel, {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0) << help.errors.toStdString();
    const QList<QStringList> actions = desktopEntryOptions();
    EXPECT_EQ(actions.size(), 3) << "the entry is read";
    for (const QStringList& options : actions)
        EXPECT_TRUE(help.output.contains(options.join(QLatin1Char(' ')).toUtf8())) << help.output.toStdString();

    const CommandLineRun version = runWithoutDisplay(korvel, {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0) << version.errors.toStdString();
    EXPECT_EQ(version.output, versionLine().toUtf8() + '\n');

    const CommandLineRun refused = runWithoutDisplay(korvel, {QStringLiteral("--bogus-flag")});
    EXPECT_EQ(refused.exitCode, 2) << refused.errors.toStdString();
    EXPECT_TRUE(refused.output.isEmpty());
    EXPECT_TRUE(refused.errors.contains("--bogus-flag")) << refused.errors.toStdString();
    EXPECT_TRUE(refused.errors.contains(commandLineUsage().toUtf8())) << refused.errors.toStdString();

    const CommandLineRun quit = runWithoutDisplay(korvel, {QStringLiteral("--quit")});
    EXPECT_EQ(quit.exitCode, 0) << "nothing runs, so nothing to quit: " << quit.errors.toStdString();
    // A start with nothing to hand over to and nowhere to show says so and ends, also with
    // the X platform named and no X display to open.
    for (const QString& platform : {QString(), QStringLiteral("xcb")}) {
        for (const QStringList& arguments :
             {QStringList{QStringLiteral("--settings")}, QStringList{QStringLiteral("--welcome-guide")}, QStringList{}}) {
            const CommandLineRun start = runWithoutDisplay(korvel, arguments, platform);
            EXPECT_EQ(start.exitCode, 1) << arguments.join(' ').toStdString() << " on platform "
                                         << platform.toStdString() << ": " << start.errors.toStdString();
            EXPECT_TRUE(start.errors.contains("no display")) << start.errors.toStdString();
        }
    }
    EXPECT_FALSE(korvel.isListening()) << "none of them started Korvel";
}

// The desktop entry's actions, and a plain start, reach the running Korvel from a shell
// without a display.
TEST(KorvelCommandLine, HandsRequestsToTheRunningKorvelWithoutADisplay)
{
    KorvelProcess korvel;
    KorvelSingleInstance running(korvel.socketPath());
    ASSERT_TRUE(running.listen());
    QStringList received;
    QObject::connect(&running, &KorvelSingleInstance::messageReceived,
                     [&](const QString& message) { received << message; });

    QList<QStringList> starts = desktopEntryOptions();
    starts.prepend({});
    for (const QStringList& arguments : std::as_const(starts)) {
        received.clear();
        const CommandLineRun run = runWithoutDisplay(korvel, arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString() << ": " << run.errors.toStdString();
        const QString expected =
            launchMessage(parseCommandLine(QStringList{QStringLiteral("korvel")} + arguments).request);
        EXPECT_TRUE(test::pumpUntil([&] { return received == QStringList{expected}; }))
            << arguments.join(' ').toStdString() << " gave " << received.join(' ').toStdString();
    }
}

// A Korvel that holds the lock, or an earlier version's socket without it, but takes nothing:
// a later start names it and fails instead of leaving its request there.
TEST(KorvelCommandLine, SaysWhenTheRunningKorvelDoesNotAnswer)
{
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "the lock held" : "an earlier version's socket");
        KorvelProcess korvel;
        const QByteArray path = QFile::encodeName(korvel.socketPath());
        const int lock = ::open(QFile::encodeName(korvel.socketPath() + QStringLiteral(".lock")).constData(),
                                O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(lock, 0);
        const QByteArray process = QByteArray::number(qint64(::getpid()));
        if (locked) {
            ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
            ASSERT_EQ(::write(lock, process.constData(), std::size_t(process.size())), process.size());
        }
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(listener, 8), 0);

        for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("--quit")}}) {
            const CommandLineRun run = runWithoutDisplay(korvel, arguments);
            EXPECT_EQ(run.exitCode, 1) << arguments.join(' ').toStdString() << ": " << run.errors.toStdString();
            EXPECT_TRUE(run.errors.contains("Korvel is running (process " + process + ") but does not answer."))
                << run.errors.toStdString();
        }
        EXPECT_TRUE(korvel.isListening()) << "its socket stays";
        // This version's starts never leave their request with it, to be carried out once it
        // wakes; an earlier version's socket takes it as it always did.
        QByteArray left;
        for (int connection; (connection = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
            char bytes[64];
            for (ssize_t count; (count = ::read(connection, bytes, sizeof bytes)) > 0;)
                left.append(bytes, count);
            ::close(connection);
        }
        EXPECT_EQ(left, locked ? QByteArray() : QByteArray("reopen\nquit\n"));
        ::close(listener);
        ::close(lock);
    }
}

TEST(KorvelProcess, SecondStartHandsOverAndSignalsEndIt)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs the test X server");
    KorvelProcess korvel;
    QProcess first;
    korvel.start(first);
    ASSERT_TRUE(test::pumpUntil([&] { return korvel.answers(); }, 60000)) << "the first instance answers";

    QProcess second;
    korvel.start(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

// Korvel's windows as a screen reader reads them over AT-SPI: a first start with --settings
// shows the settings window and the welcome guide, each with its controls named.
TEST(KorvelProcess, ItsWindowsAndTheirControlsReachAScreenReader)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs the test X server");
    KorvelProcess korvel;
    test::AccessibilityBus accessibility(korvel.environment);
    if (!accessibility.ready())
        KORVEL_SKIP_WITHOUT_SERVICE(accessibility.error().toStdString());
    korvel.environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), accessibility.sessionAddress());
    QProcess process;
    QByteArray log;
    korvel.startLogged(process, log, {QStringLiteral("--settings")});

    const struct {
        const char* window;
        const char* role;
        const char* name;
    } controls[] = {
        {"Korvel Settings", "check box", "Agenda"},
        {"Welcome to Korvel", "push button", "Skip the welcome guide"},
    };
    std::optional<test::AccessibleNode> application;
    const auto shown = [&] {
        for (const auto& control : controls) {
            const auto window = std::find_if(application->children.cbegin(), application->children.cend(),
                                             [&](const test::AccessibleNode& each) {
                                                 return each.name == QLatin1String(control.window);
                                             });
            if (window == application->children.cend()
                || !window->holds(QString::fromLatin1(control.role), QString::fromLatin1(control.name)))
                return false;
        }
        return true;
    };
    const bool read = test::pumpUntil([&] {
        application = accessibility.application(QStringLiteral("Korvel"));
        return application && shown();
    }, 60000);
    QStringList windows;
    if (application)
        for (const test::AccessibleNode& window : application->children)
            windows << window.role + QStringLiteral(" \"") + window.name + QStringLiteral("\" with ")
                           + QString::number(window.children.size()) + QStringLiteral(" children");
    EXPECT_TRUE(read) << (application ? "the application shows: " + windows.join(QStringLiteral(", ")).toStdString()
                                      : std::string("Korvel is not on the accessibility bus"))
                      << "\n" << log.toStdString();
    quitAndExpectTheEnd(korvel, process, log);
}

// Three starts at the same instant, again and again: one Korvel runs, the others hand it their
// request and end, and `--quit` reaches the one that runs.
TEST(KorvelProcess, OfThreeStartsAtTheSameInstantOneRunsAndQuitEndsIt)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs the test X server");
    KorvelProcess korvel;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        std::array<QProcess, 3> starts;
        std::array<QByteArray, 3> logs;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            starts[i].setProcessEnvironment(korvel.environment);
            QObject::connect(&starts[i], &QProcess::readyReadStandardError,
                             [&, i] { logs[i] += starts[i].readAllStandardError(); });
        }
        for (QProcess& start : starts)
            start.start(QStringLiteral(KORVEL_EXECUTABLE));
        const auto running = [&] {
            return std::count_if(starts.begin(), starts.end(),
                                 [](const QProcess& start) { return start.state() != QProcess::NotRunning; });
        };
        const auto started = [&] {
            for (std::size_t i = 0; i < starts.size(); ++i)
                if (starts[i].state() != QProcess::NotRunning && logs[i].contains("Korvel started."))
                    return true;
            return false;
        };
        // Bounds only a hang: the two that are not first end once the first answers, or once
        // they have waited for it, on a machine so busy that its start takes longer.
        EXPECT_TRUE(test::pumpUntil([&] { return running() == 1 && started(); }, 60000)) << running() << " run";
        for (std::size_t i = 0; i < starts.size(); ++i) {
            if (starts[i].state() != QProcess::NotRunning) {
                continue;
            }
            EXPECT_EQ(starts[i].exitStatus(), QProcess::NormalExit);
            EXPECT_TRUE(starts[i].exitCode() == 0 || logs[i].contains("but does not answer."))
                << starts[i].exitCode() << ": " << logs[i].toStdString();
        }
        EXPECT_TRUE(korvel.isListening());

        const CommandLineRun quit = quitRunningKorvel(korvel);
        EXPECT_EQ(quit.exitCode, 0) << quit.errors.toStdString();
        EXPECT_FALSE(quit.errors.contains("not running")) << quit.errors.toStdString();
        EXPECT_TRUE(test::pumpUntil([&] { return running() == 0; }, 30000)) << "--quit left Korvel running";
        for (QProcess& start : starts) {
            if (start.state() != QProcess::NotRunning) {
                start.kill();
                start.waitForFinished();
            }
        }
        if (HasFailure())
            break;
    }
}

// A runtime folder whose path is too long for a socket's address: the Korvel that runs still
// takes a later start's request, and `korvel --quit` ends it.
TEST(KorvelProcess, WithARuntimeFolderTooLongForASocketQuitEndsTheRunningKorvel)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs the test X server");
    KorvelProcess korvel;
    QString runtime = korvel.home.filePath(QStringLiteral("runtime-"));
    runtime += QString(115 - runtime.size(), QLatin1Char('r'));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    korvel.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The shared /tmp stays as it was.
    QDir().mkpath(korvel.home.filePath(QStringLiteral("tmp")));
    korvel.environment.insert(QStringLiteral("TMPDIR"), korvel.home.filePath(QStringLiteral("tmp")));
    QProcess process;
    process.setProcessEnvironment(korvel.environment);
    process.start(QStringLiteral(KORVEL_EXECUTABLE));
    QByteArray log;
    QObject::connect(&process, &QProcess::readyReadStandardError, [&] { log += process.readAllStandardError(); });
    ASSERT_TRUE(test::pumpUntil([&] { return log.contains("Korvel started."); }, 60000)) << log.toStdString();

    const CommandLineRun quit = quitRunningKorvel(korvel);
    EXPECT_EQ(quit.exitCode, 0) << quit.errors.toStdString();
    EXPECT_TRUE(test::pumpUntil([&] { return process.state() == QProcess::NotRunning; }, 30000))
        << "--quit left Korvel running: " << log.toStdString();
    EXPECT_FALSE(log.contains("Couldn't listen for later starts")) << log.toStdString();
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

// The process whose window has the X server's input focus; 0 when no client window has it.
qint64 focusedProcess()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowpid")});
    if (!xdotool.waitForFinished(30000) || xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0)
        return 0;
    return xdotool.readAllStandardOutput().trimmed().toLongLong();
}

// Set in the child that runs on the private desktop.
constexpr char kRestartDesktopVariable[] = "KORVEL_HOT_KEY_AFTER_RESTART_DESKTOP";

// The body, on a private X server with openbox and no other window: Korvel starts, the
// clipboard hot key gives its panel the keys, Escape closes it and Korvel quits; three times.
// Openbox still names the panel of the Korvel that quit active, and the next panel may get
// the same window id.
void hotKeyInKorvelsStartedOneAfterAnother()
{
    KorvelProcess korvel;
    test::writeFile(korvel.home.filePath(QStringLiteral("config/korvel/defaults.json")),
                    R"({"korvel.onboarding.v1": "completed"})");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QProcess process;
        korvel.start(process);
        ASSERT_TRUE(test::pumpUntil([&] { return korvel.answers(); }, 60000)) << "Korvel started";
        const qint64 started = process.processId();
        test::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+v")});
        EXPECT_TRUE(test::pumpUntil([&] { return focusedProcess() == started; }, 30000))
            << "the hot key gives Korvel's panel the keys";
        test::xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        const CommandLineRun quit = quitRunningKorvel(korvel);
        EXPECT_EQ(quit.exitCode, 0) << quit.errors.toStdString();
        ASSERT_TRUE(test::pumpUntil([&] { return process.state() == QProcess::NotRunning; }, 30000));
        if (::testing::Test::HasFailure())
            break;
    }
}

// Keyboard focus is the window manager's, so this runs in a child on a private X server with
// openbox alone.
TEST(KorvelProcess, TheClipboardHotKeyWorksInEachOfThreeKorvelsStartedInARow)
{
    test::testOnPrivateDesktop(kRestartDesktopVariable, hotKeyInKorvelsStartedOneAfterAnother,
                               {QStringLiteral("xdotool")});
}

// Nothing Korvel reads at start waits on a FIFO: one where the settings or a meeting's record
// belong is set aside or skipped, the log says why, and Korvel runs.
TEST(KorvelProcess, AFifoInPlaceOfTheSettingsOrAMeetingRecordHoldsNoStart)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs the test X server");
    KorvelProcess korvel;
    const QString settings = korvel.home.filePath(QStringLiteral("config/korvel/defaults.json"));
    const QString record = korvel.home.filePath(QStringLiteral("data/Korvel/Meetings/%1/meeting.json")
                                                    .arg(newUuidString()));
    test::makeFifo(settings);
    test::makeFifo(record);
    QProcess process;
    QByteArray log;
    korvel.startLogged(process, log);
    const QByteArray settingsLine = "The settings file " + QFile::encodeName(settings) + " is not a regular file; it was kept as "
                                    + QFile::encodeName(settings) + ".unreadable";
    const QByteArray recordLine = "It isn't a regular file.";
    // Bounds only a hang; a start that waits on a FIFO never writes these lines.
    EXPECT_TRUE(test::pumpUntil(
        [&] { return log.contains(settingsLine) && log.contains(recordLine) && log.contains("Korvel started."); }, 60000))
        << log.toStdString();
    EXPECT_EQ(process.state(), QProcess::Running);
    EXPECT_TRUE(test::isFifo(settings + QStringLiteral(".unreadable")));
    EXPECT_TRUE(test::isFifo(record)) << "an unreadable record stays where it is";

    const CommandLineRun quit = quitRunningKorvel(korvel);
    EXPECT_EQ(quit.exitCode, 0) << quit.errors.toStdString();
    EXPECT_TRUE(test::pumpUntil([&] { return process.state() == QProcess::NotRunning; }, 30000));
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
}

// A FIFO in place of a calendar's name and of a voice clip's transcript holds neither the reads of
// the calendars and the clips nor the quit: each is skipped with a log line, and `korvel --quit`
// ends Korvel as it always does.
TEST(KorvelProcess, AFifoInACalendarOrBesideAVoiceClipHoldsNeitherItsReadsNorTheQuit)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs the test X server");
    KorvelProcess korvel;
    const QString calendars = calendarFolderWithAnEvent(korvel);
    const QString calendarName = calendars + QStringLiteral("/held/displayname");
    test::makeFifo(calendarName);
    const QString clip = korvel.home.filePath(QStringLiteral("data/Korvel/Recordings/%1.m4a").arg(newUuidString()));
    test::writeFile(clip, "not audio");
    const QString transcript = clip.chopped(3) + QStringLiteral("json");
    test::makeFifo(transcript);

    QProcess process;
    QByteArray log;
    korvel.startLogged(process, log);
    const QByteArray calendarLine =
        "Skipped unreadable calendar file " + QFile::encodeName(calendarName) + ": It isn't a regular file.";
    const QByteArray transcriptLine =
        "Skipped unreadable transcript " + QFile::encodeName(transcript) + ": It isn't a regular file.";
    // Bounds only a hang; reads that wait on a FIFO never write these lines.
    EXPECT_TRUE(test::pumpUntil(
        [&] { return log.contains(calendarLine) && log.contains(transcriptLine) && log.contains("Korvel started."); },
        60000))
        << log.toStdString();

    // An open that waits on a FIFO stays in the kernel for good, one that only looked at it leaves at
    // once. (Whether the quit leaves a worker to the exit tells nothing here: on a starved machine a
    // worker that only scans can outlast the quit's few seconds.)
    EXPECT_TRUE(test::pumpUntil([&] { return test::threadsInAnOpen(process.processId()) == 0; }, 10000))
        << "a thread of Korvel waits in an open: " << log.toStdString();
    quitAndExpectTheEnd(korvel, process, log);
    EXPECT_TRUE(test::isFifo(calendarName) && test::isFifo(transcript)) << "what cannot be read stays where it is";
}

// A calendar on a disk that holds every open, as a hung network mount does, holds no quit: the
// walks stuck on it are left to the process's exit, each named in the log, and Korvel still ends
// with status 0 and "Korvel ended.".
TEST(KorvelProcess, ACalendarOnAHungDiskHoldsNoQuit)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs the test X server");
    KorvelProcess korvel;
    const QString calendars = calendarFolderWithAnEvent(korvel);
    test::writeFile(calendars + QStringLiteral("/work/displayname"), "Work\n");
    test::HeldFolder disk(calendars + QStringLiteral("/work"));
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << disk.unavailable().toStdString();
    disk.hold();

    QProcess process;
    QByteArray log;
    korvel.startLogged(process, log);
    ASSERT_TRUE(test::pumpUntil([&] { return disk.waiting() > 0 && log.contains("Korvel started."); }, 60000))
        << "a walk of the calendars opens the collection's name: " << log.toStdString();
    EXPECT_GT(test::threadsInAnOpen(process.processId()), 0) << "the held walk waits inside its open";

    quitAndExpectTheEnd(korvel, process, log);
    EXPECT_TRUE(log.contains("Calendar watch did not end in time; it is left to the process's exit.")) << log.toStdString();
    EXPECT_FALSE(disk.timedOut()) << "the quit waited until the disk let its walks go";
}

// The codec libraries load when audio is first read or written, and OpenCV with the first
// speaker network, not at every start.
TEST(KorvelProcess, StartsWithoutTheLibrariesLoadedOnFirstUse)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs the test X server");
    KorvelProcess korvel;
    QProcess process;
    korvel.start(process);
    ASSERT_TRUE(test::pumpUntil([&] { return korvel.answers(); }, 60000)) << "Korvel started";

    QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("libQt6Core")) << "the map is read";
    for (const char* library : {"libavcodec", "libavformat", "libavutil", "libswresample", "libopencv", "libKorvelOnnx"})
        EXPECT_FALSE(mapped.contains(library)) << library;

    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(15000));
}

} // namespace
} // namespace korvel
