#pragma once
// The live purpose on pocketsphinx: one decoder follows the audio as it comes and reports
// its running hypothesis as volatile results; the pauses that end a stretch of speech
// (found as for files) end an utterance with a final result. Silence between stretches is
// not decoded: an utterance starts with the quarter second before its speech.

#include "Platform/Speech/PocketsphinxModel.h"
#include "Platform/Speech/SilenceSplitter.h"
#include "Platform/Speech/SpeechModule.h"

#include <memory>
#include <mutex>
#include <vector>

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
    void startUtterance(std::int64_t startSample);
    void keepLeadIn(std::span<const std::int16_t> samples);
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
    bool m_inUtterance = false;
    std::vector<std::int16_t> m_leadIn; // the latest silence, up to a margin of it
    QString m_lastVolatileText;
    bool m_ended = false;
};

} // namespace korvel
