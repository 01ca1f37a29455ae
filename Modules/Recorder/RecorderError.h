#pragma once
// The voice recorder's failures, each with the sentence the views show.

#include <QString>

namespace korvel {

enum class RecorderError {
    directoryUnavailable,
    recordingStartFailed,
    recordingFailed,
    audioFileUnavailable,
    speechLocaleUnavailable,
    speechModelUnavailable,
    emptyTranscript,
};
QString errorMessage(RecorderError error);

} // namespace korvel
