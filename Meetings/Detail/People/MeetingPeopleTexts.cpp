/*
 * Words a speaker's share and talk time for the people chips, leaving number formats to the shared
 * percent and duration helpers.
 */
#include "Meetings/Detail/People/MeetingPeopleTexts.h"

#include "Core/Locale/PercentFormatting.h"
#include "Meetings/Model/MeetingTexts.h"

#include <QCoreApplication>

namespace korvel {

QString meetingShareText(double fraction, const QLocale& locale)
{
    // A share of 0.004 becomes "<1%", while exactly 0 is formatted as it is. The 1% goes through
    // the locale too, so its digits and sign match the other chips.
    if (fraction > 0 && fraction < 0.005)
        return QCoreApplication::translate("MeetingPeople", "<%1", "A speaker's share below one percent")
            .arg(formatPercent(0.01, locale));
    return formatPercent(fraction, locale);
}

QString meetingPeopleChipHelp(double seconds)
{
    return QCoreApplication::translate("MeetingPeople", "Spoke for %1. Click to name this speaker.")
        .arg(meetingDurationText(seconds));
}

} // namespace korvel
