#pragma once
// The speech framework on pocketsphinx: the transcriber serves US English from Debian's
// pocketsphinx-en-us model; there is no dictation recogniser.

#include "Platform/Speech/PocketsphinxModel.h"
#include "Platform/Speech/SpeechFramework.h"

namespace korvel {

class PocketsphinxSpeechFramework : public SpeechFramework {
public:
    // `workerCount` decoders at most for one file; 0 means one per core this process may use.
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

    int workerCount() const { return m_workerCount; }

private:
    PocketsphinxModel m_model;
    int m_workerCount;
};

} // namespace korvel
