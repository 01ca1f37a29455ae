/*
 * Checks the text helpers on strings where UTF-16 units, code points and visible characters
 * differ: folding for comparison, splitting into graphemes, cutting long text, character
 * properties, patterns, canonical equality, UTF-8 length and trimming. Several helpers have a
 * shorter way for simple text, and the tests hold it to the same results as the general one.
 */
#include "Core/Text/CanonicalEquivalence.h"
#include "Core/Text/DrawnText.h"
#include "Core/Text/Graphemes.h"
#include "Core/Text/TextFolding.h"
#include "Core/Text/UnicodeProperties.h"
#include "Core/Text/UnicodeRegex.h"
#include "Core/Text/Trimming.h"
#include "Core/Text/Utf8Length.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {
using korvel::test::u;
} // namespace

TEST(TextFolding, FoldsCaseDiacriticsAndWidth)
{
    struct Case {
        const char* input;
        const char* caseAndDiacritics;
        const char* withWidth;
    };
    // Letters are folded by taking their decomposition apart and dropping the marks, so "É"
    // becomes "e". The dotless "ı" has nothing to drop and stays. Width is folded only in the last
    // column, where "ＡＢ１" becomes "ab1".
    const Case cases[] = {
        {"Réunion", "reunion", "reunion"},
        {"É. Müller", "e. muller", "e. muller"},
        {"Straße", "strasse", "strasse"},
        {"ÅNGSTRÖM", "angstrom", "angstrom"},
        {"İstanbul", "istanbul", "istanbul"},
        {"Ørsted Æble", "ørsted æble", "ørsted æble"}, // no decomposition: kept apart
        {"ırmak", "ırmak", "ırmak"},
        {"ＡＢ１", "ａｂ１", "ab1"},
        {"１対１", "１対１", "1対1"},
        {"デモ", "テモ", "テモ"},                     // voicing mark dropped
        {"ﾃﾞｲﾘｰ", "ﾃﾞｲﾘｰ", "テイリー"}, // the half-width voicing mark is a letter until widths fold
        {"스탠드업 회고", "스탠드업 회고", "스탠드업 회고"}, // Hangul stays composed
        {"面接", "面接", "面接"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foldedCaseAndDiacritics(u(c.input)), u(c.caseAndDiacritics)) << c.input;
        EXPECT_EQ(foldedCaseDiacriticsAndWidth(u(c.input)), u(c.withWidth)) << c.input;
    }
    // Decomposed input folds like its composed form.
    EXPECT_EQ(foldedCaseAndDiacritics(u("Cafe\u0301")), u("cafe"));
    EXPECT_TRUE(equalIgnoringCaseAndDiacritics(u("Zen Tricks"), u("zén tricks")));
    // Only case and accents are ignored; the trailing space still makes the texts differ.
    EXPECT_FALSE(equalIgnoringCaseAndDiacritics(u("Zen Tricks"), u("zen tricks ")));
    // Case alone keeps accents.
    EXPECT_EQ(foldedText(u("Élan"), TextFold::Case), u("élan"));
}

TEST(TextFolding, TextBelowU0100FoldsAsInsideOtherText)
{
    // Text of characters below U+0100 takes a shorter way; followed by "Ā" it takes the
    // general one, which folds "Ā" to "a" after the rest.
    for (const TextFolds folds : {kCaseAndDiacritics, kCaseDiacriticsAndWidth}) {
        // Runs through 128 × 256 = 32768 pairs for each set of folds. The assertion is fatal, so a
        // broken table reports its first pair and not thousands.
        for (char16_t a = 0x80; a < 0x100; ++a) {
            for (char16_t b = 0; b < 0x100; ++b) {
                const QString pair = QString(QChar(a)) + QChar(b);
                ASSERT_EQ(foldedText(pair, folds) + u'a', foldedText(pair + QChar(0x100), folds))
                    << int(a) << " " << int(b) << " folds " << folds.toInt();
            }
        }
    }
}

