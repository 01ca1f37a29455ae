#include "Meetings/Analysis/MeetingIntelligence.h"

#include "Platform/LanguageModel/LanguageModelConfiguration.h"

namespace korvel {

MeetingIntelligence meetingIntelligenceState(LanguageModelClient& client, const QString& localeIdentifier)
{
    Q_UNUSED(localeIdentifier)
    switch (client.state()) {
    case LanguageModelState::available:
        return MeetingIntelligence::available;
    case LanguageModelState::notEnabled:
        return MeetingIntelligence::notEnabled;
    case LanguageModelState::modelNotReady:
        return MeetingIntelligence::modelNotReady;
    case LanguageModelState::unavailable:
        break;
    }
    return MeetingIntelligence::unavailable;
}

QUrl meetingIntelligenceSettingsURL(const QString& configurationPath)
{
    LanguageModelConfiguration::writeDefaultsIfMissing(configurationPath);
    return QUrl::fromLocalFile(configurationPath);
}

} // namespace korvel
