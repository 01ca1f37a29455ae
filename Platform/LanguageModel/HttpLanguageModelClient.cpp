/*
 * Sends schema-guided chat calls to an HTTP server and keeps a short-lived record of whether that
 * server can answer them. Probes run one at a time on m_prober and leave their result in
 * m_lastProbe, which state() returns at once and freshProbe() waits for when it is stale; chat()
 * goes ahead only if the result is available. tokenCount() and contextSize() skip the probe and go
 * through askServer(), which remembers routes answered with 404 until the probed state changes.
 * m_mutex guards the probe, the pending flag, those routes and the last configuration problem, and
 * it is not held during file reads or HTTP requests.
 */
#include "Platform/LanguageModel/HttpLanguageModelClient.h"

#include "Platform/LanguageModel/BlockingHttpExchange.h"
#include "Platform/LanguageModel/JsonSchemaCheck.h"
#include "Platform/LanguageModel/LanguageModelError.h"
#include "Platform/LanguageModel/LanguageModelLog.h"

#include <algorithm>
#include <chrono>

namespace korvel {

namespace {

// Probes and counts are small requests; they never wait as long as an answer may.
constexpr double kShortRequestSeconds = 10;
constexpr int kStatusNotFound = 404;
constexpr int kStatusServiceUnavailable = 503;
constexpr int kStatusOk = 200;

QUrl routeUrl(QUrl base, const QString& route)
{
    // Trailing slashes are dropped first, so paths "/v1" and "/v1/" both give "/v1/models", and an
    // empty path gives "/health".
    QString path = base.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    base.setPath(path + QLatin1Char('/') + route);
    return base;
}

// A proxy is skipped for this computer, so a loopback endpoint's traffic stays on it.
HttpRequest requestTo(QUrl url, double timeLimitSeconds)
{
    HttpRequest request;
    request.url = std::move(url);
    request.timeLimit = seconds(timeLimitSeconds);
    // The host is taken from request.url because `url` has already been moved from.
    request.direct = LanguageModelConfiguration::isLoopbackHost(request.url.host());
    return request;
}

// The default of 300 seconds gives 10 here, while a configured 4 stays 4.
double shortLimit(const LanguageModelConfiguration& configuration)
{
    return std::min(configuration.timeoutSeconds, kShortRequestSeconds);
}

// The phrases complete "the language model is ...", both in the log and in the problem chat()
// reports.
const char* stateName(LanguageModelState state)
{
    switch (state) {
    case LanguageModelState::notEnabled:
        return "not enabled";
    case LanguageModelState::modelNotReady:
        return "still loading";
    case LanguageModelState::unavailable:
        return "unavailable";
    case LanguageModelState::noModel:
        return "without a model";
    case LanguageModelState::available:
        return "available";
    }
    return "unknown";
}

// True when an error reply says the request did not fit the context window
// (llama-server's error type, or the OpenAI error code).
bool isContextOverflow(const QByteArray& body)
{
    const auto document = parseJson(body);
    if (!document || !document->is_object())
        return false;
    const auto error = document->find("error");
    if (error == document->end() || !error->is_object())
        return false;
    // With a Json default and no conversion to string, a missing field or a numeric code just
    // compares unequal instead of throwing.
    return error->value("type", Json()) == "exceed_context_size_error"
        || error->value("code", Json()) == "context_length_exceeded";
}

// Keeps the server's order, since probe() takes the first id when no model is configured.
// Malformed entries are skipped, and a missing or mistyped "data" gives an empty list, which
// probe() reports as noModel.
QStringList listedModels(const Json& document)
{
    QStringList ids;
    const auto data = document.find("data");
    if (data == document.end() || !data->is_array())
        return ids;
    for (const auto& entry : *data) {
        if (entry.is_object() && entry.contains("id") && entry["id"].is_string())
            ids.append(toQString(entry["id"].get<std::string>()));
    }
    return ids;
}

// Being noreturn, it lets chat() use values it has just checked without a further branch, and lets
// its switch cases end in a call to this.
[[noreturn]] void fail(const LanguageModelChat& chat, LanguageModelError error, const QString& problem)
{
    qCWarning(lcLanguageModel, "%s: %s", qPrintable(chat.callName), qPrintable(problem));
    throw LanguageModelFailure(error);
}

} // namespace

HttpLanguageModelClient::HttpLanguageModelClient(QString configurationPath, const Clock& clock)
    : m_configurationPath(std::move(configurationPath)), m_clock(clock)
{
}

// m_prober is the last member declared and so the first destroyed, while the mutex and probe
// fields its tasks reach through `this` still exist. Keep it last.
HttpLanguageModelClient::~HttpLanguageModelClient() = default;

LanguageModelConfiguration HttpLanguageModelClient::configuration()
{
    QString problem;
    LanguageModelConfiguration configuration = LanguageModelConfiguration::read(m_configurationPath, &problem);
    std::lock_guard lock(m_mutex);
    // Logs a fault only when its text differs from the previous read's. The empty problem of a
    // good read is stored too, so a fault that is mended and then comes back is logged again.
    if (problem != m_configurationProblem && !problem.isEmpty())
        qCWarning(lcLanguageModel, "%s", qPrintable(problem));
    m_configurationProblem = problem;
    return configuration;
}

bool HttpLanguageModelClient::isFresh(const Probe& probe) const
{
    return m_clock.uptime() - probe.at < seconds(kProbeLifetimeSeconds);
}

// Goes from the cheapest check to the dearest: settings first, then /health, then the model list.
// A return that sets only `problem` leaves the state at its default, unavailable. Each of the two
// requests has its own short limit, so with the default settings a probe can take about 20
// seconds.
HttpLanguageModelClient::Probe HttpLanguageModelClient::probe(const LanguageModelConfiguration& configuration) const
{
    Probe result;
    // Taken before the requests, so the time they need counts towards the result's age.
    result.at = m_clock.uptime();
    result.endpoint = configuration.endpoint.trimmed();
    if (!configuration.isEnabled()) {
        result.state = LanguageModelState::notEnabled;
        return result;
    }
    const QUrl endpoint = configuration.endpointUrl();
    // This comes before endpointAllowed(), which is also false for an invalid URL and would lead
    // to a misleading message about remote hosts.
    if (!endpoint.isValid()) {
        result.problem = QStringLiteral("the endpoint is not an http or https URL");
        return result;
    }
    if (!configuration.endpointAllowed()) {
        result.problem = QStringLiteral("the endpoint's host %1 is not this computer and remote endpoints are not allowed")
                             .arg(endpoint.host());
        return result;
    }
    // The result is shared by later callers, so no single caller's cancellation may end the probe.
    const CancellationToken never;
    // llama-server answers /health with 503 while it loads its model; Ollama has no such route.
    const HttpExchange health = performHttp(
        requestTo(routeUrl(configuration.serverRoot(), QStringLiteral("health")), shortLimit(configuration)),
        never);
    if (health.outcome != HttpExchange::Outcome::answered) {
        result.problem = health.problem.isEmpty() ? QStringLiteral("the server did not answer") : health.problem;
        return result;
    }
    // Only 503 decides anything here. Any other status, 404 included, moves on to the model list.
    if (health.status == kStatusServiceUnavailable) {
        result.state = LanguageModelState::modelNotReady;
        return result;
    }
    const HttpExchange models = performHttp(
        requestTo(routeUrl(endpoint, QStringLiteral("models")), shortLimit(configuration)), never);
    if (models.outcome != HttpExchange::Outcome::answered) {
        result.problem = models.problem.isEmpty() ? QStringLiteral("the server did not answer") : models.problem;
        return result;
    }
    if (models.status == kStatusServiceUnavailable) {
        result.state = LanguageModelState::modelNotReady;
        return result;
    }
    // A body that came with another status is not parsed and counts as an unreadable list.
    const auto document = models.status == kStatusOk ? parseJson(models.body) : std::nullopt;
    if (!document || !document->is_object()) {
        result.problem = QStringLiteral("the server's model list could not be read");
        return result;
    }
    const QStringList ids = listedModels(*document);
    // Without a configured model one listed id is enough. A configured name must match an id
    // exactly, so "llama3" is not found in a list that holds only "llama3:latest".
    if (configuration.model.isEmpty() ? ids.isEmpty() : !ids.contains(configuration.model)) {
        result.state = LanguageModelState::noModel;
        result.problem = configuration.model.isEmpty() ? QStringLiteral("the server lists no model")
                                                       : QStringLiteral("the server does not list the configured model");
        return result;
    }
    result.model = configuration.model.isEmpty() ? ids.first() : configuration.model;
    result.state = LanguageModelState::available;
    return result;
}

// Looks at the freshness again because several callers may have queued a task while one probe was
// running; the first task's result then serves those behind it.
HttpLanguageModelClient::Probe HttpLanguageModelClient::refreshIfStale()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_lastProbe && isFresh(*m_lastProbe))
            return *m_lastProbe;
    }
    // Runs without the lock, so state() on the main thread does not wait for the network.
    const Probe result = probe(configuration());
    std::lock_guard lock(m_mutex);
    // The first probe counts as a change. A new problem under an unchanged state is stored but not
    // logged, which keeps repeated probes from filling the log.
    if (!m_lastProbe || m_lastProbe->state != result.state) {
        if (result.problem.isEmpty())
            qCInfo(lcLanguageModel, "The language model is %s.", stateName(result.state));
        else
            qCInfo(lcLanguageModel, "The language model is %s: %s.", stateName(result.state), qPrintable(result.problem));
        // A changed state may mean another server or a restarted one, so routes that were missing
        // are tried again.
        m_missingRoutes.clear();
    }
    m_lastProbe = result;
    return result;
}

