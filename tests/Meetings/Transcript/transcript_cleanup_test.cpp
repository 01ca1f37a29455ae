/*
 * Checks that spoken text is tidied by the rules of its language: filler words go, stuttered words
 * and phrases shrink to one copy, and white space becomes single spaces. One table pairs a locale
 * and raw text with the expected result, and a loop passes each row to cleaned. Rows that expect
 * no change guard words that look like fillers or repeats but must stay.
 */
#include "Meetings/Transcript/TranscriptCleanup.h"

#include "tests/Meetings/Transcript/QStringPrinting.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

TEST(TranscriptCleanup, RemovesFillersAndRepeats)
{
    struct Case {
        // Tags with an underscore and with a hyphen are both read, as de_DE and de-DE show. The
        // fallback, used for xx, drops uh but keeps "the the".
        const char* locale;
        QString text;
        QString expected;
    };
    // A removed filler hands on what it carried: in "We agreed, um." the period replaces the comma
    // after agreed, and in "Um, so" the capital moves to so. The count matters for go: twice
    // stays, four times shrinks to one. Of "go, go, go." the last copy remains, with its period.
    const Case cases[] = {
        // Fillers, their punctuation and the capital they leave behind.
        {"en_US", u"Um, so we should, uh, ship it."_qs, u"So we should, ship it."_qs},
        {"en_US", u"We agreed um."_qs, u"We agreed."_qs},
        {"en_US", u"We agreed, um."_qs, u"We agreed."_qs},
        {"en_US", u"Um. yes."_qs, u"Yes."_qs},
        {"en_US", u"UM"_qs, u"UM"_qs},
        {"en_US", u"uh-huh"_qs, u"uh-huh"_qs},
        {"en_US", u"Ummmm hmmmm"_qs, QString()},
        {"en_US", u"“Um, we agreed"_qs, u"“We agreed"_qs},
        {"en_US", u"um uh"_qs, QString()},
        {"en_US", QString(), QString()},
        {"en_US", u"one\n\ntwo   three\tfour"_qs, u"one two three four"_qs},
        // Stutters and phrase repeats.
        {"en_US", u"I I think we we need to to fix it"_qs, u"I think we need to fix it"_qs},
        {"en_US", u"go go"_qs, u"go go"_qs},
        {"en_US", u"go, go, go."_qs, u"go."_qs},
        {"en_US", u"go go go go"_qs, u"go"_qs},
        {"en_US", u"very very good"_qs, u"very very good"_qs},
        {"en_US", u"no no no"_qs, u"no no no"_qs},
        {"en_US", u"2020 2020"_qs, u"2020 2020"_qs},
        {"en_US", u"I think we I think we should"_qs, u"I think we should"_qs},
        {"en_US", u"we can we can we can go"_qs, u"we can go"_qs},
        {"en_US", u"Thank you. Thank you."_qs, u"Thank you."_qs},
        {"en_US", u"Thank you. Thank you"_qs, u"Thank you. Thank you"_qs},
        // Other languages and the fallback.
        {"ko_KR", u"음 그래서"_qs, u"그래서"_qs},
        {"ko_KR", u"그게 음 맞아요"_qs, u"그게 음 맞아요"_qs},
        {"ko_KR", u"그게 음, 맞아요"_qs, u"그게 맞아요"_qs},
        {"ko_KR", u"좀 좀 가요 가요"_qs, u"좀 가요 가요"_qs},
        {"de_DE", u"Ähm, die die Sache"_qs, u"Die die Sache"_qs},
        {"de-DE", u"und und dann dann dann"_qs, u"und dann"_qs},
        {"tr_TR", u"Ee, istanbul istanbul"_qs, u"İstanbul istanbul"_qs},
        {"xx", u"uh the the plan"_qs, u"the the plan"_qs},
        {"xx", u"we can we can go"_qs, u"we can go"_qs},
        {"", u"go go go"_qs, u"go go go"_qs},
        {"xx", u"go go go go"_qs, u"go go go go"_qs}, // one word four times is no phrase repeat
        // Japanese and Chinese.
        {"ja_JP", u"えーと、今日は"_qs, u"今日は"_qs},
        {"ja_JP", u"あのー会議を始めます"_qs, u"会議を始めます"_qs},
        {"zh_CN", u"嗯，我们开始吧"_qs, u"我们开始吧"_qs},
        {"zh-Hans", u"那个人"_qs, u"那个人"_qs},
        {"zh_CN", u"好的，好的"_qs, u"好的"_qs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeetingTranscriptText::cleaned(c.text, QString::fromLatin1(c.locale)), c.expected)
            << c.locale << ": " << c.text.toStdString();
    }
}

} // namespace
