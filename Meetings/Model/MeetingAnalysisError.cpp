/*
 * Maps each analysis failure to one sentence, looked up in the "MeetingAnalyzer" translation
 * context at the time of the call. The switch has no default label, so a compiler that checks enum
 * switches can report a new case without a sentence.
 */
#include "Meetings/Model/MeetingAnalysisError.h"

#include <QCoreApplication>

namespace korvel {

QString errorMessage(MeetingAnalysisError error)
{
    switch (error) {
    case MeetingAnalysisError::speechUnavailable:
        // The English sentence is also the lookup key, so rewording it loses its translations
        // until the catalogues follow.
        return QCoreApplication::translate("MeetingAnalyzer",
                                           "On-device transcription is unavailable for this language on this computer.");
    case MeetingAnalysisError::speechModelMissing:
        return QCoreApplication::translate(
            "MeetingAnalyzer", "The speech language download has not finished. Try preparing meeting notes again.");
    case MeetingAnalysisError::noSpeech:
        return QCoreApplication::translate(
            "MeetingAnalyzer", "No speech was found. The audio is saved and you can try processing it again.");
    case MeetingAnalysisError::unreadableAudio:
        return QCoreApplication::translate("MeetingAnalyzer",
                                           "The meeting audio could not be read. The recording files have been kept.");
    case MeetingAnalysisError::invalidTiming:
        return QCoreApplication::translate("MeetingAnalyzer", "The recording's track timing could not be read.");
    case MeetingAnalysisError::invalidSummary:
        return QCoreApplication::translate("MeetingAnalyzer",
                                           "The generated summary could not be verified against the transcript.");
    }
    // Reached only with a value that matches no enumerator.
    return {};
}

} // namespace korvel
