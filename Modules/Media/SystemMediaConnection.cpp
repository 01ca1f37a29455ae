/*
 * Keeps a helper process running that reports what plays, and sends it commands. Its output goes
 * to a stream that decodes on a worker, and the snapshots return to the main thread for the
 * callback. When the helper ends, ended() reports it and schedules another start() after a growing
 * delay. Each launch has its own number, and queued work that carries an old one is ignored.
 */
#include "Modules/Media/SystemMediaConnection.h"

#include "Core/Json.h"
#include "Core/MainThread.h"
#include "Core/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

KORVEL_DEFINE_LOG(lcMedia, "Media")

namespace korvel {

namespace {

constexpr int kStartWaitMs = 5000;
constexpr int kTerminateWaitMs = 1000;

bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

MediaHelperLaunch MediaHelperLaunch::besideExecutable(const QString& executableFolderPath)
{
    // The paths are relative to the executable folder's parent: for /usr/bin the script is
    // /usr/share/korvel/korvel-media.pl.
    const QDir prefix(QDir(executableFolderPath).absoluteFilePath(QStringLiteral("..")));
    MediaHelperLaunch launch;
    launch.scriptPath = QDir::cleanPath(prefix.absoluteFilePath(QStringLiteral("share/korvel/korvel-media.pl")));
    launch.libraryPath = QDir::cleanPath(prefix.absoluteFilePath(QStringLiteral("lib/korvel/libKorvelMedia.so")));
    return launch;
}

QString SystemMediaConnection::cannotStartMessage()
{
    return QCoreApplication::translate("SystemMediaConnection",
                                       "System media couldn’t start. Reopen Korvel to try again.");
}

QString SystemMediaConnection::reconnectingMessage()
{
    return QCoreApplication::translate("SystemMediaConnection", "Reconnecting to system media…");
}

SystemMediaConnection::SystemMediaConnection(MediaHelperLaunch launch, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_launch(std::move(launch)), m_scheduler(scheduler)
{
}

SystemMediaConnection::~SystemMediaConnection()
{
    stop();
}

void SystemMediaConnection::setCallbacks(SnapshotCallback onSnapshot, FailureCallback onFailure)
{
    m_onSnapshot = std::move(onSnapshot);
    m_onFailure = std::move(onFailure);
}

void SystemMediaConnection::start()
{
    // Also covers a reconnect timer that fires after start() was called by hand: it finds the new
    // process and does nothing.
    if (m_process)
        return;
    m_waiting = false;
    const auto fail = [this] {
        if (m_onFailure)
            m_onFailure(cannotStartMessage());
    };
    // A missing file is reported without a reconnect timer, since ended() is the one place that
    // sets it.
    if (!isFile(m_launch.interpreterPath) || !isFile(m_launch.scriptPath) || !isFile(m_launch.libraryPath)) {
        fail();
        return;
    }

    const std::uint64_t id = ++m_launchID;
    m_process = new QProcess(this);
    m_process->setProgram(m_launch.interpreterPath);
    m_process->setArguments({QFileInfo(m_launch.scriptPath).absoluteFilePath(),
                             QFileInfo(m_launch.libraryPath).absoluteFilePath()});
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Snapshots hop back to the main thread, where only the current launch's count.
    m_stream = std::make_unique<MediaSnapshotStream>(m_decoding, [this, id](const MediaSnapshot& snapshot) {
        postTo(this, [this, id, snapshot] {
            if (!m_process || m_launchID != id)
                return;
            // The delay goes back to its first value on a snapshot, not on a launch, so a helper
            // that starts and dies without reporting anything keeps being retried more slowly.
            m_reconnectDelay = kFirstDelaySeconds;
            if (m_onSnapshot)
                m_onSnapshot(snapshot);
        });
    });
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this, id] {
        if (m_process && m_launchID == id)
            m_stream->receive(m_process->readAllStandardOutput());
    });
    // A write to a helper that has gone fails here (Qt writes with SIGPIPE blocked).
    connect(m_process, &QProcess::errorOccurred, this, [this, id](QProcess::ProcessError error) {
        // Ending the helper leads to its finished signal, and from there to the usual reconnect.
        if (error == QProcess::WriteError && m_process && m_launchID == id)
            m_process->terminate();
    });
    // The end goes through the decoding worker, behind the chunks already queued, so a
    // helper's last snapshots arrive before its end is handled.
    connect(m_process, &QProcess::finished, this, [this, id] {
        m_decoding.post([this, id] { postTo(this, [this, id] { ended(id); }); });
    });

    m_process->start(QIODevice::ReadWrite);
    // Blocks the calling thread for up to five seconds. A helper that doesn't start is cleaned up
    // and reported, not retried.
    if (!m_process->waitForStarted(kStartWaitMs)) {
        qCWarning(lcMedia) << "The now-playing helper didn't start:" << m_process->errorString();
        stop();
        fail();
    }
}

void SystemMediaConnection::ended(std::uint64_t launchID)
{
    if (!m_process || m_launchID != launchID)
        return;
    // Clears m_process, without which the later start() would return at once.
    stop();
    if (m_onFailure)
        m_onFailure(reconnectingMessage());
    const double wait = m_reconnectDelay;
    // Doubles the delay for the next failure, up to the longest one; this reconnect still uses the
    // value read before.
    m_reconnectDelay = std::min(wait * 2, kLongestDelaySeconds);
    m_waiting = true;
    m_reconnect = m_scheduler.after(seconds(wait), [this] {
        m_waiting = false;
        start();
    });
}

void SystemMediaConnection::stop()
{
    m_reconnect.cancel();
    m_waiting = false;
    if (!m_process)
        return;
    QProcess* process = m_process;
    // Cleared before the waits below, so that a callback which runs meanwhile finds no current
    // process.
    m_process = nullptr;
    m_stream.reset();
    ++m_launchID; // nothing of the old helper counts from here on
    // The finished signal of a helper stopped on purpose must not reach ended(), which would
    // launch it again.
    QObject::disconnect(process, nullptr, this, nullptr);
    if (process->state() != QProcess::NotRunning) {
        process->closeWriteChannel();
        process->terminate();
        // The helper gets one second to leave after its input closes and it is asked to terminate;
        // then it is killed and waited for once more, so stop() can block for about two seconds.
        if (!process->waitForFinished(kTerminateWaitMs)) {
            process->kill();
            process->waitForFinished(kTerminateWaitMs);
        }
    }
    delete process;
}

void SystemMediaConnection::send(const QString& command, std::optional<double> position, std::optional<bool> playing)
{
    // Commands are dropped, not queued, while no helper runs.
    if (!m_process || m_process->state() != QProcess::Running)
        return;
    // One JSON object per line. An absent value leaves its key out: a position of 12.5 without a
    // playing state gives "command" and "position" alone.
    Json line = Json::object();
    line["command"] = toStdString(command);
    if (position)
        line["position"] = *position;
    if (playing)
        line["playing"] = *playing;
    try {
        QByteArray bytes = serializeJson(line);
        bytes.append('\n');
        if (m_process->write(bytes) != bytes.size())
            m_process->terminate();
    } catch (const JsonDecodeError&) {
        m_process->terminate(); // a position that isn't finite
    }
}

} // namespace korvel

#include "moc_SystemMediaConnection.cpp"
