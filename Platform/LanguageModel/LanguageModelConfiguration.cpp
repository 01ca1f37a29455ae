/*
 * Loads the settings file and works out from its endpoint which URLs may be used. read() takes the
 * file through parsing and decode(), and a fault at either stage discards the whole file in favour
 * of the defaults. endpointUrl() alone parses the endpoint text; endpointAllowed() and
 * serverRoot() both start from its result.
 */
#include "Platform/LanguageModel/LanguageModelConfiguration.h"

#include "Core/AtomicFile.h"
#include "Core/RegularFile.h"
#include "Platform/LanguageModel/LanguageModelLog.h"
#include "Platform/StandardLocations.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>

#include <cmath>

namespace korvel {

namespace {

constexpr auto kFileName = "/language-model.json";
constexpr auto kEndpointKey = "endpoint";
constexpr auto kModelKey = "model";
constexpr auto kAllowRemoteKey = "allowRemoteEndpoint";
constexpr auto kTimeoutKey = "timeoutSeconds";

// Starts from the defaults, so an absent key keeps its value: a file with only "model" still has
// the 300 second limit.
LanguageModelConfiguration decode(const Json& document)
{
    if (!document.is_object())
        throw JsonDecodeError({}, "expected an object");
    LanguageModelConfiguration configuration;
    if (auto endpoint = json::optionalString(document, kEndpointKey))
        configuration.endpoint = endpoint->trimmed();
    if (auto model = json::optionalString(document, kModelKey))
        configuration.model = model->trimmed();
    if (auto allow = json::optionalBool(document, kAllowRemoteKey))
        configuration.allowRemoteEndpoint = *allow;
    if (auto timeout = json::optionalNumber(document, kTimeoutKey)) {
        // NaN is not <= 0, so the finite test has to catch it.
        if (!std::isfinite(*timeout) || *timeout <= 0)
            throw JsonDecodeError(kTimeoutKey, "expected a positive number");
        configuration.timeoutSeconds = *timeout;
    }
    return configuration;
}

} // namespace

QString LanguageModelConfiguration::defaultFilePath() { return configDirectory() + QLatin1String(kFileName); }

LanguageModelConfiguration LanguageModelConfiguration::read(const QString& path, QString* problem)
{
    // Returns fresh defaults, so one bad value also drops the good ones: a timeout of -5 loses the
    // configured model too.
    const auto report = [&](const QString& fault) {
        const QString text = QStringLiteral("The language-model settings %1 %2; using the defaults.").arg(path, fault);
        if (problem)
            *problem = text;
        else
            qCWarning(lcLanguageModel, "%s", qPrintable(text));
        return LanguageModelConfiguration();
    };
    // A missing file is no fault, so `problem` stays untouched and nothing is logged.
    if (!QFileInfo::exists(path))
        return {};
    QString reason;
    const auto bytes = readRegularFile(path, reason);
    if (!bytes)
        return report(QStringLiteral("could not be read (%1)").arg(reason));
    const auto document = parseJson(*bytes);
    try {
        // Thrown so that text which is not JSON shares the handler for wrong values.
        if (!document)
            throw JsonDecodeError({}, "not JSON");
        return decode(*document);
    } catch (const JsonDecodeError& error) {
        return report(QStringLiteral("are malformed (%1)").arg(QString::fromUtf8(error.what())));
    }
}

void LanguageModelConfiguration::writeDefaultsIfMissing(const QString& path)
{
    if (QFile::exists(path))
        return;
    writeFileAtomically(path, serializeJson(LanguageModelConfiguration().toJson(), true));
}

// Uses the same keys as decode(), so written defaults read back unchanged.
Json LanguageModelConfiguration::toJson() const
{
    Json object = Json::object();
    object[kEndpointKey] = toStdString(endpoint);
    object[kModelKey] = toStdString(model);
    object[kAllowRemoteKey] = allowRemoteEndpoint;
    object[kTimeoutKey] = timeoutSeconds;
    return object;
}

QUrl LanguageModelConfiguration::endpointUrl() const
{
    // Strict mode rejects a malformed URL where Qt's default would try to correct it.
    // "localhost:11434/v1" fails the checks below, because "localhost" is taken as its scheme.
    QUrl url(endpoint.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

bool LanguageModelConfiguration::isLoopbackHost(const QString& host)
{
    // The name is compared as text because QHostAddress parses only numeric addresses. Nothing is
    // looked up, so another name for this computer counts as remote.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

bool LanguageModelConfiguration::endpointAllowed() const
{
    const QUrl url = endpointUrl();
    return url.isValid() && (allowRemoteEndpoint || isLoopbackHost(url.host()));
}

QUrl LanguageModelConfiguration::serverRoot() const
{
    QUrl url = endpointUrl();
    QString path = url.path();
    // Slashes go first, or "/v1/" would not match the suffix: "/v1/" becomes "/v1", then empty,
    // and "/api/v1" becomes "/api". Other paths are kept.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.endsWith(QLatin1String("/v1")))
        path.chop(3);
    url.setPath(path);
    return url;
}

} // namespace korvel
