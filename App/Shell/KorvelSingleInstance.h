#pragma once
// One Korvel per user: an exclusive lock on a file beside the socket, in a folder only the user
// may enter, decides which start runs; it listens on the socket, and a later start waits for
// it to answer, hands it its request ("reopen" or "quit") and ends.

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

class QLocalServer;

namespace korvel {

class KorvelSingleInstance : public QObject {
    Q_OBJECT
public:
    // How long a start waits for the running Korvel to take its request.
    static constexpr std::chrono::milliseconds kAnswerWait{5000};

    explicit KorvelSingleInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    // Stops listening (see release()).
    ~KorvelSingleInstance() override;

    // The socket in the runtime folder, else in a folder of Korvel's own under the user's cache
    // that only the user may enter; empty when neither is private. When that path is too long
    // for a socket's address, a short name that stands for it, the same for every start, in a
    // folder "korvel-<uid>" in the temporary folder that only the user may enter; empty when
    // that folder is not private.
    static QString defaultSocketPath();
    // The lock file that belongs to `socketPath`.
    static QString lockPath(const QString& socketPath);

    struct Handover {
        enum class Outcome {
            delivered,  // the running Korvel took the request
            first,      // nobody runs: this process holds the lock and the socket
            noAnswer,   // a Korvel runs but did not take the request in time
            unavailable // no private folder: this process runs without the others knowing
        };
        Outcome outcome = Outcome::unavailable;
        qint64 runningProcess = 0; // the Korvel that did not answer; 0 when unknown
    };
    // Hands `message` to the running Korvel once it answers, waiting up to `answerWait` for
    // that (a Korvel that does not answer in time is never sent it), or, when nobody holds the
    // lock, takes it and binds the socket. Blocks the calling thread.
    Handover handOver(const QString& message, std::chrono::milliseconds answerWait = kAnswerWait);
    // Starts taking later starts' requests on this thread's event loop; takes the lock first when
    // handOver() has not. False when another process holds it or the socket cannot be bound.
    bool listen();
    // Stops listening, removes the socket and gives up the lock, in that order, so that a start
    // that takes the lock next never loses its socket to this process.
    void release();

signals:
    // A later start's request.
    void messageReceived(const QString& message);

private:
    bool takeLock();
    bool bindSocket();
    qint64 lockHolder() const;

    QString m_socketPath;
    int m_lock = -1;     // the lock file, held while this process is the running Korvel
    int m_listener = -1; // the bound socket until the server takes it
    bool m_owner = false;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace korvel
