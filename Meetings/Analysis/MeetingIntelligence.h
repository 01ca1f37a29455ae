#pragma once
// The state of the local language model that writes meeting notes, as views show it.

#include "Platform/LanguageModel/LanguageModelClient.h"
#include "Platform/LanguageModel/LanguageModelConfiguration.h"

#include <QString>
#include <QUrl>

namespace korvel {

// deviceNotEligible and unsupportedLanguage are kept for callers that list every state;
// a local server gives no grounds for either, so they are never produced.
enum class MeetingIntelligence { available, notEnabled, modelNotReady, deviceNotEligible, unsupportedLanguage, unavailable };

// The last probe's verdict; never waits on the network, so any thread may ask. The
// language does not change the answer.
MeetingIntelligence meetingIntelligenceState(LanguageModelClient& client, const QString& localeIdentifier);

// Where the user sets the model up: the language-model settings file, written with its
// defaults when missing, for the desktop's default handler to open. Throws KorvelError
// when the defaults cannot be written.
QUrl meetingIntelligenceSettingsURL(const QString& configurationPath = LanguageModelConfiguration::defaultFilePath());

} // namespace korvel
