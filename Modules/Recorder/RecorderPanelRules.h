#pragma once
// The recorder panel's pure rules: what its texts say and how its pieces measure, for the
// panel object and its tests.

#include "Modules/Recorder/RecorderRecording.h"
#include "Modules/Recorder/RecorderSpeechModelState.h"

#include <QString>

#include <optional>

namespace korvel {

// A bar of the level meter: the sample's share of the height, at least 3 pt; 3 pt inactive.
double recorderWaveformBarHeight(double sample, double height, bool isActive);

// "mm:ss · passage" for a passage matching `query`; otherwise the transcript, if any.
std::optional<QString> recorderTranscriptPreview(const RecorderRecording& recording, const QString& query);

struct RecorderStatus {
    QString status;
    QString hint;
};
RecorderStatus recorderStatus(bool hasMeetingRecording, bool isStartingRecording, bool isPaused, bool isRecording);

// The speech-model block: what it shows for a state, with the open detail's transcript
// known (absent when no detail is open).
struct RecorderModelContent {
    QString kind; // "button", "download", "progress", "failure", "note", or "" for nothing
    QString text; // the button's label, the note, the failure, or the download's title
    QString detail; // the locale's display name for a download
};
RecorderModelContent recorderModelContent(const RecorderSpeechModelState& state,
                                          std::optional<bool> openDetailHasTranscript);

// The language of a locale identifier as the user's locale names it; the identifier when
// there is no name.
QString recorderLocaleDisplayName(const QString& identifier);

} // namespace korvel
