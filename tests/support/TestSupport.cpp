/*
 * Gives tests a grip on the Qt event loop and on state the whole process shares: environment
 * variables, the file mode mask and the message handler. Whatever is replaced is kept and put back
 * afterwards, so uses of the same state must nest and not overlap. The waiting helpers process
 * events on the calling thread, so callbacks can run inside them. The file helpers throw when a
 * file cannot be opened, so a test does not go on with data it never had.
 */
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include <cstring>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <sys/stat.h>

namespace korvel::test {

bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        // `done` gets a last look after the deadline, since the condition may have come true after
        // the loop tested it.
        if (deadline.hasExpired())
            return done();
        // processEvents returns as soon as nothing is pending, so the short sleep keeps the loop
        // from spinning while it waits for other threads or processes.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void pumpFor(int milliseconds)
{
    // The deadline is tested before the first pass, so a duration of 0 processes no events.
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void deliverPostedCalls(int rounds)
{
    // Each pass delivers what was queued before it; calls posted meanwhile wait for the next.
    for (int round = 0; round < rounds; ++round)
        QCoreApplication::sendPostedEvents();
}

TemporaryHome::TemporaryHome()
{
    for (const char* name :
         {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "PULSE_SERVER"}) {
        // An unset variable is kept as nullopt, apart from one set to an empty value, so that the
        // destructor can unset it again.
        m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    }
    // A runtime folder of its own keeps Korvel's instance socket apart from other tests';
    // the sound server stays the one of the shared runtime folder.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // This has to come before XDG_RUNTIME_DIR is changed below, because the address is built from
    // the old folder: /run/user/1000 gives unix:/run/user/1000/pulse/native. A PULSE_SERVER that
    // is already set is left as it is.
    if (!runtime.isEmpty() && !qEnvironmentVariableIsSet("PULSE_SERVER"))
        qputenv("PULSE_SERVER", "unix:" + runtime + "/pulse/native");
    const QString ownRuntime = path() + QStringLiteral("/.runtime");
    QDir().mkpath(ownRuntime);
    // The XDG rules want the runtime folder open to its owner only, mode 0700.
    QFile::setPermissions(ownRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", ownRuntime.toUtf8());
    qputenv("HOME", path().toUtf8());
    qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
    qputenv("XDG_CACHE_HOME", (path() + QStringLiteral("/.cache")).toUtf8());
}

TemporaryHome::~TemporaryHome()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

int fileMode(const QString& path)
{
    struct stat info {};
    // The mask drops the file type but keeps the setuid, setgid and sticky bits: a regular file's
    // 0100644 becomes 0644.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// umask returns the mask it replaces, so one call both sets and saves. With 022, a file asked for
// as 0666 comes out as 0644.
UsualFileModeMask::UsualFileModeMask() : m_previous(::umask(022)) {}

UsualFileModeMask::~UsualFileModeMask() { ::umask(mode_t(m_previous)); }

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& data)
{
    // Missing parent folders are made first, so a test can write straight to a nested path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

namespace {

// Guards the category and the collected warnings, since messages can come from any thread while
// the handler is installed.
std::mutex g_logMutex;
const char* g_loggedCategory = nullptr;
QStringList g_loggedWarnings;
QtMessageHandler g_previousHandler = nullptr;

void keepWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        std::lock_guard lock(g_logMutex);
        if (type == QtWarningMsg && context.category && std::strcmp(context.category, g_loggedCategory) == 0) {
            g_loggedWarnings.append(message);
            return;
        }
    }
    // Reached with the lock released, so other threads' messages do not wait for the earlier
    // handler.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

// One call at a time: category, list and previous handler are single globals, and a call made
// inside `run` would clear what the outer one has collected.
QStringList loggedWarnings(const char* category, const std::function<void()>& run)
{
    {
        std::lock_guard lock(g_logMutex);
        g_loggedCategory = category;
        g_loggedWarnings.clear();
    }
    g_previousHandler = qInstallMessageHandler(keepWarning);
    run();
    qInstallMessageHandler(g_previousHandler);
    std::lock_guard lock(g_logMutex);
    return std::exchange(g_loggedWarnings, {});
}

} // namespace korvel::test
