/*
 * Serves scripted HTTP replies from a thread with its own event loop. Bytes from a socket gather
 * in a buffer until takeRequest() finds a whole request, which replyFor() records and matches to
 * the script by path. The reply is then written and the connection closed, or left open if it is a
 * stalled one. The script, the recorded requests and the abandoned count are shared with the
 * test's threads under one mutex.
 */
#include "tests/support/LoopbackModelServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <chrono>
#include <future>
#include <optional>

namespace korvel::test {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 307:
        return "Temporary Redirect";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Reads one request from `buffer` once it is complete.
std::optional<LoopbackModelServer::Request> takeRequest(QByteArray& buffer)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    // An incomplete request leaves the buffer untouched, so the next readyRead tries again with
    // more bytes.
    if (headerEnd < 0)
        return std::nullopt;
    // Splitting at '\n' leaves a '\r' on the lines, which the trimming below removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    qsizetype length = 0;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    // With the blank line found at 60 and a Content-Length of 20, 84 bytes are needed: 60 of head,
    // 4 of separator, 20 of body.
    if (buffer.size() < headerEnd + 4 + length)
        return std::nullopt;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    LoopbackModelServer::Request request;
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    const QByteArray body = buffer.mid(headerEnd + 4, length);
    // Removes this request alone; bytes after it stay in the buffer.
    buffer.remove(0, headerEnd + 4 + length);
    if (auto document = parseJson(body))
        request.body = *document;
    return request;
}

} // namespace

// The nested class reaches the owner's private replyFor() and recordAbandoned(), both of which
// lock. The owner must outlive the running thread.
class LoopbackModelServer::Thread : public QThread {
public:
    Thread(LoopbackModelServer& owner, QHostAddress address, std::promise<quint16> started)
        : m_owner(owner), m_address(std::move(address)), m_started(std::move(started))
    {
    }

protected:
    void run() override
    {
        // Created inside run() so that the server and its sockets belong to this thread, and their
        // signals are handled by exec() below.
        QTcpServer server;
        server.listen(m_address);
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                serve(socket);
        });
        // Set after listen(), so the port is known. A client that connects before exec() starts
        // waits in the system's queue.
        m_started.set_value(server.serverPort());
        exec();
    }

private:
    void serve(QTcpSocket* socket)
    {
        // Shared pointers, because the handlers run long after serve() has returned.
        auto buffer = std::make_shared<QByteArray>();
        auto stalled = std::make_shared<bool>(false);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, stalled] {
            *buffer += socket->readAll();
            const auto request = takeRequest(*buffer);
            if (!request)
                return;
            const Reply reply = m_owner.replyFor(*request);
            if (reply.stall) {
                *stalled = true;
                // Nothing is written or closed; the client's leaving triggers the disconnected
                // handler, which counts it.
                return;
            }
            // Content-Length gives the full size even for a cut reply: a body of 100 bytes with
            // cutAt 40 announces 100 and sends 40, so the client sees the connection end too
            // early.
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status)
                + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(reply.body.size())
                + "\r\nConnection: close\r\n";
            for (const QByteArray& header : reply.headers)
                head += header + "\r\n";
            head += "\r\n";
            socket->write(head + (reply.cutAt < 0 ? reply.body : reply.body.left(reply.cutAt)));
            // Closes only once the pending bytes have been written.
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, stalled] {
            if (*stalled)
                m_owner.recordAbandoned();
            socket->deleteLater();
        });
    }

    LoopbackModelServer& m_owner;
    QHostAddress m_address;
    std::promise<quint16> m_started;
};

LoopbackModelServer::Reply LoopbackModelServer::Reply::json(const Json& document, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = serializeJson(document);
    return reply;
}

