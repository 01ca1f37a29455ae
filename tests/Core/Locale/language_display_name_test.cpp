/*
 * Checks the tables of language names, in English and in each language's own words, where an
 * unknown or empty code gives no name.
 */
#include "Core/Locale/LanguageDisplayName.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(LanguageDisplayName, NamesKnownCodesInEnglishAndNothingElse)
{
    const struct {
        const char* code;
        std::optional<QString> name;
    } cases[] = {
        {"de", u"German"_qs},
        {"sv", u"Swedish"_qs},
        {"pt", u"Portuguese"_qs},
        {"ja", u"Japanese"_qs},
        {"", std::nullopt},
        {"xx", std::nullopt},
        {"qaa", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(englishLanguageDisplayName(QString::fromLatin1(c.code)), c.name) << c.code;
    // Kept out of the table, whose codes are read as Latin-1: the two UTF-8 bytes of "é" would
    // arrive there as two characters.
    EXPECT_EQ(englishLanguageDisplayName(u"dé"_qs), std::nullopt);
}

TEST(LanguageDisplayName, NamesLanguagesInTheirOwnWordsCapitalisedByTheirOwnRules)
{
    // "Dansk" and "Español" start with a capital as names standing alone, and the script in
    // "zh-Hant" shows up in the name.
    const struct {
        const char* code;
        std::optional<QString> name;
    } cases[] = {
        {"da", u"Dansk"_qs},
        {"es", u"Español"_qs},
        {"nb", u"Norsk bokmål"_qs},
        {"tr", u"Türkçe"_qs},
        {"ja", u"日本語"_qs},
        {"zh-Hant", u"中文（繁體）"_qs},
        {"", std::nullopt},
        {"xx", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nativeLanguageDisplayName(QString::fromLatin1(c.code)), c.name) << c.code;
}
