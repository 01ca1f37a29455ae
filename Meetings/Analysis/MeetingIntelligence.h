#pragma once
// The state of the local language model that writes meeting notes, as views show it.

#include "Platform/LanguageModel/LanguageModelClient.h"
#include "Platform/LanguageModel/LanguageModelConfiguration.h"

#include <QString>
#include <QUrl>

namespace korvel {

// deviceNotEligible and unsupportedLanguage are kept for callers that list every state;
// a local server gives no grounds for either, so they are never produced.
// unavailable: no server answered at the configured address; noModel: the server answers
// without the model notes need.
enum class MeetingIntelligence {
    available,
    notEnabled,
    modelNotReady,
    deviceNotEligible,
    unsupportedLanguage,
    unavailable,
    noModel,
};

// The last probe's verdict; never waits on the network, so any thread may ask. The
// language does not change the answer.
MeetingIntelligence meetingIntelligenceState(LanguageModelClient& client, const QString& localeIdentifier);

// How to get notes when no server answered at `address` (unavailable) or the server there
// has no model (noModel): what notes need, where the address is set and where to read
// more. Empty for every other state; `address` empty reads as the configured one.
QString meetingIntelligenceSetupHint(MeetingIntelligence state, const QString& address);

// Where the user sets the model up: the language-model settings file, written with its
// defaults when missing, for the desktop's default handler to open. Waits on the disk: call it
// on a worker. Throws KorvelError when the defaults cannot be written.
QUrl meetingIntelligenceSettingsURL(const QString& configurationPath = LanguageModelConfiguration::defaultFilePath());

} // namespace korvel
