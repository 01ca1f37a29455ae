#pragma once
// The language model behind an OpenAI-compatible HTTP server on this computer
// (llama.cpp's llama-server, Ollama 0.5 or later). Korvel never starts one.

#include "Core/Clock.h"
#include "Core/SerialWorker.h"
#include "Platform/LanguageModel/LanguageModelClient.h"
#include "Platform/LanguageModel/LanguageModelConfiguration.h"

#include <mutex>
#include <optional>
#include <set>

namespace korvel {

class HttpLanguageModelClient final : public LanguageModelClient {
public:
    // Reads its settings from `configurationPath` at every probe and call.
    explicit HttpLanguageModelClient(QString configurationPath = LanguageModelConfiguration::defaultFilePath(),
                                     const Clock& clock = SystemClock::shared());
    ~HttpLanguageModelClient() override;

    Json chat(const LanguageModelChat& chat, const CancellationToken& token) override;
    std::optional<int> tokenCount(const QString& text, const CancellationToken& token) override;
    std::optional<int> contextSize() override;
    LanguageModelState state() override;
    LanguageModelState freshState() override;
    QString probedEndpoint() override;

    // The answer body's limit.
    static constexpr qint64 kMaximumAnswerBytes = 1 << 20;
    // Sampling seed of every call, so equal requests get equal answers.
    static constexpr int kSeed = 1;

private:
    struct Probe {
        LanguageModelState state = LanguageModelState::unavailable;
        QString model;   // the model calls ask for
        QString endpoint; // as configured
        QString problem; // why it is not available, for the log
        Duration at{0};
    };

    // The settings as the file has them now; a fault in the file is logged once.
    LanguageModelConfiguration configuration();
    Probe probe(const LanguageModelConfiguration& configuration) const;
    // Both run probes on m_prober, one at a time; refreshIfStale only there.
    Probe freshProbe(const CancellationToken& token);
    Probe refreshIfStale();
    bool isFresh(const Probe& probe) const;
    // A short request to the server's own routes; nullopt when the route is not offered.
    std::optional<Json> askServer(const LanguageModelConfiguration& configuration, const QString& route,
                                  std::optional<QByteArray> body, const CancellationToken& token);

    const QString m_configurationPath;
    const Clock& m_clock;
    mutable std::mutex m_mutex;
    std::optional<Probe> m_lastProbe;
    bool m_probePending = false;
    std::set<QString> m_missingRoutes; // "<root>/<route>" the server answered 404 for
    QString m_configurationProblem;
    SerialWorker m_prober{QStringLiteral("language-model-probe")};
};

} // namespace korvel
