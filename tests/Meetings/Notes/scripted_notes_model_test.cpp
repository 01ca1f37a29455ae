/*
 * Checks the scripted model by queuing a rewrite and then an error for one kind of call, giving
 * another kind a responder function, and reading back the recorded calls. Queue order matters: the
 * first titles request takes the rewrite and the second throws.
 */
#include "tests/support/ScriptedNotesModel.h"

#include <gtest/gtest.h>

using namespace korvel;
using korvel::test::ScriptedNotesModel;

TEST(ScriptedNotesModel, AnswersInOrderThrowsScriptedErrorsAndRecordsCalls)
{
    ScriptedNotesModel model(2048);
    model.script(MeetingNotesCall::titles, QList<MeetingNotesRewrite>{{1, QStringLiteral("Budget")}});
    model.script(MeetingNotesCall::titles, MeetingNotesError::contextOverflow);
    // The answer is computed from the call itself, so the four-character prompt "four" below
    // yields {4}.
    model.respondWith(MeetingNotesCall::selection, [](const ScriptedNotesModel::Call& call) {
        return ScriptedNotesModel::Answer(QList<int>{int(call.prompt.size())});
    });

    EXPECT_EQ(model.titles(QStringLiteral("i1"), QStringLiteral("p1")), QList<MeetingNotesRewrite>({{1, "Budget"}}));
    try {
        model.titles(QStringLiteral("i2"), QStringLiteral("p2"));
        ADD_FAILURE() << "the scripted error was not thrown";
    } catch (const MeetingNotesFailure& failure) {
        EXPECT_EQ(failure.code(), MeetingNotesError::contextOverflow);
    }
    EXPECT_EQ(model.selection({}, QStringLiteral("four")), QList<int>({4}));
    EXPECT_EQ(model.contextSize(), 2048);
    EXPECT_EQ(model.tokenCount(QString(33, QLatin1Char('a'))), 12);

    // The request that threw is recorded too: two titles and one selection make three, with the
    // failed one at index 1.
    const auto calls = model.calls();
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[1].call, MeetingNotesCall::titles);
    EXPECT_EQ(calls[1].instructions, QStringLiteral("i2"));
    EXPECT_EQ(calls[1].prompt, QStringLiteral("p2"));
    EXPECT_EQ(model.calls(MeetingNotesCall::selection).size(), 1);
}
