/*
 * Words the reason a recording stopped by itself and stores it as JSON. The stored form is an
 * object whose single key names the kind and whose value holds that kind's data, which is empty
 * except for the call application's name.
 */
#include "Meetings/Model/MeetingStopReason.h"

#include <QCoreApplication>

namespace korvel {
namespace {
// Shared by encoder and decoder. Changing one makes reasons saved under the old key unreadable,
// and such meetings then load without a reason.
constexpr const char* kCallEnded = "callEnded";
constexpr const char* kSilence = "silence";
constexpr const char* kScheduledEnd = "scheduledEnd";
} // namespace

QString MeetingStopReason::message() const
{
    switch (kind) {
    case Kind::silence:
        //: Why a meeting recording stopped by itself
        return QCoreApplication::translate("korvel::MeetingStopReason",
                                           "Stopped automatically after 3 minutes of silence.");
    case Kind::scheduledEnd:
        //: Why a meeting recording stopped by itself
        return QCoreApplication::translate("korvel::MeetingStopReason",
                                           "Stopped automatically after the scheduled end.");
    case Kind::callEnded:
        //: Why a meeting recording stopped by itself; %1 is the call application, e.g. Zoom
        return QCoreApplication::translate("korvel::MeetingStopReason", "Stopped automatically when %1 ended the call.")
            .arg(appName);
    }
    return {};
}

Json toJson(const MeetingStopReason& reason)
{
    switch (reason.kind) {
    case MeetingStopReason::Kind::callEnded:
        return Json{{kCallEnded, Json{{"appName", toStdString(reason.appName)}}}};
    case MeetingStopReason::Kind::silence:
        return Json{{kSilence, Json::object()}};
    case MeetingStopReason::Kind::scheduledEnd:
        return Json{{kScheduledEnd, Json::object()}};
    }
    // Only for a kind outside the enum; the decoder rejects this empty object, as it holds no
    // known key.
    return Json::object();
}

MeetingStopReason meetingStopReasonFromJson(const Json& value)
{
    if (!value.is_object())
        throw JsonDecodeError({}, "expected an object");
    std::string found;
    int count = 0;
    // Counts known keys only, so an extra unknown key does no harm, while none or two of the known
    // ones are refused.
    for (const char* key : {kCallEnded, kSilence, kScheduledEnd})
        if (value.contains(key)) {
            found = key;
            ++count;
        }
    if (count != 1)
        throw JsonDecodeError({}, "Invalid number of keys found, expected one.");
    const Json& payload = value.at(found);
    // Required of every kind, though for silence and the scheduled end the contents are ignored.
    if (!payload.is_object())
        throw JsonDecodeError(found, "expected an object");
    if (found == kCallEnded)
        return MeetingStopReason::callEnded(json::requiredString(payload, "appName"));
    // One of the three keys was found and callEnded is handled above, so what isn't silence is the
    // scheduled end.
    return found == kSilence ? MeetingStopReason::silence() : MeetingStopReason::scheduledEnd();
}

} // namespace korvel
