#pragma once
// A speech framework whose recognisers, locales, asset states and results are set by the
// test; its modules record what they were given.

#include "Platform/Speech/SpeechFramework.h"

#include <QList>
#include <QStringList>

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace korvel::test {

class FakeSpeechFramework : public SpeechFramework {
public:
    bool transcriberAvailable = true;
    QStringList transcriberLocales;
    QStringList dictationLocales;
    std::atomic<SpeechAssetStatus> status = SpeechAssetStatus::installed;
    // Given by each module, in order, when its input is finalised.
    std::vector<SpeechResult> script;
    // When set, finalising waits for it.
    std::shared_future<void> finalizeGate;

    // The installation request: none unless `offersInstallation`. Its download waits for
    // `installGate` (when set) while watching for cancellation, then makes the status
    // `statusAfterInstall`.
    bool offersInstallation = false;
    SpeechAssetStatus statusAfterInstall = SpeechAssetStatus::installed;
    std::shared_future<void> installGate;
    std::atomic<int> installationRequests = 0;
    std::atomic<bool> installationStarted = false;

    // What the modules were given.
    struct Record {
        SpeechModuleConfiguration configuration;
        std::optional<QStringList> contextualStrings;
        std::atomic<std::int64_t> samples = 0;
        std::atomic<bool> finalized = false;
        std::atomic<bool> cancelled = false;
        std::atomic<int> utterancesEnded = 0;
        // Where the module's results go: a test may push its own and end them.
        std::shared_ptr<SpeechResultChannel> channel = std::make_shared<SpeechResultChannel>();
        // Mono samples as given, when `keepSamples` was set before the module was made.
        std::mutex samplesMutex;
        std::vector<std::int16_t> given;
    };
    bool keepSamples = false;
    // When set, finalising calls it first, on the feeder's thread, with the module's record.
    std::function<void(Record&)> whenFinalizing;
    std::vector<std::shared_ptr<Record>> modules; // guarded by modulesMutex
    std::mutex modulesMutex;
    // What installationRequest gives, on the caller's thread; nothing to install when unset.
    std::function<std::unique_ptr<SpeechAssetInstallation>()> installation;

    bool isAvailable(SpeechModuleKind kind) const override;
    std::optional<QString> supportedLocale(SpeechModuleKind kind, const QString& localeIdentifier) const override;
    QStringList supportedLocales(SpeechModuleKind kind) const override;
    std::unique_ptr<SpeechModule> makeModule(const SpeechModuleConfiguration& configuration) override;
    SpeechAssetStatus assetStatus(const SpeechModule& module) const override;
    std::unique_ptr<SpeechAssetInstallation> installationRequest(const SpeechModule& module) override;
};

} // namespace korvel::test