HttpLanguageModelClient::Probe HttpLanguageModelClient::freshProbe(const CancellationToken& token)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_lastProbe && isFresh(*m_lastProbe))
            return *m_lastProbe;
    }
    // Must not be reached from a task on m_prober, which would then wait for a task queued behind
    // itself. The loop below notices a cancellation within about kCancellationPollMs.
    auto probe = m_prober.async([this] { return refreshIfStale(); });
    // A cancelled caller leaves at once; the probe finishes on its own and is kept.
    while (probe.wait_for(std::chrono::milliseconds(kCancellationPollMs)) != std::future_status::ready)
        token.throwIfCancelled();
    return probe.get();
}

LanguageModelState HttpLanguageModelClient::state()
{
    std::lock_guard lock(m_mutex);
    // The pending flag keeps frequent calls from queueing a probe each.
    if ((!m_lastProbe || !isFresh(*m_lastProbe)) && !m_probePending) {
        m_probePending = true;
        m_prober.post([this] {
            {
                // Cleared before the probe starts, so the flag covers only the time in the queue.
                // A call during the probe may queue one more task, which ends early if the result
                // is still fresh. The inner scope must close first, because refreshIfStale() locks
                // the same non-recursive mutex.
                std::lock_guard lock(m_mutex);
                m_probePending = false;
            }
            refreshIfStale();
        });
    }
    // A stale state is returned as it is until the new probe replaces it; before the first probe
    // ends the answer is unavailable.
    return m_lastProbe ? m_lastProbe->state : LanguageModelState::unavailable;
}