TEST(Graphemes, TreatsClustersAsOneCharacter)
{
    // The accent is a code point of its own but stays with its letter: five UTF-16 units give four
    // characters.
    const QString decomposed = u("e\u0301lan");
    EXPECT_EQ(graphemes(decomposed), (QStringList{u("e\u0301"), u("l"), u("a"), u("n")}));
    // The thumb and its skin tone are two code points in four UTF-16 units, yet one character;
    // with "o" and "k" that makes three.
    EXPECT_EQ(graphemeCount(u("👍🏽ok")), 3);
    EXPECT_EQ(graphemePrefix(u("👍🏽ok"), 1), u("👍🏽"));
    // A prefix longer than the text gives the whole text.
    EXPECT_EQ(graphemePrefix(u("ab"), 5), u("ab"));
    EXPECT_EQ(graphemePrefix(u("ab"), 0), QString());
    EXPECT_EQ(firstGraphemeLength(QString()), 0);

    struct Case {
        const char* input;
        const char* capitalized;
    };
    // Upper case can be longer than the original: "ß" becomes "SS". Only the first character
    // changes, so the capital P in "iPhone" stays.
    const Case cases[] = {{"hello", "Hello"}, {"e\u0301lan", "E\u0301lan"}, {"ßa", "SSa"}, {"", ""}, {"iPhone", "IPhone"}};
    for (const auto& c : cases)
        EXPECT_EQ(uppercasingFirstCharacter(u(c.input)), u(c.capitalized)) << c.input;
    // Turkish pairs "i" with "İ" and "ı" with "I", so the result depends on the locale passed in.
    // Without one, "I" becomes a plain "i".
    EXPECT_EQ(uppercasingFirstCharacter(u("istanbul"), QLocale(u("tr_TR"))), u("İstanbul"));
    EXPECT_EQ(lowercased(u("IRMAK"), QLocale(u("tr_TR"))), u("ırmak"));
    EXPECT_EQ(lowercased(u("IRMAK")), u("irmak"));
}

TEST(Graphemes, ClassifiesCharacters)
{
    EXPECT_TRUE(isLetterCharacter(u("e\u0301")));
    EXPECT_TRUE(isLetterCharacter(u("中")));
    EXPECT_FALSE(isLetterCharacter(u("1")));
    EXPECT_TRUE(isNumberCharacter(u("٣")));
    EXPECT_TRUE(isNumberCharacter(u("１")));
    EXPECT_TRUE(isWhitespaceCharacter(u("\u00a0")));
    EXPECT_TRUE(isWhitespaceCharacter(u("\n")));
    EXPECT_TRUE(isLowercaseCharacter(u("é")));
    // A Han character is a letter without case, so it is not lowercase.
    EXPECT_FALSE(isLowercaseCharacter(u("中")));
    EXPECT_TRUE(isUppercaseCharacter(u("Ä")));
    EXPECT_FALSE(isUppercaseCharacter(u("1")));
}

TEST(Graphemes, PlainTextTakesTheShortWayWithTheSameResult)
{
    // CR LF is one character even among plain ASCII; a mark after plain text joins it.
    EXPECT_EQ(graphemes(u("a\r\nb")), (QStringList{u("a"), u("\r\n"), u("b")}));
    EXPECT_EQ(graphemeCount(u("ab\u0301")), 2);
    // The length is counted in UTF-16 units, not in characters: the letter and its mark make 2.
    EXPECT_EQ(firstGraphemeLength(u("e\u0301x")), 2);
    EXPECT_EQ(firstGraphemeLength(u("\r\n")), 2);
    EXPECT_EQ(graphemePrefix(u("abcdef"), 3), u("abc"));
    EXPECT_TRUE(isLowercaseCharacter(u("q")));
    EXPECT_FALSE(isLowercaseCharacter(u("Q")));
    EXPECT_TRUE(isUppercaseCharacter(u("Q")));
    EXPECT_FALSE(isUppercaseCharacter(u("?")));
}

