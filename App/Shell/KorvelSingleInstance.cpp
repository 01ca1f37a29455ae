#include "App/Shell/KorvelSingleInstance.h"

#include "Core/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvel {

namespace {
constexpr int kTimeoutMs = 1000;
constexpr qint64 kLongestMessage = 64;

// `path` as a folder that only this user may enter, made when missing; empty when something
// else is there: another user's folder, one open to others, or a link.
QString privateFolder(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat status = {};
    if (::lstat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()
        || (status.st_mode & 077) != 0)
        return {};
    return path;
}
} // namespace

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
    // Never a name in a shared folder such as /tmp, where another user could listen first.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder = cache.isEmpty() ? QString() : privateFolder(cache + QStringLiteral("/korvel/instance"));
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/korvel.instance");
}

bool KorvelSingleInstance::sendToRunningInstance(const QString& message) const
{
    if (m_socketPath.isEmpty())
        return false;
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
    if (m_socketPath.isEmpty()) {
        qCWarning(lcApp, "Couldn't listen for later starts: no private folder for the socket");
        return false;
    }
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

#include "moc_KorvelSingleInstance.cpp"
