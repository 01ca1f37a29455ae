/*
 * Covers reading the language model configuration and deciding which endpoints it permits, then
 * the HTTP client against a server run by the test itself. The client tests write a configuration
 * file into a temporary directory, point it at that server and call the client on a worker thread
 * while the test thread waits. They judge by what the client returns and, for the permission test,
 * by the requests that reached the server.
 */
#include "Core/Clock.h"
#include "Platform/LanguageModel/HttpLanguageModelClient.h"
#include "Platform/LanguageModel/LanguageModelConfiguration.h"
#include "Platform/LanguageModel/LanguageModelError.h"
#include "tests/support/Fifo.h"
#include "tests/support/LoopbackModelServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QNetworkInterface>
#include <QTemporaryDir>

#include <future>

using namespace korvel;
using korvel::test::LoopbackModelServer;

namespace {

// Runs the work on a new thread and blocks until it is done, so lambdas may capture the test's
// locals by reference. An exception thrown by the work comes out of get() here. The calling thread
// runs no event loop meanwhile, so the server's answers can't depend on it.
template <typename F>
auto onWorker(F work)
{
    return std::async(std::launch::async, std::move(work)).get();
}

} // namespace

TEST(LanguageModelConfiguration, MalformedFilesGiveTheDefaults)
{
    // Configurations are compared in their serialized form, so a field counts only if toJson
    // writes it.
    const QByteArray defaults = serializeJson(LanguageModelConfiguration().toJson());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("language-model.json"));
    EXPECT_EQ(serializeJson(LanguageModelConfiguration::read(path).toJson()), defaults) << "missing file";
    // In turn: JSON that is cut off, an array at the root, an endpoint of the wrong type, a
    // negative timeout, and a string where a boolean belongs.
    for (const QByteArray& text : {QByteArray("{\"endpoint\": "), QByteArray("[1]"), QByteArray("{\"endpoint\": 5}"),
                                  QByteArray("{\"timeoutSeconds\": -1}"), QByteArray("{\"allowRemoteEndpoint\": \"yes\"}")}) {
        test::writeFile(path, text);
        EXPECT_EQ(serializeJson(LanguageModelConfiguration::read(path).toJson()), defaults) << text.constData();
    }
    // A good file for contrast: the blanks around the endpoint are trimmed, the unknown key is
    // passed over and the fraction of a second is kept.
    test::writeFile(path, R"({"endpoint": " http://localhost:8080/v1 ", "model": "m", "timeoutSeconds": 0.5, "extra": 1})");
    const auto read = LanguageModelConfiguration::read(path);
    EXPECT_EQ(read.endpoint, QStringLiteral("http://localhost:8080/v1"));
    EXPECT_EQ(read.model, QStringLiteral("m"));
    EXPECT_EQ(read.timeoutSeconds, 0.5);
    // The root drops the path, so /v1 is gone while the port stays.
    EXPECT_EQ(read.serverRoot(), QUrl(QStringLiteral("http://localhost:8080")));
}

TEST(LanguageModelConfiguration, AFifoInPlaceOfTheFileGivesTheDefaultsWithoutWaiting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("language-model.json"));
    test::makeFifo(path);
    LanguageModelConfiguration read;
    QString problem;
    // Opening a FIFO for reading normally blocks until someone opens it for writing, which nobody
    // does here.
    EXPECT_TRUE(test::readsWithoutWaiting(path, [&] { read = LanguageModelConfiguration::read(path, &problem); }));
    EXPECT_EQ(serializeJson(read.toJson()), serializeJson(LanguageModelConfiguration().toJson()));
    EXPECT_TRUE(problem.contains(QStringLiteral("could not be read (It isn't a regular file.)"))) << problem.toStdString();
    // The read must leave the path as it was, not put a regular file there.
    EXPECT_TRUE(test::isFifo(path));
}

TEST(LanguageModelConfiguration, OnlyThisComputerUnlessRemoteEndpointsAreAllowed)
{
    struct Case {
        const char* endpoint;
        bool allowed;
        bool allowedWithPermission;
    };
    const Case cases[] = {
        {"http://127.0.0.1:11434/v1", true, true},  {"http://127.8.9.10:8080/v1", true, true},
        {"http://[::1]:8080/v1", true, true},       {"http://LOCALHOST:8080/v1", true, true},
        {"http://192.168.1.5:8080/v1", false, true}, {"https://models.example.com/v1", false, true},
        {"http://localhost.example.com/v1", false, true}, {"http://127.0.0.1.example.com/v1", false, true},
        {"file:///tmp/socket", false, false},       {"not a url", false, false},
    };
    for (const Case& c : cases) {
        LanguageModelConfiguration configuration;
        configuration.endpoint = QString::fromLatin1(c.endpoint);
        EXPECT_EQ(configuration.endpointAllowed(), c.allowed) << c.endpoint;
        configuration.allowRemoteEndpoint = true;
        EXPECT_EQ(configuration.endpointAllowed(), c.allowedWithPermission) << c.endpoint;
    }
}

