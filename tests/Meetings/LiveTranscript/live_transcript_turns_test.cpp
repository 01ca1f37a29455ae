/*
 * Checks how live transcript lines become what a reader sees: lines are grouped into speaker
 * turns, statuses become messages, words become markup, and a presenter turns feed updates into
 * list rows and scroll positions into a follow decision. The text functions are called directly
 * with plain values. The model test connects a feed to a presenter and reads the rows after each
 * update, so its steps build on one another. The scrolling test passes bare numbers to a presenter
 * without a feed, and there too each call depends on the state left by the one before.
 */
#include "Meetings/LiveTranscript/MeetingLiveTranscriptPresenter.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriptTurns.h"
#include "tests/Meetings/LiveTranscript/LiveTracks.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

using namespace korvel;
using Turn = MeetingLiveTranscriptTurn;

namespace {

using korvel::test::mic;
using korvel::test::sys;

// The times are fixed at 0 and 1, so list order, track and the volatile flag are what tell the
// test lines apart.
MeetingLiveLine line(const QString& id, MeetingAudioTrack track, const QString& text, bool isVolatile = false)
{
    return {id, track, text, 0, 1, isVolatile};
}

TEST(LiveTranscriptTurns, SplitOnlyWhereTheTrackChangesWithFinalWordsBeforeVolatileOnes)
{
    struct Case {
        const char* name;
        QList<MeetingLiveLine> lines;
        std::vector<Turn> turns;
    };
    // A turn keeps final and volatile words apart but takes its id from whichever line came first
    // in the list. That is why microphone-volatile followed by microphone-4 keeps the id
    // microphone-volatile although "yes" reads before "maybe".
    const Case cases[] = {
        {"microphone, microphone, system, microphone",
         {line("microphone-0", mic, "hello"), line("microphone-1", mic, "there"), line("system-2", sys, "hi"),
          line("microphone-3", mic, "so")},
         {{"microphone-0", mic, "hello there", ""}, {"system-2", sys, "hi", ""}, {"microphone-3", mic, "so", ""}}},
        {"final then volatile of one track",
         {line("system-0", sys, "we ship"), line("system-volatile", sys, "on Friday", true)},
         {{"system-0", sys, "we ship", "on Friday"}}},
        {"volatile before final still reads final first",
         {line("microphone-volatile", mic, "maybe", true), line("microphone-4", mic, "yes")},
         {{"microphone-volatile", mic, "yes", "maybe"}}},
        {"only a volatile line", {line("microphone-volatile", mic, "um", true)}, {{"microphone-volatile", mic, "", "um"}}},
        {"no lines", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(liveTranscriptText::turns(c.lines, 30), c.turns) << c.name;
}

TEST(LiveTranscriptTurns, OnlyTheLastTurnsUpToTheLimitRemain)
{
    QList<MeetingLiveLine> lines;
    // Alternating tracks stop neighbours from merging, so 31 lines make 31 turns, one over the
    // limit. Dropping the oldest, line-0, leaves line-1 to line-30.
    for (int index = 0; index < 31; ++index)
        lines.append(line(QStringLiteral("line-%1").arg(index), index % 2 ? sys : mic, QString::number(index)));
    const auto turns = liveTranscriptText::turns(lines, 30);
    // Asserted rather than expected, because front() and back() below need a container that isn't
    // empty.
    ASSERT_EQ(turns.size(), 30u);
    EXPECT_EQ(turns.front().id, QStringLiteral("line-1"));
    EXPECT_EQ(turns.back().id, QStringLiteral("line-30"));
}

TEST(LiveTranscriptTurns, TextsForEachStatus)
{
    using S = MeetingLiveTranscriptStatus;
    struct Case {
        S status;
        QString message;
        QString header;
    };
    const Case cases[] = {
        {S::off(), "Getting the live transcript ready…", ""},
        {S::starting(), "Getting the live transcript ready…", ""},
        {S::waitingForSpeech(), "Live transcript starts when the speech language finishes downloading.", ""},
        {S::live(), "Listening. Words appear here as people speak.", "On this computer"},
        {S::paused(), "Paused. Live transcript continues when you resume.", "Paused"},
        {S::unavailable("Its own sentence."), "Its own sentence.", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(liveTranscriptText::message(c.status), c.message);
        EXPECT_EQ(liveTranscriptText::headerStatus(c.status), c.header) << c.message.toStdString();
    }
    EXPECT_EQ(liveTranscriptText::speakerLabel(mic), QStringLiteral("You"));
    EXPECT_EQ(liveTranscriptText::speakerLabel(sys), QStringLiteral("Others"));
}

TEST(LiveTranscriptTurns, WordsAreEscapedAndVolatileWordsFollowAfterOneSpace)
{
    // The words are escaped before the span is put around them, so the span's own tags stay
    // markup. The joining space sits outside the span and appears when both parts have words.
    EXPECT_EQ(liveTranscriptText::wordsMarkup("a <b>", "c & d", "#ff8a8c91"),
              QStringLiteral("a &lt;b&gt; <span style=\"color:#ff8a8c91\">c &amp; d</span>"));
    EXPECT_EQ(liveTranscriptText::wordsMarkup("", "um", "#ff8a8c91"),
              QStringLiteral("<span style=\"color:#ff8a8c91\">um</span>"));
    EXPECT_EQ(liveTranscriptText::wordsMarkup("done", "", "#ff8a8c91"), QStringLiteral("done"));
}

// The list model keeps rows as turns grow, drop off the front and gain final ids.
TEST(LiveTranscriptTurns, TheTurnModelFollowsTheFeedRowByRow)
{
    MeetingLiveTranscriptFeed feed;
    MeetingLiveTranscriptPresenter presenter;
    presenter.setFeed(&feed);
    // The tester listens to the model's signals from here on and aborts on an inconsistent insert,
    // removal or change, so the updates below also check how rows change, not just the final list.
    // Being declared last, it is destroyed before the presenter it watches.
    QAbstractItemModelTester tester(presenter.turns(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModel& model = *presenter.turns();
    auto ids = [&] {
        QStringList out;
        for (int row = 0; row < model.rowCount(); ++row)
            out << model.index(row, 0).data(MeetingLiveTranscriptTurnModel::TurnIdRole).toString();
        return out;
    };
    const auto live = MeetingLiveTranscriptStatus::live();
    QList<MeetingLiveLine> lines = {line("microphone-0", mic, "a"), line("system-volatile", sys, "b", true)};
    feed.update(lines, live);
    EXPECT_EQ(ids(), (QStringList{"microphone-0", "system-volatile"}));
    const QString before = presenter.lastTurnKey();

    // The volatile line becomes final under a new id while a turn is added behind it, so one
    // update has to change a row and insert another.
    lines[1] = line("system-1", sys, "b");
    lines.append(line("microphone-2", mic, "c"));
    feed.update(lines, live);
    EXPECT_EQ(ids(), (QStringList{"microphone-0", "system-1", "microphone-2"}));
    EXPECT_NE(presenter.lastTurnKey(), before);

    // Index 3 is a system line after microphone-2, so the alternation goes on and the list holds
    // 40 turns. The limit of 30 drops the first ten in a single update.
    for (int index = 3; index < 40; ++index)
        lines.append(line(QStringLiteral("line-%1").arg(index), index % 2 ? sys : mic, "x"));
    feed.update(lines, live);
    EXPECT_EQ(model.rowCount(), 30);
    EXPECT_EQ(ids().back(), QStringLiteral("line-39"));

    feed.update({}, MeetingLiveTranscriptStatus::off());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(presenter.shown());
}

TEST(LiveTranscriptTurns, OnlyTheUsersOwnScrollingStopsOrResumesFollowing)
{
    MeetingLiveTranscriptPresenter presenter;
    // The first number is the bottom edge of the visible part, the second the height of the
    // content. A clear change in height counts as new words, while a move at the same height
    // counts as the user's, so the same pair gives opposite answers in these two calls.
    presenter.scrolled(112, 300); // the first content
    EXPECT_TRUE(presenter.isFollowing());
    presenter.scrolled(112, 300); // scrolled to the top
    EXPECT_FALSE(presenter.isFollowing());
    presenter.scrolled(112, 600); // new words: still where the user put it
    EXPECT_FALSE(presenter.isFollowing());
    // The gap is 600.2 - 587 = 13.2, inside the 14 pt. The height also differs by 0.2 from the
    // last call, which must still pass as the user's scrolling and not as new words.
    presenter.scrolled(587, 600.2); // back within 14 pt of the end
    EXPECT_TRUE(presenter.isFollowing());
    presenter.scrolled(112, 900); // new words never stop following
    EXPECT_TRUE(presenter.isFollowing());

    // The area follows its content between 16 and 112: 4 is raised to 16, 80 stays, 300 is cut to
    // 112.
    EXPECT_EQ(presenter.areaHeight(4), 16);
    EXPECT_EQ(presenter.areaHeight(80), 80);
    EXPECT_EQ(presenter.areaHeight(300), 112);
    // Content of exactly 112 fits the largest area and needs no fade. The flag switches the fade
    // off even for content that overflows.
    EXPECT_EQ(presenter.fadeHeight(112, false), 0);
    EXPECT_EQ(presenter.fadeHeight(300, false), 12);
    EXPECT_EQ(presenter.fadeHeight(300, true), 0);
}

} // namespace
