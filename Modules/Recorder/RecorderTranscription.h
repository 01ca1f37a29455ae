#pragma once
// One voice recording turned into a transcript document on the speech framework: the
// recording's audio decoded, resampled to the recogniser's rate and recognised as a file.

#include "Core/Cancellation.h"
#include "Modules/Recorder/RecorderTranscriptDocument.h"
#include "Platform/Speech/MeetingSpeechEngine.h"

#include <QString>

#include <optional>
#include <vector>

namespace korvel {

class VoiceAudio;

// The recogniser and locale for the recorder's language: "auto" means `currentLocale`.
std::optional<MeetingSpeechEngine::Resolution> resolveRecorderSpeech(const SpeechFramework& speech,
                                                                     const QString& language,
                                                                     const QString& currentLocale);

// Gathers the final, non-blank results into a document: words only from runs with a sound
// time range, segments only with valid timing, while every kept result gives its text.
class RecorderTranscriptCollector {
public:
    void add(const SpeechResult& result);
    // The texts joined with single spaces, and the timed segments (always an array).
    RecorderTranscriptDocument document() const;

private:
    std::vector<RecorderTranscriptSegment> m_segments;
};

// The recording's audio is read through `audio`. Throws Failure<RecorderError>
// `speechLocaleUnavailable` or `speechModelUnavailable` before the file is opened, KorvelError
// with the decoder's reason when it cannot be, the recogniser's error, `emptyTranscript` when
// nothing was recognised, and Cancelled when `token` is cancelled first. `token` is looked at
// between chunks of audio.
RecorderTranscriptDocument transcribeRecorderAudio(SpeechFramework& speech, VoiceAudio& audio,
                                                   const QString& audioPath, const QString& language,
                                                   const QString& currentLocale, const CancellationToken& token);

} // namespace korvel