LoopbackModelServer::Reply LoopbackModelServer::Reply::answerText(const QByteArray& content, const char* finishReason)
{
    Json message = Json::object();
    message["role"] = "assistant";
    message["content"] = content.toStdString();
    Json choice = Json::object();
    choice["index"] = 0;
    choice["message"] = message;
    choice["finish_reason"] = finishReason;
    Json document = Json::object();
    document["object"] = "chat.completion";
    document["choices"] = Json::array({choice});
    return json(document);
}

LoopbackModelServer::Reply LoopbackModelServer::Reply::answer(const Json& answer, const char* finishReason)
{
    // The answer is serialised twice, first as text and then as a string in the outer document:
    // {"a":1} travels as "{\"a\":1}".
    return answerText(serializeJson(answer), finishReason);
}

LoopbackModelServer::Reply LoopbackModelServer::Reply::stalled()
{
    Reply reply;
    reply.stall = true;
    return reply;
}

LoopbackModelServer::Reply LoopbackModelServer::Reply::dyingAfter(Reply whole, qsizetype bytes)
{
    // `whole` is a copy, so the caller's reply stays complete.
    whole.cutAt = bytes;
    return whole;
}

LoopbackModelServer::LoopbackModelServer(const QHostAddress& address)
{
    Json models = Json::object();
    models["object"] = "list";
    models["data"] = Json::array({Json{{"id", "test-model"}, {"object", "model"}}});
    // The default routes are in place before the thread starts and can take a request.
    m_script["/health"] = {Reply::json(Json{{"status", "ok"}})};
    m_script["/v1/models"] = {Reply::json(models)};

    std::promise<quint16> started;
    auto port = started.get_future();
    m_thread = std::make_unique<Thread>(*this, address, std::move(started));
    m_thread->start();
    // Blocks until the thread has called listen(), so port() and endpoint() are usable once the
    // constructor returns.
    m_port = port.get();
}

LoopbackModelServer::~LoopbackModelServer()
{
    m_thread->quit();
    // The thread uses the mutex and script, so it must have ended before the members are
    // destroyed.
    m_thread->wait();
}

QString LoopbackModelServer::endpoint() const
{
    return QStringLiteral("http://127.0.0.1:%1/v1").arg(m_port);
}

void LoopbackModelServer::script(const QByteArray& path, QList<Reply> replies)
{
    std::lock_guard lock(m_mutex);
    // Replaces what was left of the path's replies, defaults included. An empty list makes the
    // path answer 404.
    m_script[path] = std::move(replies);
}

QList<LoopbackModelServer::Request> LoopbackModelServer::requests(const QByteArray& path) const
{
    std::lock_guard lock(m_mutex);
    if (path.isEmpty())
        return m_requests;
    QList<Request> matching;
    for (const Request& request : m_requests) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

bool LoopbackModelServer::waitForAbandonedConnections(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    // Waiting releases the mutex, so recordAbandoned() can get in. The result is false if the
    // count is not reached in time.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_abandoned >= count; });
}

LoopbackModelServer::Reply LoopbackModelServer::replyFor(const Request& request)
{
    std::lock_guard lock(m_mutex);
    // Recorded before the lookup, so requests answered with 404 are listed too.
    m_requests.append(request);
    m_changed.notify_all();
    auto found = m_script.find(request.path);
    if (found == m_script.end() || found->second.isEmpty())
        return Reply::json(Json{{"error", Json{{"code", 404}, {"message", "File Not Found"}}}}, 404);
    QList<Reply>& replies = found->second;
    // Scripted with 503 then 200, the first request takes the 503 off the list and later ones get
    // the 200, which stays.
    return replies.size() > 1 ? replies.takeFirst() : replies.first();
}

void LoopbackModelServer::recordAbandoned()
{
    std::lock_guard lock(m_mutex);
    ++m_abandoned;
    m_changed.notify_all();
}

quint16 LoopbackModelServer::unusedPort()
{
    QTcpServer server;
    // No port is given, so the system picks a free one; it is released when `server` goes out of
    // scope.
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace korvel::test
