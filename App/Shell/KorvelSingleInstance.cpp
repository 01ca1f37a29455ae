#include "App/Shell/KorvelSingleInstance.h"

#include "Core/Log.h"
#include "Core/RegularFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

namespace korvel {

namespace {
constexpr qint64 kLongestMessage = 64;
// What the running Korvel writes to each start that connects, from its event loop: only then
// does the start send its request, so a Korvel that does not answer is never left one.
constexpr char kGreeting[] = "ready\n";
constexpr auto kRetryPause = std::chrono::milliseconds(20);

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

bool socketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    return true;
}

// `path` when a socket's address holds it; else a name made from it that does, in a folder of
// the user's own in the temporary folder: only the user may enter it, so a name there is
// never another user's listener.
QString fittingSocketPath(const QString& path)
{
    sockaddr_un address;
    if (socketAddress(path, address))
        return path;
    const QString folder = privateFolder(QDir::tempPath() + QStringLiteral("/korvel-%1").arg(::geteuid()));
    if (folder.isEmpty())
        return {};
    const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256).toHex();
    return folder + QLatin1Char('/') + QString::fromLatin1(digest.left(16)) + QStringLiteral(".instance");
}

struct Delivery {
    enum class Result { answered, noAnswer, nobody };
    Result result = Result::nobody;
    qint64 peer = 0; // the process listening, when one was reached
};

// Waits until `deadline` for `connection` to become readable and reads what came: the byte
// count, 0 at an orderly close, -1 at an error; nullopt when nothing came in time.
std::optional<ssize_t> awaitRead(int connection, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable = {connection, POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        char bytes[16];
        const ssize_t count = ::recv(connection, bytes, sizeof bytes, 0);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return count;
    }
}

// Hands `message` to whoever listens at `path`, waiting until `deadline` for it to answer.
// A Korvel of this version greets each start from its event loop, and only then is the request
// sent; one of an earlier version (`greets` false) is sent it at once and answers by closing
// once it has read it. Nobody: no socket, nobody listening on it, or a listener that ended.
Delivery deliver(const QString& path, const QString& message, bool greets,
                 std::chrono::steady_clock::time_point deadline)
{
    sockaddr_un address;
    if (!socketAddress(path, address))
        return {};
    int connection = -1;
    for (;;) {
        // Without blocking: a connect to a listener whose queue is full would wait for it.
        connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (connection < 0)
            return {};
        if (::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        const int error = errno;
        ::close(connection);
        if (error != EAGAIN)
            return {};
        // A full queue: a listener that takes nothing, unless it does before the deadline.
        if (std::chrono::steady_clock::now() >= deadline)
            return {Delivery::Result::noAnswer, 0};
        std::this_thread::sleep_for(kRetryPause);
    }
    Delivery delivery{Delivery::Result::noAnswer, 0};
    ucred peer = {};
    socklen_t peerSize = sizeof peer;
    if (::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) == 0)
        delivery.peer = peer.pid;
    const QByteArray line = message.toUtf8() + '\n';
    const auto send = [&] {
        return ::send(connection, line.constData(), std::size_t(line.size()), MSG_NOSIGNAL) == line.size();
    };
    if (greets) {
        const std::optional<ssize_t> greeting = awaitRead(connection, deadline);
        if (greeting)
            delivery.result = *greeting > 0 && send() ? Delivery::Result::answered : Delivery::Result::nobody;
    } else if (!send()) {
        delivery.result = Delivery::Result::nobody;
    } else if (const std::optional<ssize_t> answer = awaitRead(connection, deadline)) {
        // A close is the earlier version's answer; a reset, a listener that ended unread.
        delivery.result = *answer >= 0 ? Delivery::Result::answered : Delivery::Result::nobody;
    }
    ::close(connection);
    return delivery;
}
} // namespace

KorvelSingleInstance::KorvelSingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath))
{
}

KorvelSingleInstance::~KorvelSingleInstance()
{
    release();
}

QString KorvelSingleInstance::defaultSocketPath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return fittingSocketPath(runtime + QStringLiteral("/korvel.instance"));
    // Never a name right in a shared folder such as /tmp, where another user could listen first.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder = cache.isEmpty() ? QString() : privateFolder(cache + QStringLiteral("/korvel/instance"));
    return folder.isEmpty() ? QString() : fittingSocketPath(folder + QStringLiteral("/korvel.instance"));
}

QString KorvelSingleInstance::lockPath(const QString& socketPath)
{
    return socketPath + QStringLiteral(".lock");
}

