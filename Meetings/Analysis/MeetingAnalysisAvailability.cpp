/*
 * Supplies the two translated sentences shown when a language cannot be transcribed, looked up
 * under the "MeetingAnalyzer" context, which the translation entries have to match along with the
 * source text.
 */
#include "Meetings/Analysis/MeetingAnalysisAvailability.h"

#include <QCoreApplication>

namespace korvel {

QString speechLanguageUnsupportedSentence()
{
    return QCoreApplication::translate("MeetingAnalyzer",
                                       "On-device transcription is not available for this language on this computer.");
}

QString speechModelUnsupportedSentence()
{
    return QCoreApplication::translate("MeetingAnalyzer", "On-device transcription is not available for this language.");
}

} // namespace korvel
