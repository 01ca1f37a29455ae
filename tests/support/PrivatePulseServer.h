/*
 * Runs a pulseaudio process whose socket path is fixed at construction, so stop() followed by
 * start() brings a server back where its clients last found it. start() polls through pactl()
 * until the server answers, and korvelClients() reads the server's client list the same way. The
 * folder passed in must outlast the server's use, since only paths into it are kept.
 */
#pragma once
// A PulseAudio server of the test's own, on a socket in a temporary folder, that can go away
// and come back at the same address.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace korvel::test {

class PrivatePulseServer {
public:
    explicit PrivatePulseServer(const QTemporaryDir& dir)
        : m_runtimePath(dir.filePath(QStringLiteral("runtime"))), m_socketPath(dir.filePath(QStringLiteral("native")))
    {
    }
    ~PrivatePulseServer() { stop(); }

    QString address() const { return QStringLiteral("unix:") + m_socketPath; }

    bool start()
    {
        QDir().mkpath(m_runtimePath);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimePath);
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")); // the test server owns the bus name
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // -n skips the default startup script, so the two -L modules are what the server is told
        // to load: the socket and a null sink. The idle time of -1 keeps it up while no client is
        // connected.
        m_process.start(QStringLiteral("pulseaudio"),
                        {QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                         QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"), QStringLiteral("-n"),
                         QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix socket=") + m_socketPath,
                         QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=private_sink"),
                         QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=error")});
        if (!m_process.waitForStarted())
            return false;
        // A started process may not listen yet, so a pactl query that succeeds is the sign of
        // readiness. The pauses add up to 5 seconds (100 times 50 ms), with the queries' own time
        // on top. When they run out the process is left to stop() or the destructor.
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (pactl({QStringLiteral("info")}))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        // Waits for the end after a kill too, so the process is gone before a new start() reuses
        // m_process.
        m_process.waitForFinished();
    }

    bool pactl(const QStringList& arguments, QString* output = nullptr) const
    {
        QProcess process;
        process.start(QStringLiteral("pactl"), QStringList{QStringLiteral("--server=") + address()} + arguments);
        // On failure `output` keeps what it held.
        if (!process.waitForFinished(5000) || process.exitCode() != 0)
            return false;
        if (output)
            *output = QString::fromUtf8(process.readAllStandardOutput());
        return true;
    }

    // The clients connected under Korvel's name.
    int korvelClients() const
    {
        QString listing;
        // The result is not checked: when pactl fails the listing stays empty and the count is 0,
        // the same as for a server with no such client.
        pactl({QStringLiteral("list"), QStringLiteral("clients")}, &listing);
        return int(listing.count(QStringLiteral("application.name = \"Korvel\"")));
    }

private:
    QString m_runtimePath;
    QString m_socketPath;
    QProcess m_process;
};

} // namespace korvel::test
