#include "App/Shell/KorvelSingleInstance.h"

#include "Core/Log.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace korvel {

namespace {
constexpr int kTimeoutMs = 1000;
constexpr qint64 kLongestMessage = 64;
}

KorvelSingleInstance::KorvelSingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath))
{
}

KorvelSingleInstance::~KorvelSingleInstance() = default;

QString KorvelSingleInstance::defaultSocketPath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime + QStringLiteral("/korvel.instance");
    return QDir::tempPath() + QStringLiteral("/korvel-%1.instance").arg(::getuid());
}

bool KorvelSingleInstance::sendToRunningInstance(const QString& message) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    socket.write(message.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(kTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

bool KorvelSingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketPath)) {
        // Nobody answered on it, so the socket is left over from an instance that ended.
        QLocalServer::removeServer(m_socketPath);
        if (!m_server->listen(m_socketPath)) {
            qCWarning(lcApp, "Couldn't listen for later starts: %s", qPrintable(m_server->errorString()));
            return false;
        }
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > kLongestMessage)
                        socket->abort();
                    return;
                }
                const QString message = QString::fromUtf8(socket->readLine(kLongestMessage).trimmed());
                socket->disconnectFromServer();
                emit messageReceived(message);
            });
        }
    });
    return true;
}

} // namespace korvel
