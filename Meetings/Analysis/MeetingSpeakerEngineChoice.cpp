/*
 * Turns two raw setting strings and an optional network description into one engine choice. The
 * tests run in a fixed order, first whether a network exists, then what was asked for, then
 * whether its files can be had, and each early return falls back to signal processing. The
 * installation check is handed in by the caller, so the choice itself keeps no state.
 */
#include "Meetings/Analysis/MeetingSpeakerEngineChoice.h"

#include "Generated/KorvelSpeakerNetwork.h"
#include "Meetings/Analysis/DspDiarizationEngine.h"
#include "Meetings/Analysis/MeetingSpeakerDiarizer.h"
#include "Meetings/Analysis/OnnxDiarizationEngine.h"

#include <QCoreApplication>

namespace korvel {

namespace {

QString translated(const char* text) { return QCoreApplication::translate("MeetingSpeakerEngine", text); }

MeetingSpeakerEngineChoice signalProcessing(std::optional<QString> reason)
{
    return {DspDiarizationEngine::kind(), QUrl(), translated("Voice features (signal processing)"),
            std::move(reason)};
}

} // namespace

std::optional<MeetingSpeakerNetwork> builtInSpeakerNetwork()
{
    const QString revision = QString::fromLatin1(kKorvelSpeakerNetworkRevision);
    if (revision.isEmpty() || kKorvelSpeakerNetworkSize <= 0)
        return std::nullopt;
    return MeetingSpeakerNetwork{revision, kKorvelSpeakerNetworkSize, QByteArray(kKorvelSpeakerNetworkSha256)};
}

MeetingSpeakerEngineChoice chooseMeetingSpeakerEngine(const QString& engineSetting, const QString& baseURLSetting,
                                                      const std::optional<MeetingSpeakerNetwork>& network,
                                                      const std::function<bool(const SpeakerEngineKind&)>& isInstalled)
{
    if (!network)
        return signalProcessing(translated("No speaker network is available in this build."));
    const QString setting = engineSetting.trimmed();
    // The match is exact and case-sensitive after trimming, so an empty or unknown value also
    // gives signal processing, with no reason because nothing asked for was refused.
    if (setting != QLatin1String("onnx"))
        return signalProcessing(std::nullopt);
    SpeakerEngineKind kind = OnnxDiarizationEngine::kind(network->revision, network->size, network->sha256);
    const QUrl baseURL(baseURLSetting.trimmed());
    // The callback runs only when the address is empty, since && stops early; with an address set,
    // a network that is not installed is still chosen.
    if (baseURL.isEmpty() && !isInstalled(kind))
        return signalProcessing(translated("The speaker network is unavailable: no download address is set "
                                           "(\"meetingSpeakerModelBaseURL\") and it is not installed."));
    return {std::move(kind), baseURL, translated("Speaker network"), std::nullopt};
}

} // namespace korvel
