/*
 * Turns setting values into display text, whole-number counters and accessible text. The free
 * functions do the work, and the class methods forward to them with the default locale where one
 * is needed.
 */
#include "Settings/KorvelSettingsFormat.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace korvel::settings_format {

QString valueText(double value, int fractionalDigits, const QLocale& locale)
{
    QLocale plain = locale;
    // Adds to the locale's own options instead of replacing them. In an English locale, 1234.5
    // with one digit reads 1234.5 and not 1,234.5.
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', std::max(fractionalDigits, 0));
}

qint64 counterValue(double value, int fractionalDigits)
{
    // Shifts the shown digits into a whole number: 1.5 with one digit gives 15. Halves round away
    // from zero.
    const double scaled = std::round(value * std::pow(10.0, std::max(fractionalDigits, 0)));
    if (std::isnan(scaled))
        return 0;
    // 2^63 is the first double beyond the range; the largest double below it fits.
    constexpr double limit = 9223372036854775808.0;
    if (scaled >= limit)
        return std::numeric_limits<qint64>::max();
    // Strictly below, because -2^63 itself fits. These checks also catch the infinities, whose
    // conversion to an integer would be undefined.
    if (scaled < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(scaled);
}

QString accessibleText(double value, int fractionalDigits, const QString& unit, const QLocale& locale)
{
    return valueText(value, fractionalDigits, locale) + QLatin1Char(' ') + unit;
}

double unitSpacing(const QString& unit) { return unit == QLatin1String("%") ? 1 : 4; }

QString secondsUnit()
{
    //: Abbreviation for seconds, shown after a number
    static const QString unit = QCoreApplication::translate("KorvelSettingsView", "sec");
    // Translated once, at the first call, and kept from then on.
    return unit;
}

} // namespace korvel::settings_format

namespace korvel {

QString KorvelSettingsFormat::valueText(double value, int fractionalDigits) const
{
    return settings_format::valueText(value, fractionalDigits);
}

double KorvelSettingsFormat::counterValue(double value, int fractionalDigits) const
{
    // A double holds whole numbers exactly up to 2^53; larger counters may be rounded.
    return double(settings_format::counterValue(value, fractionalDigits));
}

QString KorvelSettingsFormat::accessibleText(double value, int fractionalDigits, const QString& unit) const
{
    return settings_format::accessibleText(value, fractionalDigits, unit);
}

} // namespace korvel

#include "moc_KorvelSettingsFormat.cpp"
