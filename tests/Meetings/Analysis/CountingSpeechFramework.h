/*
 * Wraps a real speech framework so that a test can see how much audio has gone in while a
 * transcription is still running. makeModule hands out a wrapper around each real module; the
 * wrapper adds to a counter shared with the framework and passes the call on. secondsGiven reads
 * that counter. Calls that take a module back unwrap it first, so the real framework sees its own
 * modules.
 */
#pragma once
// Pocketsphinx as the analysis uses it, counting the samples its modules were given: how
// far a transcription has read its file, which nothing else shows while it runs.

#include "Platform/Speech/PocketsphinxSpeechFramework.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace korvel::test {

// The count is a sum over all modules made here and never goes back: two modules given the same
// second of audio add two seconds. A test that runs several transcriptions on one instance has to
// compare against an earlier reading.
class CountingSpeechFramework final : public SpeechFramework {
public:
    // `workerCount` decoders for a file, as PocketsphinxSpeechFramework takes it.
    explicit CountingSpeechFramework(int workerCount = 0)
        : m_speech(PocketsphinxModel{PocketsphinxModel::defaultDirectory()}, workerCount)
    {
    }

    // Seconds of audio handed to the modules so far, from any thread.
    double secondsGiven() const { return double(m_samples->load()) / SpeechModule::kSampleRate; }

    bool isAvailable(SpeechModuleKind kind) const override { return m_speech.isAvailable(kind); }
    std::optional<QString> supportedLocale(SpeechModuleKind kind, const QString& localeIdentifier) const override
    {
        return m_speech.supportedLocale(kind, localeIdentifier);
    }
    QStringList supportedLocales(SpeechModuleKind kind) const override { return m_speech.supportedLocales(kind); }
    std::unique_ptr<SpeechModule> makeModule(const SpeechModuleConfiguration& configuration) override
    {
        // The wrapper owns the real module and shares the counter, so it can go on counting even
        // after the framework is gone.
        return std::make_unique<Counted>(m_speech.makeModule(configuration), m_samples);
    }
    SpeechAssetStatus assetStatus(const SpeechModule& module) const override
    {
        return m_speech.assetStatus(inner(module));
    }
    std::unique_ptr<SpeechAssetInstallation> installationRequest(const SpeechModule& module) override
    {
        return m_speech.installationRequest(inner(module));
    }

private:
    class Counted final : public SpeechModule {
    public:
        Counted(std::unique_ptr<SpeechModule> module, std::shared_ptr<std::atomic<std::int64_t>> samples)
            : module(std::move(module)), m_samples(std::move(samples))
        {
        }
        const SpeechModuleConfiguration& configuration() const override { return module->configuration(); }
        void setContextualStrings(const QStringList& strings) override { module->setContextualStrings(strings); }
        // The samples are counted before the real module works on them, so the count includes a
        // block that is still being decoded.
        void analyze(std::span<const std::int16_t> samples) override
        {
            *m_samples += std::int64_t(samples.size());
            module->analyze(samples);
        }
        void finalizeUtterance() override { module->finalizeUtterance(); }
        void finalizeAndFinish() override { module->finalizeAndFinish(); }
        void cancelAndFinishNow() override { module->cancelAndFinishNow(); }
        // The real module's own channel, so results reach the caller without passing through the
        // wrapper.
        std::shared_ptr<SpeechResultChannel> results() const override { return module->results(); }

        // Public so that inner can reach it, and const so that the wrapper keeps one module for
        // life.
        const std::unique_ptr<SpeechModule> module;

    private:
        std::shared_ptr<std::atomic<std::int64_t>> m_samples;
    };

    // The real module behind a wrapper. A module of another type is returned as it is. The
    // reference is good for as long as the module passed in.
    static const SpeechModule& inner(const SpeechModule& module)
    {
        const auto* counted = dynamic_cast<const Counted*>(&module);
        return counted ? *counted->module : module;
    }

    PocketsphinxSpeechFramework m_speech;
    // Atomic because modules may add from worker threads while a test reads the count from its
    // own.
    std::shared_ptr<std::atomic<std::int64_t>> m_samples = std::make_shared<std::atomic<std::int64_t>>(0);
};

} // namespace korvel::test
