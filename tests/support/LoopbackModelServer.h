#pragma once
// A language-model server on 127.0.0.1 for tests: speaks just enough HTTP and of the
// OpenAI-compatible and llama-server routes, answers from a script and records what it
// was asked. It runs on a thread of its own, so it answers while the test waits.

#include "Core/Json.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

class QThread;

namespace korvel::test {

// The path of the language model's chat completions.
inline const QByteArray kChat = "/v1/chat/completions";

class LoopbackModelServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        Json body; // null for GET or a body that is not JSON
    };

    struct Reply {
        int status = 200;
        QByteArray body;
        bool stall = false; // never answer; the connection stays open until the client leaves
        // Sends the head and this many bytes of the body, then closes the connection, as a
        // server that dies mid-answer; the whole body when negative.
        qsizetype cutAt = -1;
        QList<QByteArray> headers; // extra header lines ("Location: …")

        static Reply json(const Json& document, int status = 200);
        // A chat-completions reply whose message content is `answer` written as JSON text.
        static Reply answer(const Json& answer, const char* finishReason = "stop");
        // The same with raw content text.
        static Reply answerText(const QByteArray& content, const char* finishReason = "stop");
        static Reply stalled();
        // `whole` cut off after `bytes` of its body.
        static Reply dyingAfter(Reply whole, qsizetype bytes);
    };

    // Default routes: /health answers 200, /v1/models lists "test-model", anything else 404.
    // Listens on `address` (127.0.0.1 unless a test needs another interface).
    explicit LoopbackModelServer(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));
    ~LoopbackModelServer();

    quint16 port() const { return m_port; }
    // http://127.0.0.1:<port>/v1
    QString endpoint() const;
    // Replies to the next requests on `path` ("/v1/chat/completions") in order; the last
    // one keeps answering.
    void script(const QByteArray& path, QList<Reply> replies);
    // Every request received, or those on `path`.
    QList<Request> requests(const QByteArray& path = {}) const;
    // Blocks until a client has closed `count` connections that were waiting on a stalled reply.
    bool waitForAbandonedConnections(int count, int timeoutMs = 5000) const;

    // A loopback port that nothing listens on.
    static quint16 unusedPort();

private:
    class Thread;
    friend class Thread;
    Reply replyFor(const Request& request);
    void recordAbandoned();

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<QByteArray, QList<Reply>> m_script;
    QList<Request> m_requests;
    int m_abandoned = 0;
    quint16 m_port = 0;
    std::unique_ptr<Thread> m_thread;
};

} // namespace korvel::test
