/*
 * Builds the sentences shown when recording or transcription fails. errorMessage() maps each
 * RecorderError to fixed text, and speechLocaleUnavailableMessage() extends one of those with the
 * served locales. The disk-full texts stand apart from the enum, and recorderFailureMessage()
 * takes its text from a caught exception.
 */
#include "Modules/Recorder/RecorderError.h"

#include "Core/KorvelError.h"
#include "Modules/Recorder/RecorderLevels.h"
#include "Modules/Recorder/RecorderPanelRules.h"

namespace korvel {

QString errorMessage(RecorderError error)
{
    // There is no default label, so a compiler that checks enum switches can point out a new
    // enumerator without a sentence.
    switch (error) {
    case RecorderError::microphoneRefused:
        return QStringLiteral("Microphone access is required to record. Enable it in system settings.");
    case RecorderError::microphoneUnavailable:
        return QStringLiteral("Connect a microphone to record.");
    case RecorderError::soundServerUnavailable:
        return QStringLiteral("No sound server answers. Start PulseAudio or PipeWire to record.");
    case RecorderError::directoryUnavailable:
        return QStringLiteral("Korvel could not open its recordings folder.");
    case RecorderError::recordingStartFailed:
        return QStringLiteral("Korvel could not start recording.");
    case RecorderError::recordingFailed:
        return QStringLiteral("The recording could not be saved.");
    case RecorderError::audioFileUnavailable:
        return QStringLiteral("The saved audio file is no longer available.");
    case RecorderError::speechLocaleUnavailable:
        return QStringLiteral("No on-device speech model supports the current language.");
    case RecorderError::speechModelUnavailable:
        return QStringLiteral("This language's speech model is not installed on this computer.");
    case RecorderError::emptyTranscript:
        return QStringLiteral("No speech was recognized in this clip.");
    }
    // Reached only by a value outside the named enumerators, which gives an empty string.
    return {};
}

QString diskFullMessage(double savedSeconds, bool transcriptWaits)
{
    // The length is rounded down to whole seconds, so 12.9 reads "00:12" and the message never
    // promises more than was saved.
    const QString stopped = QStringLiteral("The disk is full, so recording stopped. Your clip was saved up to %1.")
                                .arg(recorderDurationText(savedSeconds));
    if (!transcriptWaits)
        return stopped;
    return stopped + QStringLiteral(" Its transcript will be saved once there is space.");
}

QString transcriptWaitsForSpaceMessage()
{
    return QStringLiteral("The disk is full. The transcript will be saved once there is space.");
}

QString speechLocaleUnavailableMessage(const QStringList& servedLocales)
{
    QStringList names;
    for (const QString& locale : servedLocales)
        names.append(recorderLocaleDisplayName(locale));
    // With no names the suffix would read "Available: ." and so the plain sentence stands alone.
    if (names.isEmpty())
        return errorMessage(RecorderError::speechLocaleUnavailable);
    // Names keep the order given: A and B append " Available: A, B." after the sentence's own full
    // stop.
    return errorMessage(RecorderError::speechLocaleUnavailable) + QStringLiteral(" Available: ")
           + names.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString recorderFailureMessage(const std::exception_ptr& error)
{
    return messageOf(error, QStringLiteral("An unknown error occurred."));
}

} // namespace korvel
