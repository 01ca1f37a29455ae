#pragma once
// One recorded track file turned into final recognised sentences with the time of every
// word, in seconds from the file's first sample.

#include "Core/Cancellation.h"
#include "Meetings/Transcript/MeetingTimedText.h"
#include "Platform/Speech/SpeechFramework.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

// At most this many contextual terms reach the recogniser.
inline constexpr int kMaximumContextualTerms = 100;

// Throws Failure<MeetingAnalysisError> `speechUnavailable` when no recogniser serves the
// language and `speechModelMissing` when its model is not installed (both before the file
// is opened); KorvelError with the system's words when the file cannot be opened as audio;
// the recogniser's error; Cancelled when `token` is cancelled before the results ended.
// Final results only, in the order they were heard; a silent or empty file gives none.
QList<MeetingTimedText> transcribeMeetingTrack(SpeechFramework& speech, const QString& path,
                                               const QString& localeIdentifier, const QStringList& terms,
                                               const CancellationToken& token);

// A final result as a sentence: trimmed text, never empty, with a finite range that starts
// at or after 0 and ends after it; words only from runs with such a range. Absent when the
// result does not qualify.
std::optional<MeetingTimedText> timedTextFromResult(const SpeechResult& result);

} // namespace korvel
