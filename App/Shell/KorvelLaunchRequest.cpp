#include "App/Shell/KorvelLaunchRequest.h"

#include <array>
#include <utility>

namespace korvel {

namespace {
struct Names {
    KorvelLaunchRequest request;
    const char* option; // null for the plain start
    const char* message;
};
constexpr std::array kNames{
    Names{KorvelLaunchRequest::reopen, nullptr, "reopen"},
    Names{KorvelLaunchRequest::settings, "--settings", "settings"},
    Names{KorvelLaunchRequest::welcomeGuide, "--welcome-guide", "welcome-guide"},
    Names{KorvelLaunchRequest::quit, "--quit", "quit"},
};
} // namespace

KorvelLaunchRequest launchRequest(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        for (const Names& names : kNames)
            if (names.option && arguments.at(i) == QLatin1String(names.option))
                return names.request;
    return KorvelLaunchRequest::reopen;
}

QString launchMessage(KorvelLaunchRequest request)
{
    for (const Names& names : kNames)
        if (names.request == request)
            return QString::fromLatin1(names.message);
    return QStringLiteral("reopen");
}

std::optional<KorvelLaunchRequest> launchRequestFromMessage(const QString& message)
{
    for (const Names& names : kNames)
        if (message == QLatin1String(names.message))
            return names.request;
    return std::nullopt;
}

} // namespace korvel
