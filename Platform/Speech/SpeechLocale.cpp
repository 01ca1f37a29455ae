/*
 * Breaks locale identifiers into language and region codes and uses them to pick the closest entry
 * from a list. Both code functions start from the same split, which drops the encoding and accepts
 * either separator, so "en-GB" and "en_GB.UTF-8" compare as equal. The matcher puts the wanted
 * identifier and the candidates through those functions and returns a candidate in the list's own
 * spelling.
 */
#include "Platform/Speech/SpeechLocale.h"

#include <QRegularExpression>

namespace korvel {

namespace {

// The parts before any encoding or modifier ("en_GB.UTF-8@euro" gives "en", "GB").
QStringList localeParts(const QString& identifier)
{
    QString base = identifier.trimmed();
    const qsizetype cut = base.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (cut >= 0)
        base.truncate(cut);
    // Empty parts are skipped, so "en__GB" splits like "en_GB".
    return base.split(QRegularExpression(QStringLiteral("[-_]")), Qt::SkipEmptyParts);
}

bool isLetters(const QString& part)
{
    for (const QChar c : part)
        if (!(c >= u'a' && c <= u'z') && !(c >= u'A' && c <= u'Z'))
            return false;
    // An empty part would pass the loop, so it is refused here.
    return !part.isEmpty();
}

bool isDigits(const QString& part)
{
    for (const QChar c : part)
        if (!(c >= u'0' && c <= u'9'))
            return false;
    return !part.isEmpty();
}

} // namespace

QString localeLanguageCode(const QString& identifier)
{
    const QStringList parts = localeParts(identifier);
    // The length limit keeps "C" and "POSIX" from passing as languages.
    if (parts.isEmpty() || parts.first().size() < 2 || parts.first().size() > 3 || !isLetters(parts.first()))
        return {};
    return parts.first().toLower();
}

QString localeRegionCode(const QString& identifier)
{
    const QStringList parts = localeParts(identifier);
    if (localeLanguageCode(identifier).isEmpty())
        return {};
    // A region follows the language, after an optional four-letter script.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if ((part.size() == 2 && isLetters(part)) || (part.size() == 3 && isDigits(part)))
            return part.toUpper();
        // Only four-letter parts are stepped over: "zh_Hant_TW" skips "Hant" and gives "TW", while
        // "ca-valencia-ES" stops at "valencia" and gives no region.
        if (!(part.size() == 4 && isLetters(part)))
            break;
    }
    return {};
}

std::optional<QString> equivalentLocale(const QStringList& supported, const QString& identifier)
{
    // The C and POSIX locales (no LANG, or C.UTF-8) stand for US English, as does English
    // without a region.
    const QString base = localeParts(identifier).value(0);
    const bool posix = base == QLatin1String("C") || base == QLatin1String("POSIX");
    const QString language = posix ? QStringLiteral("en") : localeLanguageCode(identifier);
    if (language.isEmpty())
        return std::nullopt;
    QString region = posix ? QString() : localeRegionCode(identifier);
    if (region.isEmpty() && language == QLatin1String("en"))
        region = QStringLiteral("US");
    // Kept as the fallback: "en_AU" against "en_US", "en_GB" finds no equal region and gives
    // "en_US".
    std::optional<QString> first;
    for (const QString& candidate : supported) {
        if (localeLanguageCode(candidate) != language)
            continue;
        if (!region.isEmpty() && localeRegionCode(candidate) == region)
            return candidate;
        if (!first)
            first = candidate;
    }
    return first;
}

} // namespace korvel
