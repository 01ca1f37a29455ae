#pragma once
// The speech framework on pocketsphinx: the transcriber serves US English from Debian's
// pocketsphinx-en-us model; there is no dictation recogniser.

#include "Platform/Speech/PocketsphinxModel.h"
#include "Platform/Speech/SpeechFramework.h"

#include <cstdint>
#include <optional>

namespace korvel {

// What one file decoder holds while it decodes: its own copy of the models (91 MB for
// Debian's US English, 34 MB of it the language model) and its search. Decoders cannot
// share a language model, since scoring writes to the model's history cache.
inline constexpr std::int64_t kPocketsphinxDecoderBytes = std::int64_t(100) << 20;
// The most the decoders of one file may hold together.
inline constexpr std::int64_t kPocketsphinxFileDecodersBytes = 4 * kPocketsphinxDecoderBytes;

// Decoders for one file: one per core, no more than kPocketsphinxFileDecodersBytes holds nor
// half of `availableBytes` (when known); at least one.
int pocketsphinxFileDecoders(int cores, std::optional<std::int64_t> availableBytes);

class PocketsphinxSpeechFramework : public SpeechFramework {
public:
    // `workerCount` decoders at most for one file; 0 means pocketsphinxFileDecoders() of the
    // cores this process may use and the memory available when the file starts.
    explicit PocketsphinxSpeechFramework(PocketsphinxModel model = {PocketsphinxModel::defaultDirectory()},
                                         int workerCount = 0);

    bool isAvailable(SpeechModuleKind kind) const override;
    std::optional<QString> supportedLocale(SpeechModuleKind kind, const QString& localeIdentifier) const override;
    QStringList supportedLocales(SpeechModuleKind kind) const override;
    std::unique_ptr<SpeechModule> makeModule(const SpeechModuleConfiguration& configuration) override;
    // Installed when the whole model is present; otherwise unsupported, since nothing
    // here can download it.
    SpeechAssetStatus assetStatus(const SpeechModule& module) const override;
    // None: the model comes with a system package.
    std::unique_ptr<SpeechAssetInstallation> installationRequest(const SpeechModule& module) override;

private:
    PocketsphinxModel m_model;
    int m_workerCount;
};

} // namespace korvel
