#pragma once
// The live purpose on pocketsphinx: one decoder follows the audio as it comes and reports
// its running hypothesis as volatile results; the pauses that end a stretch of speech
// (found as for files) end an utterance with a final result.

#include "Platform/Speech/PocketsphinxModel.h"
#include "Platform/Speech/SilenceSplitter.h"
#include "Platform/Speech/SpeechModule.h"

#include <memory>
#include <mutex>

namespace korvel {

class PocketsphinxDecoder;

class PocketsphinxLiveModule : public SpeechModule {
public:
    PocketsphinxLiveModule(SpeechModuleConfiguration configuration, PocketsphinxModel model);
    ~PocketsphinxLiveModule() override;

    const SpeechModuleConfiguration& configuration() const override { return m_configuration; }
    void setContextualStrings(const QStringList& strings) override;
    void analyze(std::span<const std::int16_t> samples) override;
    void finalizeUtterance() override;
    void finalizeAndFinish() override;
    void cancelAndFinishNow() override;
    std::shared_ptr<SpeechResultChannel> results() const override { return m_channel; }

private:
    void step(std::span<const std::int16_t> samples);
    void restartUtterance();
    std::int64_t position() const { return m_positionBase + m_pauses.position(); }
    void deliver(std::optional<SpeechResult> result);

    SpeechModuleConfiguration m_configuration;
    PocketsphinxModel m_model;
    std::shared_ptr<SpeechResultChannel> m_channel = std::make_shared<SpeechResultChannel>();
    std::mutex m_mutex; // the decoder, against a cancellation from another thread
    std::unique_ptr<PocketsphinxDecoder> m_decoder;
    SilenceSplitter m_pauses;
    int m_stretchesEnded = 0;
    std::int64_t m_positionBase = 0; // samples before the splitter last started again
    std::int64_t m_utteranceStart = 0; // in samples
    QString m_lastVolatileText;
    bool m_ended = false;
};

} // namespace korvel
