#pragma once
// Percentages as the user's locale writes them: "45%", "45 %", "%45".

#include <QLocale>
#include <QString>

namespace korvel {

// `fraction` (0.45 for 45 %) as a percentage rounded half-even to at most
// `maximumFractionDigits` decimals; an empty text for a value that is not a number.
QString formatPercent(double fraction, const QLocale& locale = QLocale(), int maximumFractionDigits = 0);

} // namespace korvel
