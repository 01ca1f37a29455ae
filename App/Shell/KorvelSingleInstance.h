#pragma once
// One Korvel per user: the first instance listens on a local socket in the user's runtime
// folder; a later start hands its request ("reopen" or "quit") to the first and ends.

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

    // The socket in $XDG_RUNTIME_DIR, else one named after the user in the temporary folder.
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
