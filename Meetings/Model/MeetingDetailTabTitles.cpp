#include "Meetings/Model/MeetingDetailTabTitles.h"

#include <QCoreApplication>

namespace korvel {

QString meetingNotesTabTitle()
{
    //: Title of the tab with a meeting's notes (overview, decisions, action items)
    return QCoreApplication::translate("korvel::MeetingDetail", "Notes", "meeting.notesTab");
}

} // namespace korvel
