/*
 * Runs CLD2 over the UTF-8 form of a text and turns its top language into a guess with a
 * two-letter code. The guess is empty when the text is empty or too long for CLD2, or when isoCode
 * finds no such code for the language.
 */
#include "Platform/LanguageIdentification/Cld2LanguageIdentifier.h"

#include <cld2/public/compact_lang_det.h>
#include <cld2/public/encodings.h>

#include <QByteArray>
#include <QHash>

#include <limits>

namespace korvel {

namespace {

// CLD2 keeps a few withdrawn ISO 639-1 codes.
const QHash<QString, QString>& currentCodes()
{
    static const QHash<QString, QString> codes{{u"iw"_qs, u"he"_qs}, {u"jw"_qs, u"jv"_qs}, {u"in"_qs, u"id"_qs}};
    return codes;
}

// The ISO 639-1 part of a CLD2 code ("zh-Hant" → "zh"); empty for three-letter and
// private codes and for the unknown language.
QString isoCode(CLD2::Language language)
{
    if (language == CLD2::UNKNOWN_LANGUAGE)
        return {};
    const QString code = QString::fromLatin1(CLD2::LanguageCode(language)).section(u'-', 0, 0).toLower();
    // isLetter accepts letters of any script, so the bound of 0x7F narrows the test to ASCII.
    if (code.size() != 2 || !code[0].isLetter() || !code[1].isLetter() || code[0].unicode() > 0x7F
        || code[1].unicode() > 0x7F)
        return {};
    // A code without a newer form is returned as it is: "iw" gives "he", "de" gives "de".
    return currentCodes().value(code, code);
}

} // namespace

LanguageGuess Cld2LanguageIdentifier::identify(const QString& text) const
{
    const QByteArray utf8 = text.toUtf8();
    // CLD2 takes the length as an int, so a longer text would not survive the cast below.
    if (utf8.isEmpty() || utf8.size() > std::numeric_limits<int>::max())
        return {};
    // Without hints the guess rests on the text alone.
    const CLD2::CLDHints hints{nullptr, nullptr, CLD2::UNKNOWN_ENCODING, CLD2::UNKNOWN_LANGUAGE};
    CLD2::Language languages[3];
    int percents[3];
    double normalizedScores[3];
    int textBytes = 0;
    bool isReliable = false;
    int validPrefixBytes = 0;
    const CLD2::Language top = CLD2::ExtDetectLanguageSummaryCheckUTF8(
        utf8.constData(), int(utf8.size()), true, &hints, 0, languages, percents, normalizedScores, nullptr,
        &textBytes, &isReliable, &validPrefixBytes);
    LanguageGuess guess;
    guess.language = isoCode(top);
    if (guess.language.isEmpty())
        return {};
    // The summary language need not be the first of the three entries, so the share is taken from
    // the one that matches; percent stays 0 if none does.
    for (int i = 0; i < 3; ++i)
        if (languages[i] == top)
            guess.percent = percents[i];
    guess.isReliable = isReliable;
    return guess;
}

} // namespace korvel
