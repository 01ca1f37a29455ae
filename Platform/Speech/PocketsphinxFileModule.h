#pragma once
// The file purpose on pocketsphinx: audio is cut at pauses and the stretches are decoded
// in parallel, one decoder per worker; their final results come out in time order.

#include "Platform/Speech/PocketsphinxModel.h"
#include "Platform/Speech/SpeechModule.h"

#include <memory>

namespace korvel {

class PocketsphinxFileModule : public SpeechModule {
public:
    PocketsphinxFileModule(SpeechModuleConfiguration configuration, PocketsphinxModel model, int workerCount);
    ~PocketsphinxFileModule() override;

    const SpeechModuleConfiguration& configuration() const override { return m_configuration; }
    void setContextualStrings(const QStringList& strings) override;
    void analyze(std::span<const std::int16_t> samples) override;
    // A file's stretches end at its pauses; there is no utterance to end early.
    void finalizeUtterance() override {}
    void finalizeAndFinish() override;
    void cancelAndFinishNow() override;
    std::shared_ptr<SpeechResultChannel> results() const override;

private:
    struct Work;
    SpeechModuleConfiguration m_configuration;
    std::shared_ptr<Work> m_work;
};

} // namespace korvel