LanguageModelState HttpLanguageModelClient::freshState() { return freshProbe({}).state; }

QString HttpLanguageModelClient::probedEndpoint()
{
    std::lock_guard lock(m_mutex);
    return m_lastProbe ? m_lastProbe->endpoint : QString();
}

// Each failure gives nullopt without a log entry or a LanguageModelFailure, so callers treat these
// routes as optional. A body makes the request a POST, none a GET.
std::optional<Json> HttpLanguageModelClient::askServer(const LanguageModelConfiguration& configuration,
                                                       const QString& route, std::optional<QByteArray> body,
                                                       const CancellationToken& token)
{
    if (!configuration.isEnabled() || !configuration.endpointAllowed())
        return std::nullopt;
    const QUrl url = routeUrl(configuration.serverRoot(), route);
    // The key is the whole URL, so a 404 from one endpoint says nothing about the same route on
    // another.
    const QString key = url.toString();
    {
        std::lock_guard lock(m_mutex);
        if (m_missingRoutes.count(key))
            return std::nullopt;
    }
    HttpRequest request = requestTo(url, shortLimit(configuration));
    request.jsonBody = std::move(body);
    const HttpExchange exchange = performHttp(request, token);
    if (exchange.outcome != HttpExchange::Outcome::answered || exchange.status != kStatusOk) {
        // Only a 404 is remembered. A timeout or a 503 may pass, so the next call asks again.
        if (exchange.outcome == HttpExchange::Outcome::answered && exchange.status == kStatusNotFound) {
            std::lock_guard lock(m_mutex);
            m_missingRoutes.insert(key);
        }
        return std::nullopt;
    }
    auto document = parseJson(exchange.body);
    if (!document || !document->is_object())
        return std::nullopt;
    return document;
}

