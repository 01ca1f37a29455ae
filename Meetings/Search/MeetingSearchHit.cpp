/*
 * Builds the text id of a search hit; an empty item id leaves a trailing colon.
 */
#include "Meetings/Search/MeetingSearchHit.h"

namespace korvel {

QString meetingSearchHitID(const QUuid& meetingID, MeetingSearchHitKind kind, const QString& itemID)
{
    return meetingID.toString(QUuid::WithoutBraces).toUpper() + u':' + QLatin1String(rawValue(kind))
        + u':' + itemID;
}

} // namespace korvel
