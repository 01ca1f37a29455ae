#include "Meetings/Model/MeetingNoteTemplate.h"

#include <QCoreApplication>

namespace korvel {

QString displayName(MeetingNoteTemplate noteTemplate)
{
    switch (noteTemplate) {
    case MeetingNoteTemplate::automatic:
        //: Meeting notes style chosen from the meeting title
        return QCoreApplication::translate("korvel::MeetingNoteTemplate", "Automatic");
    case MeetingNoteTemplate::general:
        //: Meeting notes style
        return QCoreApplication::translate("korvel::MeetingNoteTemplate", "General");
    case MeetingNoteTemplate::oneOnOne:
        //: Meeting notes style for one-on-one meetings
        return QCoreApplication::translate("korvel::MeetingNoteTemplate", "1:1");
    case MeetingNoteTemplate::standup:
        //: Meeting notes style
        return QCoreApplication::translate("korvel::MeetingNoteTemplate", "Standup");
    case MeetingNoteTemplate::interview:
        //: Meeting notes style
        return QCoreApplication::translate("korvel::MeetingNoteTemplate", "Interview");
    case MeetingNoteTemplate::customer:
        //: Meeting notes style
        return QCoreApplication::translate("korvel::MeetingNoteTemplate", "Customer call");
    case MeetingNoteTemplate::planning:
        //: Meeting notes style
        return QCoreApplication::translate("korvel::MeetingNoteTemplate", "Planning");
    }
    return {};
}

Json toJson(MeetingNoteTemplate noteTemplate) { return rawValue(noteTemplate); }

std::optional<MeetingNoteTemplate> meetingNoteTemplateFromJson(const Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    return enumFromRaw<MeetingNoteTemplate>(value.get_ref<const std::string&>());
}

} // namespace korvel
