/*
 * Checks the pieces that transcript text handling builds on: folding text into comparable words,
 * splitting a word around its core, and looking up the rules of a language. tokens drops
 * punctuation and gives plain keys, while tokenize keeps it so that rendered can put the word
 * together again. The language test compares table entries by address and by content, including
 * the sets shared by the Norwegian codes.
 */
#include "Meetings/Transcript/MeetingTranscriptText.h"
#include "Meetings/Transcript/TranscriptLanguage.h"
#include "Meetings/Transcript/TranscriptToken.h"

#include "tests/Meetings/Transcript/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::MeetingTranscriptText;

namespace {

const std::optional<QLocale> kTurkish = QLocale(QStringLiteral("tr_TR"));

// Folding lowers case, drops accents, narrows full-width letters and straightens curly
// apostrophes. An apostrophe stays inside a word and falls away at its edge, so ’90s becomes 90s.
// The decimal point splits here: 3.5 gives 3 and 5.
TEST(TranscriptTokens, FoldsAndSplitsIntoWords)
{
    struct Case {
        QString text;
        QStringList expected;
    };
    const Case cases[] = {
        {u"Don’t STOP—café, ’90s!"_qs, {u"don't"_qs, u"stop"_qs, u"cafe"_qs, u"90s"_qs}},
        {QString(), {}},
        {u"— …"_qs, {}},
        {u"’twas"_qs, {u"twas"_qs}},
        {u"rock'n'roll"_qs, {u"rock'n'roll"_qs}},
        {u"Ｗｉ-Ｆｉ"_qs, {u"wi"_qs, u"fi"_qs}},
        {u"Réunion ÉTÉ"_qs, {u"reunion"_qs, u"ete"_qs}},
        {u"go go, go"_qs, {u"go"_qs, u"go"_qs, u"go"_qs}},
        {u"우리 회의 3.5"_qs, {u"우리"_qs, u"회의"_qs, u"3"_qs, u"5"_qs}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokens(c.text), c.expected) << c.text.toStdString();
}

TEST(TranscriptTokens, SplitsAWordAroundItsLettersAndNumbers)
{
    struct Case {
        QString word;
        std::optional<QLocale> locale;
        QString lead, core, trail, key;
    };
    const Case cases[] = {
        {u"(Hello,"_qs, std::nullopt, u"("_qs, u"Hello"_qs, u","_qs, u"hello"_qs},
        {u"..."_qs, std::nullopt, u"..."_qs, QString(), QString(), QString()},
        {u"“don't.”"_qs, std::nullopt, u"“"_qs, u"don't"_qs, u".”"_qs, u"don't"_qs},
        {u"3.5%"_qs, std::nullopt, QString(), u"3.5"_qs, u"%"_qs, u"3.5"_qs},
        {u"IRMAK"_qs, kTurkish, QString(), u"IRMAK"_qs, QString(), u"ırmak"_qs},
        {u"IRMAK"_qs, std::nullopt, QString(), u"IRMAK"_qs, QString(), u"irmak"_qs},
    };
    for (const Case& c : cases) {
        const Token token = tokenize(c.word, c.locale);
        EXPECT_EQ(token.lead, c.lead) << c.word.toStdString();
        EXPECT_EQ(token.core, c.core) << c.word.toStdString();
        EXPECT_EQ(token.trail, c.trail) << c.word.toStdString();
        EXPECT_EQ(token.key, c.key) << c.word.toStdString();
        // No character may be lost in the split, since rendered has to give the word back
        // unchanged.
        EXPECT_EQ(token.lead + token.core + token.trail, c.word);
        EXPECT_FALSE(token.capitalize);
        // The locale passed in shapes the key but is not stored; whoever wants a capital sets both
        // fields afterwards.
        EXPECT_FALSE(token.locale.has_value());
    }
}

TEST(TranscriptTokens, RendersWithACapitalOnlyForAllLowerCaseWords)
{
    struct Case {
        QString word;
        std::optional<QLocale> locale;
        QString expected;
    };
    const Case cases[] = {
        {u"hello"_qs, std::nullopt, u"Hello"_qs},
        {u"élan,"_qs, std::nullopt, u"Élan,"_qs},
        {u"iPhone"_qs, std::nullopt, u"iPhone"_qs},
        {u"Hello"_qs, std::nullopt, u"Hello"_qs},
        {u"istanbul"_qs, kTurkish, u"İstanbul"_qs},
        {u"\"...\""_qs, std::nullopt, u"\"...\""_qs},
    };
    for (const Case& c : cases) {
        // Split without a locale even in the Turkish row, so the dotted capital İ must come from
        // token.locale, set below.
        Token token = tokenize(c.word, std::nullopt);
        EXPECT_EQ(token.rendered(), c.word);
        token.capitalize = true;
        token.locale = c.locale;
        EXPECT_EQ(token.rendered(), c.expected) << c.word.toStdString();
    }
}

TEST(TranscriptTokens, TellsTerminalsAndDigits)
{
    // The mark need not be last in the trail: in ".," and "?)" something follows it and it still
    // counts.
    for (const QString& trail : {u"?"_qs, u"?)"_qs, u"…"_qs, u".,"_qs})
        EXPECT_TRUE(tokenize(u"word"_qs + trail, std::nullopt).hasTerminal()) << trail.toStdString();
    for (const QString& trail : {u","_qs, u")"_qs, QString()})
        EXPECT_FALSE(tokenize(u"word"_qs + trail, std::nullopt).hasTerminal()) << trail.toStdString();
    EXPECT_TRUE(tokenize(u"2020."_qs, std::nullopt).hasDigits());
    EXPECT_TRUE(tokenize(u"v2"_qs, std::nullopt).hasDigits());
    EXPECT_FALSE(tokenize(u"two."_qs, std::nullopt).hasDigits());
}

TEST(TranscriptLanguages, TableHoldsEveryLanguageAndTheFallback)
{
    const auto& all = Language::all();
    for (const char* code : {"", "en", "da", "nb", "nn", "no", "sv", "de", "nl", "fr", "es", "it", "pt", "ko", "tr",
                             "vi", "ja", "zh"})
        EXPECT_EQ(all.count(QString::fromLatin1(code)), 1u) << code;
    // Every entry is found under its own code, and any other code finds the fallback.
    for (const auto& [code, language] : all)
        EXPECT_EQ(&Language::forCode(code), &language) << code.toStdString();
    // Comparing addresses shows that forCode hands out a reference to the table's own entry, not
    // to a copy.
    EXPECT_EQ(&Language::forCode(u"pl"_qs), &all.at(QString()));

    const Language& norwegian = all.at(u"nb"_qs);
    for (const char* code : {"nn", "no"}) {
        const Language& other = all.at(QString::fromLatin1(code));
        EXPECT_EQ(other.fillers, norwegian.fillers);
        EXPECT_EQ(other.keepRepeated, norwegian.keepRepeated);
        EXPECT_EQ(other.functionWords, norwegian.functionWords);
    }

    const Language& fallback = Language::forCode(u"pl"_qs);
    EXPECT_TRUE(fallback.reduplicating);
    EXPECT_EQ(fallback.fillers, (QSet<QString>{u"uh"_qs, u"uhh"_qs, u"uhm"_qs, u"uhmm"_qs, u"hm"_qs, u"hmm"_qs}));
    EXPECT_TRUE(fallback.functionWords.isEmpty());

    const Language& english = all.at(u"en"_qs);
    EXPECT_FALSE(english.reduplicating);
    EXPECT_TRUE(english.fillers.contains(u"uh"_qs) && english.fillers.contains(u"erm"_qs));
    EXPECT_TRUE(english.functionWords.contains(u"because"_qs));

    const Language& turkish = all.at(u"tr"_qs);
    EXPECT_TRUE(turkish.reduplicating);
    // This has to stop the test, as reading an empty optional on the next line would be undefined.
    ASSERT_TRUE(turkish.locale.has_value());
    EXPECT_EQ(turkish.locale->language(), QLocale::Turkish);
    EXPECT_TRUE(turkish.fillers.contains(u"ıı"_qs));

    const Language& korean = all.at(u"ko"_qs);
    EXPECT_TRUE(korean.reduplicating);
    // Guarded fillers go under conditions: the cleanup rows drop 음 at the start or before a comma
    // but keep it in mid-sentence. They are held apart from the plain fillers, which equal those
    // of the fallback.
    EXPECT_EQ(korean.guardedFillers, (QSet<QString>{u"음"_qs, u"어"_qs, u"엄"_qs, u"흠"_qs}));
    EXPECT_EQ(korean.fillers, fallback.fillers);

    EXPECT_TRUE(all.at(u"ja"_qs).unspaced && all.at(u"zh"_qs).unspaced);
    EXPECT_FALSE(all.at(u"ja"_qs).reduplicating);
    EXPECT_FALSE(all.at(u"vi"_qs).locale.has_value());
}

} // namespace
