#include "Core/Locale/LanguageDisplayName.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <array>

namespace korvel {

std::optional<QString> englishLanguageDisplayName(const QString& languageCode)
{
    // Codes are ASCII; anything else has no name.
    if (languageCode.isEmpty() || !std::all_of(languageCode.begin(), languageCode.end(),
                                               [](QChar c) { return c.unicode() < 0x80; }))
        return std::nullopt;
    const QByteArray code = languageCode.toLatin1();
    std::array<UChar, 128> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uloc_getDisplayLanguage(code.constData(), "en_US", buffer.data(), int32_t(buffer.size()), &status);
    // Without a name ICU hands the code back and warns that it fell back to it.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0 || length > int32_t(buffer.size()))
        return std::nullopt;
    const QString name = QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer.data()), length);
    if (name.compare(languageCode, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return name;
}

} // namespace korvel
