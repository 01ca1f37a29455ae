#pragma once
// One Korvel per user: the first instance listens on a local socket in a folder only the user
// may enter; a later start hands its request ("reopen" or "quit") to the first and ends.

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

namespace korvel {

class KorvelSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit KorvelSingleInstance(QString socketPath = defaultSocketPath(), QObject* parent = nullptr);
    ~KorvelSingleInstance() override;

    // The socket in the runtime folder, else in a folder of Korvel's own under the user's cache
    // that only the user may enter; empty when neither is private.
    static QString defaultSocketPath();

    // Hands `message` to a running instance; true when one took it.
    bool sendToRunningInstance(const QString& message) const;
    // Starts listening as the running instance; false when that is impossible.
    bool listen();

signals:
    // A later start's request.
    void messageReceived(const QString& message);

private:
    QString m_socketPath;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace korvel
