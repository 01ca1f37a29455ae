#pragma once
// The styles in which meeting notes are written.

#include "Core/Json.h"
#include "Core/RawEnum.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace korvel {

enum class MeetingNoteTemplate { automatic, general, oneOnOne, standup, interview, customer, planning };

// Raw values are the case names, e.g. "oneOnOne".
template <>
struct RawValues<MeetingNoteTemplate> {
    static constexpr std::array cases{
        RawCase{MeetingNoteTemplate::automatic, "automatic"}, RawCase{MeetingNoteTemplate::general, "general"},
        RawCase{MeetingNoteTemplate::oneOnOne, "oneOnOne"},   RawCase{MeetingNoteTemplate::standup, "standup"},
        RawCase{MeetingNoteTemplate::interview, "interview"}, RawCase{MeetingNoteTemplate::customer, "customer"},
        RawCase{MeetingNoteTemplate::planning, "planning"},
    };
};
// The localized name shown in menus ("Automatic", "1:1", "Customer call" …).
QString displayName(MeetingNoteTemplate noteTemplate);

// The style for a meeting title, by keywords in many languages. Never automatic; a title
// that matches nothing gives general.
MeetingNoteTemplate detectNoteTemplate(const QString& title);

// The usual section names of the style, in English as the notes prompts use them; none for
// automatic and general.
QStringList sectionHints(MeetingNoteTemplate noteTemplate);

Json toJson(MeetingNoteTemplate noteTemplate);
// nullopt for anything but a string holding a raw value.
std::optional<MeetingNoteTemplate> meetingNoteTemplateFromJson(const Json& value);

} // namespace korvel
