#pragma once
// One HTTP request made from a worker thread that waits for it: the reply, the time
// limit or cancellation, whichever comes first.

#include "Core/Cancellation.h"
#include "Core/Clock.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace korvel {

// How often a waiting request looks at its cancellation token.
inline constexpr int kCancellationPollMs = 20;

struct HttpRequest {
    QUrl url;
    std::optional<QByteArray> jsonBody; // POST with this body; GET without
    Duration timeLimit = seconds(30);
    qint64 maximumBodyBytes = 1 << 20;
    bool direct = true; // no proxy: the host is this computer
};

struct HttpExchange {
    enum class Outcome {
        answered,    // a complete reply with a status; body is set
        unreachable, // refused, host unknown, connection lost
        timedOut,    // the time limit ended it
        tooLarge,    // the body passed maximumBodyBytes; the rest was not read
        failed,      // any other transport problem (problem names it)
    };
    Outcome outcome = Outcome::failed;
    int status = 0;
    QByteArray body;
    QString problem;
};

// Blocks the calling thread, which must not be the main thread; redirects are not
// followed. Throws Cancelled once `token` is cancelled, after aborting the request.
HttpExchange performHttp(const HttpRequest& request, const CancellationToken& token);

} // namespace korvel
