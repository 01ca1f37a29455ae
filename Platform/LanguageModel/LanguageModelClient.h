#pragma once
// The local language model as features see it: stateless schema-guided chat calls, token
// counts, the context size and whether a model is there at all.

#include "Core/Cancellation.h"
#include "Core/Json.h"

#include <QString>

#include <optional>

namespace korvel {

// What the last look at the server found.
enum class LanguageModelState {
    notEnabled,    // no endpoint configured
    modelNotReady, // the server answers but its model is still loading
    unavailable,   // refused, timed out, not an http(s) URL, or a remote host not allowed
    noModel,       // the server answers but lists no model, or not the one configured
    available,     // a model answers
};

// One stateless call: nothing of an earlier call is carried over.
struct LanguageModelChat {
    QString callName;     // names the call in logs
    QString instructions; // the system message, followed there by the schema text
    QString prompt;       // the user message
    QString schemaName;   // letters, digits, '_' and '-'
    Json schema;          // JSON Schema the answer must follow
    int maximumResponseTokens = 0; // 0: no limit
};

class LanguageModelClient {
public:
    virtual ~LanguageModelClient() = default;

    // The answer to `chat`, checked against its schema. Blocks the calling worker (never
    // call it on the main thread). Throws LanguageModelFailure, or Cancelled when `token`
    // is cancelled, which also aborts the request and closes its connection.
    virtual Json chat(const LanguageModelChat& chat, const CancellationToken& token) = 0;
    // Tokens `text` takes as model input, or nullopt when the server cannot count. Blocks.
    virtual std::optional<int> tokenCount(const QString& text, const CancellationToken& token) = 0;
    // The model's context window in tokens, or nullopt when the server does not tell. Blocks.
    virtual std::optional<int> contextSize() = 0;
    // The last probe's state without waiting; starts a new probe in the background when
    // the last one is older than kProbeLifetime. Any thread, the main thread included.
    virtual LanguageModelState state() = 0;
    // A state no older than kProbeLifetime, probing now when needed. Blocks.
    virtual LanguageModelState freshState() = 0;
    // The endpoint the last probe looked at; empty before the first probe. Never waits.
    virtual QString probedEndpoint() { return {}; }

    static constexpr double kProbeLifetimeSeconds = 3;
};

} // namespace korvel
