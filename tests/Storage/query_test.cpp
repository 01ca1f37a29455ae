/*
 * Checks how typed search text becomes a database query, first as strings and then by the rows it
 * finds. Text with a letter or digit goes to the full-text index as prefix terms; other text falls
 * back to a LIKE pattern, and blank text lists everything.
 */
#include "Storage/HistorySearchQuery.h"
#include "tests/Storage/HistoryTestSupport.h"

using namespace korvel;
using namespace korvel::test;

TEST(HistorySearchQuery, QuotesEveryPieceWithIndexableTextAsAPrefixTerm)
{
    // Pieces are split at white space, and those without a letter or digit are dropped. Quoting
    // turns operators such as OR into plain words, and a quote inside a piece is doubled: ba"r
    // becomes "ba""r"*.
    const struct {
        QString query;
        QString fullText;
    } cases[] = {
        {QStringLiteral("foo ba\"r"), QStringLiteral("\"foo\"* AND \"ba\"\"r\"*")},
        {QStringLiteral("a -"), QStringLiteral("\"a\"*")},
        {QStringLiteral("  x\n\ty  "), QStringLiteral("\"x\"* AND \"y\"*")},
        {QStringLiteral("\"\" OR NEAR(a b) *"), QStringLiteral("\"OR\"* AND \"NEAR(a\"* AND \"b)\"*")},
        {QStringLiteral("-- "), QString()},
        {QStringLiteral("Ünïcode 東京"), QStringLiteral("\"Ünïcode\"* AND \"東京\"*")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fullTextQuery(c.query), c.fullText) << c.query.toStdString();

    // The outer spaces go, and %, _ and the backslash are escaped so that they match themselves.
    EXPECT_EQ(likePattern(QStringLiteral(" 5%_a\\b ")), QStringLiteral("%5\\%\\_a\\\\b%"));
    EXPECT_FALSE(containsIndexableText(QStringLiteral("-- ")));
    EXPECT_TRUE(containsIndexableText(QStringLiteral("-é")));
}

TEST_F(HistoryDatabaseTest, SearchTakesTheFullTextPathForWordsAndLikeForTheRest)
{
    addText(QStringLiteral("apple pie"), QStringLiteral("1"));
    addText(QStringLiteral("50% off"), QStringLiteral("2"));
    addText(QStringLiteral("snake_case name"), QStringLiteral("3"));
    addText(QStringLiteral("a - - b"), QStringLiteral("4"));
    addText(QStringLiteral("Crème brûlée"), QStringLiteral("5"));
    addText(QStringLiteral("quote \"x\" here"), QStringLiteral("6"));
    addText(QStringLiteral("back\\slash"), QStringLiteral("7"));

    const QStringList newestFirst{QStringLiteral("back\\slash"),     QStringLiteral("quote \"x\" here"),
                                  QStringLiteral("Crème brûlée"),     QStringLiteral("a - - b"),
                                  QStringLiteral("snake_case name"), QStringLiteral("50% off"),
                                  QStringLiteral("apple pie")};
    // Unescaped, "%" and "_" would match every row. "ap -" finds a row without a dash because that
    // piece is dropped, and "ap zz" finds nothing because all terms must match. Case and accents
    // do not count in the full-text search.
    const struct {
        QString query;
        QStringList found;
    } cases[] = {
        {QString(), newestFirst},
        {QStringLiteral(" \n\t "), newestFirst},
        {QStringLiteral("%"), {QStringLiteral("50% off")}},
        {QStringLiteral("_"), {QStringLiteral("snake_case name")}},
        {QStringLiteral("- -"), {QStringLiteral("a - - b")}}, // no letter or digit: LIKE
        {QStringLiteral("ap -"), {QStringLiteral("apple pie")}}, // one prefix term
        {QStringLiteral("ap pi"), {QStringLiteral("apple pie")}},
        {QStringLiteral("ap zz"), {}},
        {QStringLiteral("creme BRULEE"), {QStringLiteral("Crème brûlée")}},
        {QStringLiteral("\"x\""), {QStringLiteral("quote \"x\" here")}},
        {QStringLiteral("\\"), {QStringLiteral("back\\slash")}},
        {QStringLiteral("ap*"), {QStringLiteral("apple pie")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts(c.query), c.found) << c.query.toStdString();

    EXPECT_EQ(texts({}, false, 2), newestFirst.mid(0, 2));
}
