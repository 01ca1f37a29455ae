/*
 * Looks up language names in ICU's locale data, either in the language itself or in English. Both
 * functions first turn away codes that are empty or not ASCII, then let ICU write into a fixed
 * buffer. Both treat a mere echo of the code as no name.
 */
#include "Core/Locale/LanguageDisplayName.h"

#include <unicode/uloc.h>
#include <unicode/unistr.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <array>

namespace korvel {

namespace {
// Codes are ASCII; anything else has no name.
bool isCode(const QString& languageCode)
{
    // all_of is true for an empty range, so emptiness needs its own test.
    return !languageCode.isEmpty()
           && std::all_of(languageCode.begin(), languageCode.end(), [](QChar c) { return c.unicode() < 0x80; });
}
} // namespace

std::optional<QString> nativeLanguageDisplayName(const QString& languageCode)
{
    if (!isCode(languageCode))
        return std::nullopt;
    char id[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    // ICU wants its own form of the code: "zh-Hans" becomes "zh_Hans". The same id then says both
    // which language to name and which language to name it in.
    uloc_forLanguageTag(languageCode.toLatin1().constData(), id, sizeof id, nullptr, &status);
    if (U_FAILURE(status) || id[0] == '\0')
        return std::nullopt;
    std::array<UChar, 256> buffer{};
    status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayName(id, id, buffer.data(), int32_t(buffer.size()), &status);
    // A name that does not fit the buffer is an ICU error, so it gives nullopt and not a cut-off
    // name.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0 || length > int32_t(buffer.size()))
        return std::nullopt;
    const ::icu::UnicodeString name(buffer.data(), length);
    if (name.caseCompare(::icu::UnicodeString::fromUTF8(id), U_FOLD_CASE_DEFAULT) == 0)
        return std::nullopt;
    // The first character upper-cased as the language itself does it, the rest kept.
    const int32_t firstEnd = name.moveIndex32(0, 1);
    ::icu::UnicodeString first(name, 0, firstEnd);
    // The locale matters here: Turkish upper-cases "i" to "İ". The character was cut off by code
    // point, so a surrogate pair stays whole.
    first.toUpper(::icu::Locale(id));
    // Upper-casing may change the length of the first character, so the result is joined from two
    // strings.
    const ::icu::UnicodeString result = first + ::icu::UnicodeString(name, firstEnd);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(result.getBuffer()), result.length());
}

std::optional<QString> englishLanguageDisplayName(const QString& languageCode)
{
    if (!isCode(languageCode))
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
