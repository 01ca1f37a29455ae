#pragma once
// An action item with the text "Action <id>", done or dismissed as asked.

#include "Meetings/Model/MeetingRecord.h"

namespace korvel::test {

inline MeetingActionItem action(const char* id, bool completed = false, bool dismissed = false)
{
    MeetingActionItem item;
    item.id = QString::fromLatin1(id);
    item.text = QStringLiteral("Action %1").arg(item.id);
    item.isCompleted = completed;
    item.isDismissed = dismissed;
    return item;
}

} // namespace korvel::test
