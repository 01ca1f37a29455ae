/*
 * Checks the sentences written for a meeting brief: the hint about the last meeting, the
 * transcript sentence and the detail of an open action. The locale and time zone are passed in and
 * the hint is measured against kBriefNow, so the wording doesn't change with the machine's
 * settings.
 */
#include "Meetings/Brief/MeetingBriefTexts.h"
#include "tests/Meetings/Brief/BriefFixtures.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using namespace test;

using korvel::test::u;

TEST(MeetingBriefTexts, HintSaysWhenAndWhatIsOpen)
{
    const QLocale english(u("en_US"));
    struct Case {
        double daysAgo;
        int openActions;
        const char* expected;
    };
    // With no open action the hint falls back to the notes being ready; one action takes the
    // singular and two the plural.
    const Case cases[] = {
        {1, 0, "Last time yesterday · notes ready"},
        {8, 2, "Last time last week · 2 open actions"},
        {3, 1, "Last time 3 days ago · 1 open action"},
    };
    for (const Case& c : cases) {
        QList<MeetingActionItem> actions;
        for (int i = 0; i < c.openActions; ++i)
            actions.append(actionItem(QString::number(i)));
        const auto brief = MeetingBrief::make(weeklySync(), {seriesMeeting(c.daysAgo, actions)}, kBriefNow);
        ASSERT_TRUE(brief);
        EXPECT_EQ(meetingBriefHintText(*brief, kBriefNow, english, QTimeZone::utc()), u(c.expected));
    }
}

TEST(MeetingBriefTexts, TranscriptSentenceAndActionDetail)
{
    MeetingBrief brief;
    brief.previous.startedAt = ReferenceDate::fromUnixSeconds(1772625600); // 2026-03-04 12:00 UTC
    EXPECT_EQ(meetingBriefTranscriptText(brief, QLocale(u("en_US")), QTimeZone::utc()),
              u("The transcript from Mar 4, 2026 is ready to review."));

    struct Case {
        std::optional<QString> owner;
        std::optional<QString> due;
        const char* expected;
    };
    const Case cases[] = {
        {u("Ann"), u("Friday"), "Ann · Friday"},
        {u("Ann"), std::nullopt, "Ann"},
        {std::nullopt, u("Friday"), "Friday"},
        {u(""), u(""), ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // The owner goes into the OpenAction and the due text into its action, so the detail draws
        // on both. The dot stands only between two texts, and an empty string counts like a
        // missing one.
        MeetingBrief::OpenAction open{QUuid::createUuid(), actionItem(u("a")), c.owner};
        open.action.dueText = c.due;
        EXPECT_EQ(meetingBriefActionDetail(open), u(c.expected));
    }
}

} // namespace
} // namespace korvel
