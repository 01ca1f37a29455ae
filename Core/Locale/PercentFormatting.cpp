/*
 * Writes a fraction as a percentage with an ICU formatter that lives for one call, in two passes:
 * one measures the text, the next fills it.
 */
#include "Core/Locale/PercentFormatting.h"

#include "Core/Locale/IcuLocale.h"

#include <unicode/unum.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace korvel {

namespace {

struct NumberFormatCloser {
    void operator()(UNumberFormat* format) const { unum_close(format); }
};

} // namespace

QString formatPercent(double fraction, const QLocale& locale, int maximumFractionDigits)
{
    if (std::isnan(fraction))
        return {};
    const std::string id = icu::localeID(locale);
    UErrorCode status = U_ZERO_ERROR;
    // The percent style multiplies by 100 itself, so the fraction is passed on unscaled.
    std::unique_ptr<UNumberFormat, NumberFormatCloser> format(unum_open(UNUM_PERCENT, nullptr, 0, id.c_str(), nullptr, &status));
    if (U_FAILURE(status))
        return {};
    // A negative maximum counts as 0. With 0 decimals 0.125 becomes 12.5 and then 12 percent; with
    // 1 it stays 12.5.
    unum_setAttribute(format.get(), UNUM_MAX_FRACTION_DIGITS, std::max(0, maximumFractionDigits));
    const int32_t length = unum_formatDouble(format.get(), fraction, nullptr, 0, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return {};
    QString text(length, Qt::Uninitialized);
    // The overflow left by the measuring pass would make ICU skip the write.
    status = U_ZERO_ERROR;
    unum_formatDouble(format.get(), fraction, reinterpret_cast<UChar*>(text.data()), length, nullptr, &status);
    return U_SUCCESS(status) ? text : QString();
}

} // namespace korvel
