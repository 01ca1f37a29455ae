/*
 * Writes a date through an ICU formatter that is opened once per thread for each combination of
 * locale, zone and fields. Both formatDate overloads build a key from those parts, let
 * keptPerThread find or open the formatter, and pass it to format, which produces the text. They
 * differ only in how they open it: one asks ICU for the locale's best pattern for a skeleton, the
 * other names two styles. A failure at any step ends as an empty text.
 */
#include "Core/Locale/DateFormatting.h"

#include "Core/Locale/IcuLocale.h"
#include "Core/Locale/KeptPerThread.h"

#include <unicode/udat.h>
#include <unicode/udatpg.h>

#include <memory>
#include <vector>

namespace korvel {

namespace {

// The pointer casts between QString's storage and ICU's buffers rely on both unit types having the
// same size.
static_assert(sizeof(UChar) == sizeof(char16_t));

// The pointer leads into the storage of `text`, which must stay alive and unchanged while ICU
// reads it.
const UChar* utf16(const QString& text) { return reinterpret_cast<const UChar*>(text.utf16()); }

struct DateFormatCloser {
    void operator()(UDateFormat* format) const { udat_close(format); }
};
struct GeneratorCloser {
    void operator()(UDateTimePatternGenerator* generator) const { udatpg_close(generator); }
};
using DateFormat = std::unique_ptr<UDateFormat, DateFormatCloser>;

UDateFormatStyle icuStyle(DateStyle style)
{
    switch (style) {
    case DateStyle::none: return UDAT_NONE;
    case DateStyle::shortStyle: return UDAT_SHORT;
    case DateStyle::mediumStyle: return UDAT_MEDIUM;
    case DateStyle::longStyle: return UDAT_LONG;
    case DateStyle::fullStyle: return UDAT_FULL;
    }
    return UDAT_NONE;
}

QString format(UDateFormat* format, ReferenceDate date)
{
    if (!format)
        return {};
    // ICU counts milliseconds since 1970, so 1.5 seconds becomes 1500.
    const UDate when = date.unixSeconds() * 1000.0;
    UErrorCode status = U_ZERO_ERROR;
    // The first pass has no buffer and only measures. ICU reports the overflow as an error while
    // still returning the length, so that one status is let through.
    const int32_t length = udat_format(format, when, nullptr, 0, nullptr, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return {};
    QString text(length, Qt::Uninitialized);
    // ICU functions do nothing when the status handed in is already an error, so the overflow must
    // be cleared before the second pass.
    status = U_ZERO_ERROR;
    // The capacity leaves no room for a terminating null. ICU only warns about that, which
    // U_SUCCESS accepts, and QString keeps its own terminator.
    udat_format(format, when, reinterpret_cast<UChar*>(text.data()), length, nullptr, &status);
    return U_SUCCESS(status) ? text : QString();
}

} // namespace

QString formatDate(ReferenceDate date, const QString& skeleton, const QLocale& locale, const QTimeZone& zone)
{
    if (skeleton.isEmpty())
        return {};
    const std::string id = icu::localeID(locale);
    const QString zoneID = QString::fromLatin1(zone.id());
    const QString key = QString::fromStdString(id) + QChar(0x1f) + zoneID + QChar(0x1f) + skeleton;
    // The formatter belongs to the thread's cache, which may close it when a later call finds the
    // cache full, so it is used at once and not stored.
    return format(icu::keptPerThread<UDateFormat, 64>(key,
                            [&]() -> DateFormat {
                                UErrorCode status = U_ZERO_ERROR;
                                std::unique_ptr<UDateTimePatternGenerator, GeneratorCloser> generator(
                                    udatpg_open(id.c_str(), &status));
                                if (U_FAILURE(status))
                                    return {};
                                std::vector<UChar> pattern(64);
                                int32_t length = udatpg_getBestPattern(generator.get(), utf16(skeleton),
                                                                       int32_t(skeleton.size()), pattern.data(),
                                                                       int32_t(pattern.size()), &status);
                                // A pattern longer than the 64 units reports its real length; the
                                // buffer grows to that plus a terminator and the call is repeated.
                                if (status == U_BUFFER_OVERFLOW_ERROR) {
                                    pattern.resize(size_t(length) + 1);
                                    status = U_ZERO_ERROR;
                                    length = udatpg_getBestPattern(generator.get(), utf16(skeleton),
                                                                   int32_t(skeleton.size()), pattern.data(),
                                                                   int32_t(pattern.size()), &status);
                                }
                                if (U_FAILURE(status))
                                    return {};
                                // UDAT_PATTERN in the style arguments makes ICU use the pattern
                                // passed in.
                                DateFormat made(udat_open(UDAT_PATTERN, UDAT_PATTERN, id.c_str(), utf16(zoneID),
                                                          int32_t(zoneID.size()), pattern.data(), length, &status));
                                return U_SUCCESS(status) ? std::move(made) : DateFormat();
                            }),
                  date);
}

QString formatDate(ReferenceDate date, DateStyle dateStyle, DateStyle timeStyle, const QLocale& locale,
                   const QTimeZone& zone)
{
    if (dateStyle == DateStyle::none && timeStyle == DateStyle::none)
        return {};
    const std::string id = icu::localeID(locale);
    const QString zoneID = QString::fromLatin1(zone.id());
    const QString key = QString::fromStdString(id) + QChar(0x1f) + zoneID + QChar(0x1e) + QString::number(int(dateStyle))
                        + QChar(0x1f) + QString::number(int(timeStyle));
    // Each lambda has its own type and so its own instance of keptPerThread: this overload's 64
    // formatters are counted apart from the skeleton overload's.
    return format(icu::keptPerThread<UDateFormat, 64>(key,
                            [&]() -> DateFormat {
                                UErrorCode status = U_ZERO_ERROR;
                                // ICU takes the time style before the date style, the reverse of
                                // this function's parameters. With none and shortStyle the call
                                // gets UDAT_SHORT, UDAT_NONE and writes only the time.
                                DateFormat made(udat_open(icuStyle(timeStyle), icuStyle(dateStyle), id.c_str(),
                                                          utf16(zoneID), int32_t(zoneID.size()), nullptr, -1, &status));
                                return U_SUCCESS(status) ? std::move(made) : DateFormat();
                            }),
                  date);
}

} // namespace korvel
