/*
 * Converts a QLocale to an ICU locale id by way of its BCP 47 tag.
 */
#include "Core/Locale/IcuLocale.h"

#include <unicode/uloc.h>

namespace korvel::icu {

std::string localeID(const QLocale& locale)
{
    const QByteArray tag = locale.bcp47Name().toLatin1();
    char id[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(tag.constData(), id, sizeof id, nullptr, &status);
    // When ICU yields no id, Qt's own name for the locale is used.
    if (U_FAILURE(status) || id[0] == '\0')
        return locale.name().toStdString();
    return id;
}

} // namespace korvel::icu
