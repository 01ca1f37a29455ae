#pragma once
// Keeps the now-playing helper alive: runs "/usr/bin/perl <launcher> <libKorvelMedia.so>",
// decodes its standard output, writes command lines to its standard input, forwards its
// standard error to ours, and restarts it after every end, waiting 1, 2, 4 … at most 30 s;
// a helper's first snapshot brings the wait back to 1 s.

#include "Core/Clock.h"
#include "Core/SerialWorker.h"
#include "Modules/Media/MediaHelperConnection.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class QProcess;

namespace korvel {

struct MediaHelperLaunch {
    QString interpreterPath = QStringLiteral("/usr/bin/perl");
    QString scriptPath;
    QString libraryPath;

    // The installed layout, the build tree's too: <prefix>/bin/korvel,
    // <prefix>/share/korvel/korvel-media.pl and <prefix>/lib/korvel/libKorvelMedia.so.
    static MediaHelperLaunch besideExecutable(const QString& executableFolderPath);
};

class SystemMediaConnection final : public QObject, public MediaHelperConnection {
    Q_OBJECT
public:
    static constexpr double kFirstDelaySeconds = 1;
    static constexpr double kLongestDelaySeconds = 30;

    SystemMediaConnection(MediaHelperLaunch launch, Scheduler& scheduler, QObject* parent = nullptr);
    // Ends a running helper.
    ~SystemMediaConnection() override;

    void setCallbacks(SnapshotCallback onSnapshot, FailureCallback onFailure) override;
    void start() override;
    void stop() override;
    void send(const QString& command, std::optional<double> position = std::nullopt,
              std::optional<bool> playing = std::nullopt) override;

    // The wait before the next restart.
    double reconnectDelay() const { return m_reconnectDelay; }
    bool isRunning() const { return m_process != nullptr; }
    bool isWaitingToRestart() const { return m_waiting; }

    static QString cannotStartMessage();
    static QString reconnectingMessage();

private:
    void ended(std::uint64_t launchID);

    MediaHelperLaunch m_launch;
    Scheduler& m_scheduler;
    SnapshotCallback m_onSnapshot;
    FailureCallback m_onFailure;
    QProcess* m_process = nullptr; // owned; set exactly while a helper runs
    std::unique_ptr<MediaSnapshotStream> m_stream;
    std::uint64_t m_launchID = 0; // identifies m_process; results of any other launch are dropped
    TimerHandle m_reconnect;
    bool m_waiting = false; // a restart is scheduled
    double m_reconnectDelay = kFirstDelaySeconds;
    // Last, so its thread stops first, before the streams' callbacks lose this object.
    SerialWorker m_decoding{QString::fromLatin1(MediaSnapshotStream::kWorkerName)};
};

} // namespace korvel
