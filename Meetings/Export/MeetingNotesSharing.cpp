/*
 * Copies a meeting's notes to the clipboard in two formats, with the footer decided by a user
 * setting.
 */
#include "Meetings/Export/MeetingNotesSharing.h"

#include "Meetings/Export/MeetingNotesRendering.h"

namespace korvel {

bool notesIncludeAttribution(const UserDefaults& defaults) { return defaults.boolOr(kMeetingShareAttributionKey, true); }

void copyMeetingNotes(const MeetingRecord& record, ClipboardWriter& clipboard, const UserDefaults& defaults)
{
    const bool attribution = notesIncludeAttribution(defaults);
    // Both formats go into a single write and share one reading of the setting, so their footers
    // agree.
    clipboard.write({{kPlainTextMimeType, meetingNotesPlainText(record, false, attribution).toUtf8()},
                     {kMarkdownClipboardType, meetingNotesMarkdown(record, false, attribution).toUtf8()}});
}

} // namespace korvel
