#pragma once
// The styles in which meeting notes are written.

#include "Core/Json.h"

#include <QString>

#include <array>
#include <optional>

namespace korvel {

enum class MeetingNoteTemplate { automatic, general, oneOnOne, standup, interview, customer, planning };

// All cases in declaration order.
inline constexpr std::array<MeetingNoteTemplate, 7> kMeetingNoteTemplates{
    MeetingNoteTemplate::automatic, MeetingNoteTemplate::general,  MeetingNoteTemplate::oneOnOne,
    MeetingNoteTemplate::standup,   MeetingNoteTemplate::interview, MeetingNoteTemplate::customer,
    MeetingNoteTemplate::planning,
};

// The case name, e.g. "oneOnOne".
QString rawValue(MeetingNoteTemplate noteTemplate);
std::optional<MeetingNoteTemplate> meetingNoteTemplateFromRawValue(const QString& raw);
// The localized name shown in menus ("Automatic", "1:1", "Customer call" …).
QString displayName(MeetingNoteTemplate noteTemplate);

// The style for a meeting title, by keywords in many languages. Never automatic; a title
// that matches nothing gives general.
MeetingNoteTemplate detectNoteTemplate(const QString& title);

Json toJson(MeetingNoteTemplate noteTemplate);
// nullopt for anything but a string holding a raw value.
std::optional<MeetingNoteTemplate> meetingNoteTemplateFromJson(const Json& value);

} // namespace korvel
