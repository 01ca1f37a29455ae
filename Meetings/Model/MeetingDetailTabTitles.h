#pragma once
// Titles of the tabs of a meeting's detail, shared by every text that names a tab.

#include <QString>

namespace korvel {

// "Notes" (localisation key "meeting.notesTab"): the notes tab, and the speaker label of
// passages taken from the notes.
QString meetingNotesTabTitle();

} // namespace korvel
