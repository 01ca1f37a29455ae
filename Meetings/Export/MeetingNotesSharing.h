#pragma once
// Whether shared notes credit the product, and copying notes to the clipboard.

#include "Core/UserDefaults.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Platform/Clipboard/ClipboardWriter.h"

#include <QString>

namespace korvel {

// The user setting: whether shared, copied and exported notes carry the footer.
inline const QString kMeetingShareAttributionKey = QStringLiteral("meetingShareAttribution");

// The setting's value; true when it is absent or not a Boolean.
bool notesIncludeAttribution(const UserDefaults& defaults);

// Puts the notes, without the transcript, on the clipboard as plain text and as Markdown
// ("net.daringfireball.markdown"), in that order. Main thread.
void copyMeetingNotes(const MeetingRecord& record, ClipboardWriter& clipboard, const UserDefaults& defaults);

} // namespace korvel