std::optional<int> HttpLanguageModelClient::tokenCount(const QString& text, const CancellationToken& token)
{
    Json body = Json::object();
    body["content"] = toStdString(text);
    const auto answer = askServer(configuration(), QStringLiteral("tokenize"), serializeJson(body), token);
    if (!answer)
        return std::nullopt;
    const auto tokens = answer->find("tokens");
    if (tokens == answer->end() || !tokens->is_array())
        return std::nullopt;
    // The count is the length of the returned list: {"tokens": [5, 17, 9]} gives 3.
    return int(tokens->size());
}

std::optional<int> HttpLanguageModelClient::contextSize()
{
    const auto answer = askServer(configuration(), QStringLiteral("props"), std::nullopt, CancellationToken());
    if (!answer)
        return std::nullopt;
    const Json settings = answer->value("default_generation_settings", Json::object());
    if (!settings.is_object())
        return std::nullopt;
    // Checked before the narrowing to int: 8192 passes, the fallback 0 means no size was given,
    // and 2147483648 would not fit.
    const auto size = json::integerOr(settings, "n_ctx", 0);
    if (size <= 0 || size > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(size);
}

Json HttpLanguageModelClient::chat(const LanguageModelChat& chat, const CancellationToken& token)
{
    // Needed because freshProbe() does not look at the token when the last probe is fresh.
    token.throwIfCancelled();
    const LanguageModelConfiguration configuration = this->configuration();
    const Probe probe = freshProbe(token);
    if (probe.state != LanguageModelState::available)
        fail(chat, LanguageModelError::unavailable, QStringLiteral("the language model is %1").arg(QLatin1String(stateName(probe.state))));

    Json system = Json::object();
    system["role"] = "system";
    // The schema is sent twice, here as text the model can read and below in response_format for a
    // server that constrains its output.
    system["content"] = toStdString(chat.instructions) + "\n\n" + serializeJson(chat.schema).toStdString();
    Json user = Json::object();
    user["role"] = "user";
    user["content"] = toStdString(chat.prompt);
    Json format = Json::object();
    format["type"] = "json_schema";
    format["json_schema"] = Json::object();
    format["json_schema"]["name"] = toStdString(chat.schemaName);
    format["json_schema"]["strict"] = true;
    format["json_schema"]["schema"] = chat.schema;
    Json body = Json::object();
    // Already resolved by the probe to the configured model or the first one listed.
    body["model"] = toStdString(probe.model);
    body["messages"] = Json::array({system, user});
    body["temperature"] = 0;
    body["seed"] = kSeed;
    if (chat.maximumResponseTokens > 0) // 0: no limit of our own
        body["max_tokens"] = chat.maximumResponseTokens;
    // The reply must be one JSON document, because the code below parses the body as a whole.
    body["stream"] = false;
    body["response_format"] = format;

    // A full answer gets the whole configured time, not the short limit of probes and counts.
    HttpRequest request = requestTo(routeUrl(configuration.endpointUrl(), QStringLiteral("chat/completions")),
                                    configuration.timeoutSeconds);
    request.jsonBody = serializeJson(body);
    request.maximumBodyBytes = kMaximumAnswerBytes;
    const HttpExchange exchange = performHttp(request, token);

    // Transport faults are sorted by what they mean to the caller: no server or no answer in time
    // is unavailable, an oversized body is an invalid answer. No case falls through, as fail()
    // does not return.
    switch (exchange.outcome) {
    case HttpExchange::Outcome::unreachable:
        fail(chat, LanguageModelError::unavailable, QStringLiteral("the server could not be reached (%1)").arg(exchange.problem));
    case HttpExchange::Outcome::timedOut:
        fail(chat, LanguageModelError::unavailable,
             QStringLiteral("no answer within %1 seconds").arg(configuration.timeoutSeconds));
    case HttpExchange::Outcome::tooLarge:
        fail(chat, LanguageModelError::invalidAnswer, QStringLiteral("the answer is larger than %1 bytes").arg(kMaximumAnswerBytes));
    case HttpExchange::Outcome::failed:
        fail(chat, LanguageModelError::failed, exchange.problem);
    case HttpExchange::Outcome::answered:
        break;
    }
    if (exchange.status != kStatusOk) {
        // Tested before the general status handling, so a caller can tell a prompt that is too
        // long from a broken server.
        if (isContextOverflow(exchange.body))
            fail(chat, LanguageModelError::contextOverflow, QStringLiteral("the request exceeds the context window"));
        if (exchange.status == kStatusServiceUnavailable)
            fail(chat, LanguageModelError::unavailable, QStringLiteral("the server is not ready (status 503)"));
        fail(chat, LanguageModelError::failed, QStringLiteral("the server answered with status %1").arg(exchange.status));
    }

    const auto envelope = parseJson(exchange.body);
    const Json* choice = nullptr;
    // Each level is checked before it is indexed, since the body may be any JSON. Only the first
    // choice is used.
    if (envelope && envelope->is_object() && envelope->contains("choices") && (*envelope)["choices"].is_array()
        && !(*envelope)["choices"].empty() && (*envelope)["choices"][0].is_object())
        choice = &(*envelope)["choices"][0];
    if (!choice)
        fail(chat, LanguageModelError::invalidAnswer, QStringLiteral("the reply holds no answer"));
    // Comes before the parsing, where an answer cut off halfway would be reported as not being
    // JSON.
    if (choice->value("finish_reason", Json()) == "length")
        fail(chat, LanguageModelError::invalidAnswer, QStringLiteral("the answer was cut short at the token limit"));
    const Json message = choice->value("message", Json::object());
    if (!message.is_object() || !message.contains("content") || !message["content"].is_string())
        fail(chat, LanguageModelError::invalidAnswer, QStringLiteral("the reply holds no answer text"));
    // The answer is JSON inside a JSON string, so the text needs a second parse after the
    // envelope's.
    const auto answer = parseJson(QByteArray::fromStdString(message["content"].get<std::string>()));
    if (!answer)
        fail(chat, LanguageModelError::invalidAnswer, QStringLiteral("the answer is not JSON"));
    if (auto violation = schemaViolation(*answer, chat.schema))
        fail(chat, LanguageModelError::invalidAnswer, QStringLiteral("the answer does not follow its schema (%1)").arg(toQString(*violation)));
    return *answer;
}

} // namespace korvel