TEST(HttpLanguageModelClient, AsksARemoteHostOnlyWithPermission)
{
    QHostAddress remote;
    // One of this computer's own addresses outside loopback stands for the remote host: the client
    // must treat it as foreign, yet a request to it still arrives here. The last match is used.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            remote = address;
    }
    if (remote.isNull())
        GTEST_SKIP() << "no network interface besides loopback";
    // Listens on all IPv4 interfaces, since a server bound to loopback couldn't be reached at the
    // address chosen above.
    LoopbackModelServer server{QHostAddress(QHostAddress::AnyIPv4)};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("language-model.json"));
    const std::string endpoint = QStringLiteral("http://%1:%2/v1").arg(remote.toString()).arg(server.port()).toStdString();
    ManualClock clock;
    HttpLanguageModelClient client(path, clock);

    test::writeFile(path, serializeJson(Json{{"endpoint", endpoint}}));
    EXPECT_EQ(onWorker([&] { return client.freshState(); }), LanguageModelState::unavailable);
    EXPECT_EQ(onWorker([&] { return client.tokenCount(QStringLiteral("hello"), {}); }), std::nullopt);
    // Refusing isn't enough: nothing may have been sent to the host at all.
    EXPECT_TRUE(server.requests().isEmpty());

    test::writeFile(path, serializeJson(Json{{"endpoint", endpoint}, {"allowRemoteEndpoint", true}}));
    // The manual clock moves only when told to. Passing the probe lifetime makes the unavailable
    // state found above too old to be reused.
    clock.advance(seconds(LanguageModelClient::kProbeLifetimeSeconds));
    EXPECT_EQ(onWorker([&] { return client.freshState(); }), LanguageModelState::available);
    EXPECT_FALSE(server.requests("/v1/models").isEmpty());
}

TEST(HttpLanguageModelClient, ContextSizeComesFromThePropsRouteWhereOffered)
{
    LoopbackModelServer server;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("language-model.json"));
    test::writeFile(path, serializeJson(Json{{"endpoint", server.endpoint().toStdString()}}));
    HttpLanguageModelClient client(path);
    // Nothing is scripted for /props yet, so the client finds the route missing and has no size to
    // give.
    EXPECT_EQ(onWorker([&] { return client.contextSize(); }), std::nullopt);
    server.script("/props", {LoopbackModelServer::Reply::json(Json{{"default_generation_settings", {{"n_ctx", 8192}}}})});
    EXPECT_EQ(onWorker([&] { return client.contextSize(); }), std::nullopt) << "a route once missing is not asked again";
    // A new client hasn't seen the route missing, so it asks and gets n_ctx, 8192, from the reply.
    HttpLanguageModelClient fresh(path);
    EXPECT_EQ(onWorker([&] { return fresh.contextSize(); }), 8192);
}

// A reply nested far deeper than any answer is refused as unreadable, wherever the depth
// is, and the worker asking goes on; the same reply at ordinary depth is answered.
TEST(HttpLanguageModelClient, AReplyNestedTooDeepIsAnInvalidAnswer)
{
    // 400,000 brackets are opened before the first one closes. A parser that recurses once per
    // level could run out of stack on these.
    const QByteArray deep = QByteArray(400'000, '[') + QByteArray(400'000, ']');
    const QByteArray shallow = "[[1]]";
    // The three arguments go into the body as raw JSON. An ordinary finish reason therefore brings
    // its own quotes, while a deep one puts an array where the string belongs. The content is
    // itself JSON inside a string, and unescapes to an object whose ok is yes.
    const auto reply = [](const QByteArray& finishReason, const QByteArray& inMessage, const QByteArray& inReply) {
        LoopbackModelServer::Reply r;
        r.body = R"({"object":"chat.completion","choices":[{"index":0,"message":{"role":"assistant",)"
                 R"("content":"{\"ok\":\"yes\"}","extra":)"
            + inMessage + R"(},"finish_reason":)" + finishReason + R"(}],"extra":)" + inReply + "}";
        return r;
    };
    struct Case {
        const char* name;
        LoopbackModelServer::Reply reply;
        bool accepted;
    };
    const Case cases[] = {
        {"ordinary depth", reply(R"("stop")", shallow, shallow), true},
        {"in finish_reason", reply(deep, shallow, shallow), false},
        {"in an extra property of the message", reply(R"("stop")", deep, shallow), false},
        {"in an extra property of the reply", reply(R"("stop")", shallow, deep), false},
    };
    LanguageModelChat chat;
    chat.callName = QStringLiteral("depth");
    chat.schemaName = QStringLiteral("depth");
    chat.schema = jsonSchemaObject({{"ok", Json{{"type", "string"}}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own server and client, so nothing remembered from one reply can affect
        // the next.
        LoopbackModelServer server;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("language-model.json"));
        test::writeFile(path, serializeJson(Json{{"endpoint", server.endpoint().toStdString()}}));
        server.script("/v1/chat/completions", {c.reply});
        HttpLanguageModelClient client(path);
        // The failure is caught on the worker and handed back as its code, with nullopt for an
        // accepted reply. The return type is spelled out because the two return statements have
        // different types.
        const auto outcome = onWorker([&]() -> std::optional<LanguageModelError> {
            try {
                EXPECT_EQ(client.chat(chat, CancellationToken()), (Json{{"ok", "yes"}}));
                return std::nullopt;
            } catch (const LanguageModelFailure& failure) {
                return failure.code();
            }
        });
        // The ordinary reply must give no error, which shows that the other three are refused for
        // their depth and not for their extra properties.
        EXPECT_EQ(outcome, c.accepted ? std::nullopt : std::optional(LanguageModelError::invalidAnswer));
    }
}
