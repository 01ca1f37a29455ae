/*
 * Translates the two empty-track warning texts at each call, so they follow the translators
 * installed at that moment.
 */
#include "Meetings/Capture/MeetingCapturedAudio.h"

#include <QCoreApplication>

namespace korvel {

QString noMicrophoneAudioWarning()
{
    return QCoreApplication::translate("MeetingCapturedAudio", "No microphone audio was received.");
}

QString noSystemAudioWarning()
{
    return QCoreApplication::translate("MeetingCapturedAudio", "No audio was received from other apps.");
}

} // namespace korvel
