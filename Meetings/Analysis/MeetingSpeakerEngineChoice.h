#pragma once
// Which voice-separation engine the meeting analysis runs, from the settings
// "meetingSpeakerEngine" ("dsp", the default, or "onnx") and "meetingSpeakerModelBaseURL"
// (where the network engine's files are downloaded from), and why the engine not running is
// unavailable when it is.

#include "Meetings/Analysis/DiarizationEngine.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace korvel {

inline constexpr char kMeetingSpeakerEngineKey[] = "meetingSpeakerEngine";
inline constexpr char kMeetingSpeakerModelBaseURLKey[] = "meetingSpeakerModelBaseURL";

// The speaker-embedding network a build names for the network engine: its model revision
// and its file's length and SHA-256.
struct MeetingSpeakerNetwork {
    QString revision;
    std::int64_t size = 0;
    QByteArray sha256;
};
// The network this build was configured with; none when it names none.
std::optional<MeetingSpeakerNetwork> builtInSpeakerNetwork();

struct MeetingSpeakerEngineChoice {
    SpeakerEngineKind engine;
    QUrl baseURL; // where the engine's files come from; empty for an engine without files
    QString title; // the running engine, as the settings show it
    std::optional<QString> unavailableReason; // why the other engine cannot run, when it cannot
};

// The engine for the two settings' values. The network engine runs when it is asked for, the
// build names a network and its files can be had: installed already, or a download address
// set; otherwise the signal-processing engine runs and the reason says why.
MeetingSpeakerEngineChoice chooseMeetingSpeakerEngine(const QString& engineSetting, const QString& baseURLSetting,
                                                      const std::optional<MeetingSpeakerNetwork>& network,
                                                      const std::function<bool(const SpeakerEngineKind&)>& isInstalled);

} // namespace korvel
