#pragma once
// Texts of the people chips: a speaker's share of the talk time and the chip's tooltip.

#include <QLocale>
#include <QString>

namespace korvel {

// A whole percentage in `locale`, rounded half-even; "<1%" for a share above 0 that would
// round to nothing.
QString meetingShareText(double fraction, const QLocale& locale = QLocale());

// "Spoke for 4:12. Click to name this speaker."
QString meetingPeopleChipHelp(double seconds);

} // namespace korvel
