/*
 * Words a refused meeting start as a translated sentence.
 */
#include "Meetings/Store/MeetingStartError.h"

#include <QCoreApplication>

namespace korvel {

QString errorMessage(MeetingStartError error)
{
    // Without a default, a compiler that checks enum switches can point out an unhandled new
    // error.
    switch (error) {
    case MeetingStartError::noLongerScheduled:
        break;
    }
    return QCoreApplication::translate("MeetingStore", "This meeting is no longer scheduled to start recording.");
}

} // namespace korvel