TEST(DrawnText, CutsALongTextAtACharacterBoundary)
{
    // The limit counts UTF-16 units and does not include the ellipsis. The plain text is one unit
    // short of it, so whatever is appended in the cases starts on the last unit that fits.
    const qsizetype n = kDrawnTextLength;
    const QString ellipsis = u("\u2026");
    const QString plain = QString(n - 1, u'a');
    struct Case {
        const char* name;
        QString input;
        QString drawn;
    };
    const Case cases[] = {
        {"short", u("Weekly sync"), u("Weekly sync")},
        {"exactly the length", QString(n, u'a'), QString(n, u'a')},
        {"one unit over", QString(n + 1, u'a'), QString(n, u'a') + ellipsis},
        // A surrogate pair across the cut stays whole, outside.
        {"emoji across the cut", plain + u("😀") + u("tail"), plain + ellipsis},
        // A mark right after the cut belongs to the character before it.
        {"mark after the cut", plain + u("e\u0301tail"), plain + ellipsis},
        {"cluster ends at the cut", plain + u("é") + u("tail"), plain + u("é") + ellipsis},
        // A cluster longer than the cut is cut inside, never inside a surrogate pair.
        {"one long cluster", u("e") + QString(n + 10, QChar(0x301)), u("e") + QString(n - 1, QChar(0x301)) + ellipsis},
        {"one long cluster of pairs", u("a") + QString(u("🏽")).repeated(n), u("a") + QString(u("🏽")).repeated((n - 2) / 2) + ellipsis},
    };
    // In the case of pairs, "a" takes one unit and each pair two. For a limit of 10, four pairs
    // give 9 units and a fifth would end at 11, so (10 - 2) / 2 = 4 are kept.
    for (const Case& c : cases)
        EXPECT_EQ(drawnText(c.input), c.drawn) << c.name;
}

TEST(DrawnText, A50MegabyteTextBecomesAShortOne)
{
    // A QString takes two bytes a unit, so 50 MB are 26,214,400 units.
    QString huge(50 * 1024 * 1024 / 2, u'x');
    // The mark joins the "x" just outside the limit, so the cut does not move and the result is
    // the full length plus the ellipsis.
    huge[kDrawnTextLength + 1] = QChar(0x301);
    const QString drawn = drawnText(huge);
    EXPECT_EQ(drawn.size(), kDrawnTextLength + 1);
    EXPECT_TRUE(drawn.startsWith(QString(kDrawnTextLength, u'x')));

    const QStringList names{u("Ann"), huge, u("Bo")};
    EXPECT_EQ(drawnTexts(names), (QStringList{u("Ann"), drawn, u("Bo")}));
    const QStringList shortNames{u("Ann"), u("Bo")};
    // When no text has to be cut, the list comes back sharing its data with the one passed in, so
    // nothing is copied.
    EXPECT_TRUE(drawnTexts(shortNames).isSharedWith(shortNames));
}

TEST(UnicodeProperties, ReadsCodePointProperties)
{
    // More than decimal digits counts as numeric: fractions, Roman numerals and Han numbers do
    // too.
    for (const char32_t c : {U'7', U'½', U'Ⅻ', U'五', U'٣', U'𝟚'})
        EXPECT_TRUE(hasNumericValue(c)) << uint32_t(c);
    for (const char32_t c : {U'a', U'中', U'-'})
        EXPECT_FALSE(hasNumericValue(c)) << uint32_t(c);
    for (const char32_t c : {U' ', U'\t', U'\n', U'\u00a0', U'\u3000', U'\u2029'})
        EXPECT_TRUE(isWhiteSpace(c)) << uint32_t(c);
    // The zero-width space does not have the Unicode White_Space property, despite its name.
    EXPECT_FALSE(isWhiteSpace(U'\u200b'));
    for (const char32_t c : {U'\'', U'-', U'¿', U'。', U'_', U'«', U'؟'})
        EXPECT_TRUE(isPunctuation(c)) << uint32_t(c);
    // Unicode classes these signs as symbols, not as punctuation.
    for (const char32_t c : {U'+', U'$', U'a', U'`'})
        EXPECT_FALSE(isPunctuation(c)) << uint32_t(c);

    EXPECT_TRUE(containsNumericValue(u("q3budget")));
    EXPECT_FALSE(containsNumericValue(u("budget")));
    EXPECT_EQ(firstCodePoint(u("𝒜b")), U'𝒜');
    // Empty text gives U+0000, which a caller cannot tell from a text that starts with that
    // character.
    EXPECT_EQ(firstCodePoint(QString()), U'\0');
    // The space inside the text stays, and the letter outside the basic plane is kept whole.
    EXPECT_EQ(trimmedWhiteSpace(u("\u3000 𝒜 b\t\n")), u("𝒜 b"));
    EXPECT_EQ(trimmedWhiteSpace(u(" \u00a0 ")), QString());
}

