/*
 * Supplies the fixed sentences a caller can put into an unavailable status; they are plain
 * literals and do not pass through QCoreApplication::translate.
 */
#include "Meetings/LiveTranscript/MeetingLiveTranscriptStatus.h"

namespace korvel {

QString MeetingLiveTranscriptStatus::unsupportedLanguageMessage()
{
    return QStringLiteral("Live transcript isn’t available for this language on this computer.");
}

QString MeetingLiveTranscriptStatus::unavailableMessage()
{
    return QStringLiteral(
        "Live transcript unavailable. Recording continues, and the full transcript is prepared after you stop.");
}

} // namespace korvel
