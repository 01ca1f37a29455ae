#pragma once
// The voice recorder's failures, each with the sentence the views show.

#include <QString>
#include <QStringList>

#include <exception>

namespace korvel {

enum class RecorderError {
    microphoneRefused,
    microphoneUnavailable,
    soundServerUnavailable,
    directoryUnavailable,
    recordingStartFailed,
    recordingFailed,
    audioFileUnavailable,
    speechLocaleUnavailable,
    speechModelUnavailable,
    emptyTranscript,
};
QString errorMessage(RecorderError error);
// The failure for a language no speech model serves, naming the locales that are served.
QString speechLocaleUnavailableMessage(const QStringList& servedLocales);
// The message of what a recorder job threw; a general sentence for an unknown exception.
QString recorderFailureMessage(const std::exception_ptr& error);

} // namespace korvel
