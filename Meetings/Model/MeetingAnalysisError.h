#pragma once
// Why a meeting's analysis failed, each with the sentence the user sees.

#include <QString>

namespace korvel {

enum class MeetingAnalysisError {
    speechUnavailable,  // no recogniser serves the language
    speechModelMissing, // the language's speech model is not installed
    noSpeech,
    unreadableAudio,
    invalidTiming,
    invalidSummary, // the notes could not be checked against the transcript
};

QString errorMessage(MeetingAnalysisError error);

} // namespace korvel
