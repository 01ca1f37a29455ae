#include "Meetings/Questions/MeetingQuestionIntent.h"
#include "Meetings/Questions/MeetingQuestionTerms.h"
#include "tests/Meetings/Transcript/QStringPrinting.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <future>

using namespace korvel;
using namespace korvel::MeetingQuestionRetrieval;

namespace {

using korvel::test::u;

QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out.append(u(item));
    return out;
}

} // namespace

TEST(QuestionTerms, Table)
{
    struct Case {
        const char* text;
        QStringList terms;
    };
    const Case cases[] = {
        // CJK runs become overlapping pairs, never single characters.
        {"会議の決定", list({"会議", "議の", "の決", "決定"})},
        // One-letter words around a lone CJK character are dropped; the character stays.
        {"x漢y", list({"漢"})},
        {"abc漢字def", list({"abc", "漢字", "def"})},
        // Stopwords and one-letter words only.
        {"What is it?", {}},
        {"Was ist das, und wer war es?", {}},
        // Folded, repeats and order kept; stopwords of any language removed.
        {"The Budget, the BUDGET and Café plans", list({"budget", "budget", "cafe", "plans"})},
        {"Wann ist das Møde mit Jens?", list({"jens"})},
        {"Ｑ３ budget’s owner", list({"q3", "budget's", "owner"})},
        // Korean: stopword pairs are removed from the pairs of a run.
        {"회의 언제 했나요", list({"회의", "했나"})},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(terms(u(c.text)), c.terms) << c.text;
}

TEST(QuestionTerms, StopwordsAreTheTenLanguageSetSharedByAllThreads)
{
    EXPECT_EQ(stopwords().size(), 264);
    for (const char* word : {"meetings", "hvornar", "fur", "pourquoi", "cuándo", "waarom", "inte", "由誰", "ません", "건가"})
        EXPECT_TRUE(stopwords().contains(u(word))) << word;
    auto other = std::async(std::launch::async, [] { return &stopwords(); });
    EXPECT_EQ(other.get(), &stopwords());
}

TEST(QuestionTerms, FiveCharacterStems)
{
    struct Case {
        const char* term;
        const char* stem;
    };
    const Case cases[] = {
        {"decisions", "decis"}, {"q3budget", "q3budget"}, {"team", "team"},    {"pricing", "prici"},
        {"budget½x", "budget½x"}, {"五月会議資料", "五月会議資料"}, // a numeric character keeps the term whole
        {"mødet", "mødet"},     {"besluttet", "beslu"},
        // Characters, not UTF-16 units: "𝒜" needs two units, "é" written with a combining accent one character.
        {"𝒜𝒜𝒜𝒜𝒜𝒜", "𝒜𝒜𝒜𝒜𝒜"}, {"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301", "e\u0301e\u0301e\u0301e\u0301e\u0301"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fiveCharacterStem(u(c.term)), u(c.stem)) << c.term;
}

TEST(QuestionIntent, Table)
{
    struct Case {
        const char* question;
        bool decision;
        bool action;
    };
    const Case cases[] = {
        {"Who will send the slides?", false, true},  // through the expression
        {"What did we agree?", true, false},         // "agree"
        {"Any open tasks?", false, true},            // "tasks"
        {"WHO IS GOING TO book the room", false, true},
        {"who shoulder the cost", false, false},     // the expression ends at a word boundary
        {"Was haben wir beschlossen?", true, false}, // "besch"
        {"Welche Aufgaben sind offen?", false, true}, // "aufga"
        {"What was decided about the owners?", true, true},
        {"Which action was assigned to follow up?", false, false}, // whole-word entries never match
        {"Tell me about pricing", false, false},
    };
    for (const Case& c : cases) {
        const MeetingQuestionIntent intent(u(c.question));
        EXPECT_EQ(intent.decision, c.decision) << c.question;
        EXPECT_EQ(intent.action, c.action) << c.question;
    }
}