TEST(UnicodeRegex, UsesUnicodeClassesAndLookbehind)
{
    // Matches "sales" only where no letter or number of any script touches it. "ésales" and
    // "sales２" would slip through if the classes knew ASCII alone.
    const QString bounded = u("(?<![\\p{L}\\p{N}])(?:sales)(?![\\p{L}\\p{N}])");
    EXPECT_TRUE(containsMatch(u(" sales call "), bounded));
    EXPECT_FALSE(containsMatch(u(" presales "), bounded));
    EXPECT_FALSE(containsMatch(u(" ésales "), bounded));
    EXPECT_FALSE(containsMatch(u(" sales２ "), bounded));
    EXPECT_TRUE(containsMatch(u("語\u00a0x"), u("\\s")));
    EXPECT_TRUE(containsMatch(u("会議"), u("^\\p{Han}+$")));
    // A pattern that does not compile matches nothing.
    EXPECT_FALSE(containsMatch(u("anything"), u("(unclosed")));
    // Joins a word repeated after a comma, here "会議、会議". The "え、え" at the start stays, because the
    // group needs at least two characters.
    EXPECT_EQ(replacingMatches(u("え、えーと会議、会議です"), u("([\\p{Han}\\p{Hiragana}\\p{Katakana}ー]{2,6})[，、,]\\s*\\1"), u("\\1")),
              u("え、えーと会議です"));
}

TEST(CanonicalEquivalence, ComparesComposedAndDecomposedForms)
{
    EXPECT_TRUE(canonicallyEqual(u("caf\u00e9"), u("cafe\u0301")));
    EXPECT_FALSE(canonicallyEqual(u("cafe"), u("café")));
    EXPECT_FALSE(canonicallyEqual(u("ﬁ"), u("fi"))); // compatibility, not canonical
    EXPECT_TRUE(canonicallyContains(u("a cafe\u0301 here"), u("café")));
    // The syllable splits into several jamo and composes back into one, so both forms have to
    // agree after normalising.
    EXPECT_EQ(composed(u("한")), decomposed(u("한")).normalized(QString::NormalizationForm_C));
    EXPECT_NE(decomposed(u("한")).size(), 1);
}

TEST(Utf8Length, CountsTheBytesOfTheUtf8Form)
{
    // The samples cover one to four bytes a character: "ø€" is 2 + 3 = 5 and "😀x" is 4 + 1 = 5.
    for (const QString& text : {u""_qs, u"abc"_qs, u"ø€"_qs, u"日本"_qs, u"😀x"_qs, u"e\u0301"_qs})
        EXPECT_EQ(utf8Length(text), text.toUtf8().size()) << text.toStdString();
    EXPECT_EQ(utf8Length(QString(QChar(0xD800))), 3); // an unpaired surrogate becomes U+FFFD
}

TEST(Trimming, TrimsCodePointsAtBothEndsOnly)
{
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {u" — yes, I'll do it!\n"_qs, u"yes, I'll do it"_qs},
        {u"¿qué?"_qs, u"qué"_qs},
        {u"...!"_qs, u""_qs},
        {u"\U0001D7CE."_qs, u"\U0001D7CE"_qs}, // a digit outside the basic plane stays whole
        {u"a.b"_qs, u"a.b"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trimmedWhere(c.text, isWhitespaceOrPunctuation), c.expected) << c.text.toStdString();
}
