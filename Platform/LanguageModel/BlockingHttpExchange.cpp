/*
 * Performs one HTTP request synchronously by running a local event loop on the calling thread
 * until the reply finishes. Handlers on that loop gather the body, enforce the size limit, poll
 * the cancellation token and watch the deadline; a reason to stop sets its flag and aborts the
 * reply, which ends the loop through the finished signal. Cancellation leaves as an exception,
 * while the other endings come back as an outcome.
 */
#include "Platform/LanguageModel/BlockingHttpExchange.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace korvel {

namespace {

// Separates failures to make or keep a connection, to the server or a proxy, from other errors,
// which performHttp reports as failed unless an HTTP status explains them.
bool isUnreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

} // namespace

HttpExchange performHttp(const HttpRequest& request, const CancellationToken& token)
{
    // On the application's main thread the wait would hold up its caller, and the nested loop
    // would run other events in the middle of the call.
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread());
    token.throwIfCancelled();

    QNetworkAccessManager manager;
    if (request.direct)
        manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest networkRequest(request.url);
    // Redirects are left to the caller: a 302 comes back as an answered exchange with status 302.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    networkRequest.setRawHeader("Accept", "application/json");
    if (request.jsonBody)
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    // The manager owns the reply and is declared before `loop`, the context of the handlers. On
    // return or throw the loop therefore goes first, and no handler can run on destroyed locals.
    QNetworkReply* reply = request.jsonBody ? manager.post(networkRequest, *request.jsonBody) : manager.get(networkRequest);
    HttpExchange exchange;
    bool cancelled = false;
    bool timedOut = false;
    bool tooLarge = false;
    QEventLoop loop;

    // abort() can emit finished before it returns, so the flag is set first.
    auto abortWith = [&](bool& flag) {
        flag = true;
        reply->abort();
    };
    auto collect = [&] {
        if (tooLarge)
            return;
        exchange.body += reply->readAll();
        // The limit itself is allowed: with a limit of 1000, a body of 1000 bytes passes and 1001
        // aborts.
        if (exchange.body.size() > request.maximumBodyBytes)
            abortWith(tooLarge);
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the limit ends the exchange early; a response that declares none
        // is still held to the limit by collect.
        if (length.isValid() && length.toLongLong() > request.maximumBodyBytes)
            abortWith(tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, collect);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    QTimer cancellationPoll;
    QObject::connect(&cancellationPoll, &QTimer::timeout, &loop, [&] {
        if (token.isCancelled() && !reply->isFinished())
            abortWith(cancelled);
    });
    cancellationPoll.start(kCancellationPollMs);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        if (!reply->isFinished())
            abortWith(timedOut);
    });
    deadline.start(std::chrono::duration_cast<std::chrono::milliseconds>(request.timeLimit));

    // A quit that came before exec() would be lost and the loop would wait on, so a finished reply
    // skips it.
    if (!reply->isFinished())
        loop.exec();
    // Picks up bytes still unread at the end. This can itself set tooLarge, which is why the flag
    // is tested again below.
    if (!tooLarge && !cancelled && !timedOut)
        collect();

    // The token is asked once more for a cancellation that fell between two polls; it wins even
    // over a complete answer.
    if (cancelled || token.isCancelled())
        throw Cancelled();
    // Qt numbers connection and proxy errors below ContentAccessDenied. A 404 therefore counts as
    // answered, while a connection lost after the status arrived goes on to isUnreachable.
    const auto error = reply->error();
    exchange.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooLarge) {
        exchange.outcome = HttpExchange::Outcome::tooLarge;
        exchange.body.clear();
    } else if (timedOut) {
        exchange.outcome = HttpExchange::Outcome::timedOut;
    } else if (exchange.status > 0 && (error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied)) {
        // HTTP error statuses arrive as content errors; the status tells the caller.
        exchange.outcome = HttpExchange::Outcome::answered;
    } else if (isUnreachable(error)) {
        exchange.outcome = HttpExchange::Outcome::unreachable;
        exchange.problem = reply->errorString();
    } else {
        exchange.outcome = HttpExchange::Outcome::failed;
        exchange.problem = reply->errorString();
    }
    return exchange;
}

} // namespace korvel
