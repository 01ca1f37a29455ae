#include "Meetings/Questions/MeetingQuestionDetection.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(MeetingQuestionDetection, Table)
{
    struct Case {
        const char* text;
        bool question;
    };
    const Case cases[] = {
        // The question mark, counted in characters with the mark.
        {"Why?", true},
        {"ok?", false},
        {"   ok?  \n", false},
        {"  Why?\t", true},
        {"Budget？", true},
        {"الميزانية؟", true},
        {"Café ?", true},
        {"e\u0301e\u0301?", false}, // three characters written in five code points
        // CJK text that ends in a question mark takes the mark rule.
        {"何？", false},
        {"明日は何？", true},
        // CJK rules.
        {"明天开会吗", true},
        {"会議はいつ", true},
        {"会議", false},
        {"会議メモの一覧", false},
        {"회의가 언제예요", true},
        {"회의했습니까", true},
        // Word rules: a question word first, lower-cased first.
        {"what happened yesterday", true},
        {"What time", false},
        {"DID WE AGREE ON PRICING", true},
        {"Où est le budget", true},
        {"Ou est le budget", false}, // accents are not folded
        {"Est-ce que tu viens", true},
        {"est-ce-que tu viens", true},
        {"O que foi decidido", true},
        {"O, que foi decidido", true},
        {"cuộc họp hôm qua nói gì", true},
        {"toplantı bitti mi", true},
        {"mi casa es bonita", true},
        {"meeting notes budget", false},
        // Punctuation other than the hyphen splits words; an apostrophe too.
        {"what's the plan", true},
        {"it's what we said", false},
        {"what,next,steps", true},
        {"notes,what,next", false},
        {"pricing-what-next plan", false},
        // Nothing there.
        {"", false},
        {"   \n\t ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeetingQuestionDetection::looksLikeQuestion(QString::fromUtf8(c.text)), c.question) << c.text;
}
