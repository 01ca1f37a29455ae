#include "Meetings/CallDetection/MeetingAutoStopCountdown.h"

#include <QCoreApplication>

namespace korvel {

QString MeetingAutoStopCountdown::message() const
{
    switch (reason.kind) {
    case MeetingStopReason::Kind::silence:
        //: Why a meeting recording is about to stop by itself
        return QCoreApplication::translate("korvel::MeetingAutoStopCountdown", "It’s been quiet for 3 minutes.");
    case MeetingStopReason::Kind::scheduledEnd:
        //: Why a meeting recording is about to stop by itself
        return QCoreApplication::translate("korvel::MeetingAutoStopCountdown", "The meeting was scheduled to end.");
    case MeetingStopReason::Kind::callEnded:
        //: %1 is a call app such as Zoom
        return QCoreApplication::translate("korvel::MeetingAutoStopCountdown", "%1 ended the call.").arg(reason.appName);
    }
    return {};
}

} // namespace korvel
