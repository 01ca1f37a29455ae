/*
 * Gives each notes style its menu name, its section hints and its JSON form. The menu name is
 * translated, whereas the hints and the JSON value stay the same in every interface language. A
 * new style needs a case in both switches here and an entry in the RawValues table, which the JSON
 * functions depend on.
 */
#include "Meetings/Model/MeetingNoteTemplate.h"

#include <QCoreApplication>

namespace korvel {

QString displayName(MeetingNoteTemplate noteTemplate)
{
    // The "//:" lines are notes for translators that Qt's extraction tool attaches to the
    // translate call that follows, so each must stay directly above its call.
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

QStringList sectionHints(MeetingNoteTemplate noteTemplate)
{
    switch (noteTemplate) {
    // These two have no sections of their own and fall through to the empty list at the end.
    case MeetingNoteTemplate::automatic:
    case MeetingNoteTemplate::general:
        break;
    case MeetingNoteTemplate::oneOnOne:
        return {u"Updates"_qs, u"Feedback"_qs, u"Blockers"_qs, u"Growth"_qs};
    case MeetingNoteTemplate::standup:
        return {u"Progress"_qs, u"Plans"_qs, u"Blockers"_qs};
    case MeetingNoteTemplate::interview:
        return {u"Background"_qs, u"Strengths"_qs, u"Concerns"_qs, u"Follow-ups"_qs};
    case MeetingNoteTemplate::customer:
        return {u"Goals"_qs, u"Pain points"_qs, u"Requests"_qs, u"Objections"_qs, u"Next steps"_qs};
    case MeetingNoteTemplate::planning:
        return {u"Goals"_qs, u"Scope"_qs, u"Risks"_qs, u"Owners and dates"_qs};
    }
    return {};
}

// Writes the raw value and not the display name, so the JSON can be read back under another
// interface language.
Json toJson(MeetingNoteTemplate noteTemplate) { return rawValue(noteTemplate); }

std::optional<MeetingNoteTemplate> meetingNoteTemplateFromJson(const Json& value)
{
    // get_ref needs a value that really holds a string, so the type is checked first. A string
    // that is no raw value also gives nullopt, which leaves the choice of a fallback to the
    // caller.
    if (!value.is_string())
        return std::nullopt;
    return enumFromRaw<MeetingNoteTemplate>(value.get_ref<const std::string&>());
}

} // namespace korvel
