#pragma once
// The system's speech recognition: which recognisers exist, which languages they serve,
// whether a language's data is installed, and configured modules.

#include "Core/Cancellation.h"
#include "Platform/Speech/SpeechModule.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace korvel {

// Puts a module's language data on this computer.
class SpeechAssetInstallation {
public:
    virtual ~SpeechAssetInstallation() = default;
    // Downloads and installs; returns once installed. Throws KorvelError, or Cancelled when
    // `token` is cancelled first.
    virtual void downloadAndInstall(const CancellationToken& token) = 0;
};

class SpeechFramework {
public:
    virtual ~SpeechFramework() = default;

    // Whether this kind of recogniser works on this computer at all.
    virtual bool isAvailable(SpeechModuleKind kind) const = 0;
    // The recogniser's own locale that serves the identifier's language, if any.
    virtual std::optional<QString> supportedLocale(SpeechModuleKind kind, const QString& localeIdentifier) const = 0;
    // Every locale the recogniser serves, in its order.
    virtual QStringList supportedLocales(SpeechModuleKind kind) const = 0;
    // A new module set up as asked; it fails only inside `analyze` when its data is missing.
    virtual std::unique_ptr<SpeechModule> makeModule(const SpeechModuleConfiguration& configuration) = 0;
    // Whether the module's language data is installed.
    virtual SpeechAssetStatus assetStatus(const SpeechModule& module) const = 0;
    // What installs the module's language data; none when there is nothing to install.
    // Throws KorvelError.
    virtual std::unique_ptr<SpeechAssetInstallation> installationRequest(const SpeechModule&) { return nullptr; }
};

} // namespace korvel