bool KorvelSingleInstance::takeLock()
{
    if (m_owner)
        return true;
    if (m_lock < 0) {
        m_lock = ::open(QFile::encodeName(lockPath(m_socketPath)).constData(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (m_lock < 0) {
            // As before there was a lock: whoever finds no socket answering runs.
            qCWarning(lcApp, "Couldn't open the lock of the running Korvel: %s", std::strerror(errno));
            m_owner = true;
            return true;
        }
    }
    if (::flock(m_lock, LOCK_EX | LOCK_NB) != 0)
        return false;
    m_owner = true;
    // Who holds it, for a later start to name when this process does not answer.
    const QByteArray process = QByteArray::number(qint64(::getpid())) + '\n';
    if (::ftruncate(m_lock, 0) != 0 || ::pwrite(m_lock, process.constData(), std::size_t(process.size()), 0) < 0)
        qCWarning(lcApp, "Couldn't write the process id into the lock: %s", std::strerror(errno));
    return true;
}

qint64 KorvelSingleInstance::lockHolder() const
{
    QString reason;
    const std::optional<QByteArray> content = readRegularFile(lockPath(m_socketPath), reason);
    return content ? content->trimmed().toLongLong() : 0;
}

bool KorvelSingleInstance::bindSocket()
{
    sockaddr_un address;
    if (!socketAddress(m_socketPath, address)) {
        qCWarning(lcApp, "Couldn't listen for later starts: the socket's path is too long");
        return false;
    }
    // This process holds the lock, so whatever is at the path was left by a Korvel that ended.
    ::unlink(address.sun_path);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(listener, SOMAXCONN) != 0) {
        qCWarning(lcApp, "Couldn't listen for later starts: %s", std::strerror(errno));
        if (listener >= 0)
            ::close(listener);
        return false;
    }
    m_listener = listener;
    return true;
}

KorvelSingleInstance::Handover KorvelSingleInstance::handOver(const QString& message,
                                                              std::chrono::milliseconds answerWait)
{
    if (m_socketPath.isEmpty())
        return {};
    const auto deadline = std::chrono::steady_clock::now() + answerWait;
    for (;;) {
        if (takeLock()) {
            // Nobody else holds it; a socket that answers is a Korvel of an earlier version.
            const Delivery earlier = deliver(m_socketPath, message, false, deadline);
            if (earlier.result != Delivery::Result::nobody) {
                release();
                if (earlier.result == Delivery::Result::answered)
                    return {Handover::Outcome::delivered, 0};
                return {Handover::Outcome::noAnswer, earlier.peer};
            }
            bindSocket();
            return {Handover::Outcome::first, 0};
        }
        const Delivery delivery = deliver(m_socketPath, message, true, deadline);
        if (delivery.result == Delivery::Result::answered)
            return {Handover::Outcome::delivered, 0};
        if (delivery.result == Delivery::Result::noAnswer)
            return {Handover::Outcome::noAnswer, delivery.peer ? delivery.peer : lockHolder()};
        // The holder has not bound its socket yet, or has just ended and gives up the lock.
        if (std::chrono::steady_clock::now() >= deadline)
            return {Handover::Outcome::noAnswer, lockHolder()};
        std::this_thread::sleep_for(kRetryPause);
    }
}

bool KorvelSingleInstance::listen()
{
    if (m_socketPath.isEmpty()) {
        qCWarning(lcApp, "Couldn't listen for later starts: no private folder for the socket");
        return false;
    }
    if (!takeLock()) {
        qCWarning(lcApp, "Couldn't listen for later starts: Korvel (process %lld) holds the lock",
                  qlonglong(lockHolder()));
        return false;
    }
    if (m_listener < 0 && !bindSocket())
        return false;
    m_server = std::make_unique<QLocalServer>();
    if (!m_server->listen(qintptr(m_listener))) {
        qCWarning(lcApp, "Couldn't listen for later starts: %s", qPrintable(m_server->errorString()));
        m_server.reset();
        return false;
    }
    m_listener = -1; // the server's now
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->write(kGreeting);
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

void KorvelSingleInstance::release()
{
    const bool bound = m_server || m_listener >= 0;
    m_server.reset();
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
    if (bound)
        ::unlink(QFile::encodeName(m_socketPath).constData());
    // Last: a start that takes the lock from here on binds a socket no one removes.
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
    m_owner = false;
}

} // namespace korvel

#include "moc_KorvelSingleInstance.cpp"
