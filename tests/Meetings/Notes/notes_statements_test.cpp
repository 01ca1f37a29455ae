/*
 * Exercises the search for spoken commitments that the extracted candidates missed.
 * uncoveredStatements scans transcript lines, leaves out what existing candidates already cover
 * and returns statements; reviewed sends these to the notes model in numbered batches and turns
 * confirmed verdicts into new candidates. withoutSmallTalk, which prunes points from chunk notes,
 * is checked on its own. ScriptedNotesModel supplies the answers and records the calls, so answers
 * are queued before the function under test runs and prompts are read afterwards.
 */
#include "Meetings/Notes/MeetingNotesStatements.h"

#include "tests/Meetings/Notes/EnglishCommitments.h"
#include "tests/Meetings/Notes/NotesTestLines.h"
#include "tests/Meetings/Transcript/SpeakerIDs.h"
#include "tests/support/ScriptedNotesModel.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::MeetingNotesPipeline;
using korvel::test::ScriptedNotesModel;

namespace {

using Verdict = MeetingNotesStatementReview::Verdict;

using korvel::test::s1;
using korvel::test::s2;
using korvel::test::english;

// Line numbers come from the list's size before each append, so they run 1, 2, 3 in spoken order.
// Candidates and expectations in the tests refer to lines by these numbers.
QList<Line> numbered(std::initializer_list<std::pair<std::optional<QString>, const char*>> spoken)
{
    QList<Line> lines;
    for (const auto& [speaker, text] : spoken)
        lines.append(textLine(int(lines.size()) + 1, QString::fromUtf8(text), speaker));
    return lines;
}

QStringList texts(const QList<Statement>& statements)
{
    QStringList result;
    for (const Statement& statement : statements)
        result.append(statement.text);
    return result;
}

// Token ranges are half-open: {0, 3} covers the first three words. The line and the quote's line
// start out equal; a test that needs them to differ changes one afterwards.
Candidate covering(int line, IndexRange tokens)
{
    Candidate candidate;
    candidate.line = line;
    candidate.quoteLine = line;
    candidate.quoteTokens = tokens;
    return candidate;
}

// The range spans the whole text, as if the line held a single sentence, and the request line
// stays empty because nobody asked for this promise.
Statement promise(int line, const QString& text, const QString& context = {})
{
    return {line, {0, MeetingTranscriptText::tokens(text).size()}, text, std::nullopt, QString(), context};
}

// The number is the statement's place within its batch, counted from 1, and not a transcript line
// number.
MeetingNotesStatementReview verdict(int number, Verdict kind, const char* task)
{
    return {number, kind, QString::fromUtf8(task), QString(), QString()};
}

} // namespace

TEST(NotesStatements, SmallTalkLeavesEnglishPointsUnlessTheyShareTopicWords)
{
    // Points 2 and 3 both mention a weekend trip, but point 3 also speaks of the launch checklist,
    // so it stays while point 2 goes.
    const QList<ChunkNotes> sections{
        {u"Launch"_qs,
         {{u"1"_qs, u"The launch checklist needs security review"_qs, {}},
          {u"2"_qs, u"Tova enjoyed her weekend trip"_qs, {}},
          {u"3"_qs, u"Weekend trip planning delays the launch checklist"_qs, {}}}},
        {u"Chat"_qs, {{u"4"_qs, u"Coffee machine is broken"_qs, {}}}},
    };
    // The locale is matched by language whatever its case or region, so EN-gb counts as English. A
    // section that loses its last point stays in the list with its title, which keeps section
    // positions stable.
    const QList<ChunkNotes> english = withoutSmallTalk(sections, {u"Launch sync"_qs}, u"EN-gb"_qs);
    ASSERT_EQ(english.size(), 2);
    EXPECT_EQ(english[0].points.size(), 2);
    EXPECT_EQ(english[0].points[1].id, u"3"_qs);
    EXPECT_EQ(english[1].title, u"Chat"_qs);
    EXPECT_TRUE(english[1].points.isEmpty());
    // Two topic words from the context alone keep a point; one is not enough.
    EXPECT_TRUE(withoutSmallTalk({sections[1]}, {u"Budget review"_qs}, u"en"_qs)[0].points.isEmpty());
    // Coffee is the one shared word here. The next context adds machine, which makes two and keeps
    // the point.
    EXPECT_TRUE(withoutSmallTalk({sections[1]}, {u"Coffee budget"_qs}, u"en"_qs)[0].points.isEmpty());
    EXPECT_EQ(withoutSmallTalk({sections[1]}, {u"Coffee machine repairs"_qs}, u"en"_qs)[0].points.size(), 1);
    // Notes in another language come back unchanged, small talk included.
    EXPECT_EQ(withoutSmallTalk(sections, {}, u"de_DE"_qs), sections);
}

TEST(NotesStatements, PromisesNoCandidateCovers)
{
    // Exactly 30 tokens once trimmed. The distance cases below depend on this count, so changing
    // it moves them off the boundary.
    const QString filler = u"lorem "_qs.repeated(30).trimmed();
    struct Case {
        const char* name;
        QString text;
        QList<Candidate> candidates;
        QStringList expected;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"a promise inside a candidate's quote", u"I'll send the slides tonight."_qs,
              {covering(1, {1, 3})}, {}},
             {"a promise of its own", u"I'll send the slides tonight."_qs, {}, {u"I'll send the slides tonight."_qs}},
             {"30 tokens after a covered quote", u"I'll send slides. "_qs + filler + u". I'll book the venue."_qs,
              {covering(1, {0, 3})}, {}},
             {"31 tokens after a covered quote", u"I'll send slides. "_qs + filler + u" lorem. I'll book the venue."_qs,
              {covering(1, {0, 3})}, {u"I'll book the venue."_qs}},
             {"31 tokens after, pointing back", u"I'll send slides. "_qs + filler + u" lorem. I'll send them the agenda."_qs,
              {covering(1, {0, 3})}, {}},
             {"a hedge", u"Maybe I'll look at it. I'll send the draft."_qs, {}, {u"I'll send the draft."_qs}},
             {"an addition to a promise", u"I'll send the draft. And I'll book the room."_qs, {},
              {u"I'll send the draft."_qs}},
         }) {
        SCOPED_TRACE(c.name);
        const QList<Line> lines{textLine(1, c.text)};
        // The 30 passed here caps how many statements are returned. It is unrelated to the
        // 30-token distance that the cases probe.
        EXPECT_EQ(texts(uncoveredStatements(lines, c.candidates, english, 30)), c.expected);
    }
    // Far after a covered quote, a word referring back still ties a sentence to it.
    const MeetingCommitmentLanguage german(u"de_DE"_qs);
    // The quote ends at token 4 and 31 fillers follow, so the second promise starts at token 35,
    // beyond the distance limit. Its "das" is what ties it to the quote.
    const QList<Line> far{textLine(1, u"Ich werde Folien schicken. "_qs + filler + u" lorem. Ich werde das morgen schicken."_qs)};
    EXPECT_TRUE(uncoveredStatements(far, {covering(1, {0, 4})}, german, 30).isEmpty());
    // The same distance with no word pointing back, so the promise is returned as a statement of
    // its own.
    const QList<Line> farOwn{textLine(1, u"Ich werde Folien schicken. "_qs + filler + u" lorem. Ich werde einen Raum buchen."_qs)};
    EXPECT_EQ(texts(uncoveredStatements(farOwn, {covering(1, {0, 4})}, german, 30)),
              QStringList{u"Ich werde einen Raum buchen."_qs});
    // Without a candidate both promises are found, which shows that the empty result above comes
    // from coverage and not from German going unrecognised.
    EXPECT_EQ(texts(uncoveredStatements(far, {}, german, 30)).size(), 2);
}

TEST(NotesStatements, AcceptedRequestsFromAnotherSpeaker)
{
    struct Case {
        const char* name;
        std::optional<QString> asker;
        const char* answer;
        bool found;
    };
    // A short yes counts as a commitment when it answers a different speaker's request. The first
    // and third cases differ in nothing but the asker: s2 answering s2 accepts nothing. The last
    // two show that the rest of the answering line matters too, since a negation or a later hedge
    // cancels the yes.
    for (const Case& c : std::initializer_list<Case>{
             {"a yes", s1, "Sure.", true},
             {"a yes with a negation", s1, "Sure, not today.", false},
             {"the asker's own yes", s2, "Sure.", false},
             {"a hedge later in the line blocks it", s1, "Sure. Maybe I'll look at it.", false},
         }) {
        SCOPED_TRACE(c.name);
        const QList<Line> lines = numbered({{c.asker, "Can you send the invoice?"}, {s2, c.answer}});
        const QList<Statement> found = uncoveredStatements(lines, {}, english, 30);
        ASSERT_EQ(found.size(), c.found ? 1 : 0);
        if (!c.found)
            continue;
        // The statement belongs to the answering line, while the request is kept beside it. The
        // token range {0, 1} covers "Sure." alone, so the context has to carry what was agreed to.
        EXPECT_EQ(found[0].line, 2);
        EXPECT_EQ(found[0].requestLine, 1);
        EXPECT_EQ(found[0].requestText, u"Can you send the invoice?"_qs);
        EXPECT_EQ(found[0].tokens, (IndexRange{0, 1}));
        EXPECT_EQ(found[0].context, u"speaker-1: \"Can you send the invoice?\""_qs);
    }
    // A candidate accepted on the answering line covers that line's first sentence.
    Candidate accepted = covering(5, {0, 0});
    accepted.line = 2;
    const QList<Line> thanked = numbered({{s1, "Can you send the invoice?"}, {s2, "Sure. Thanks."}});
    EXPECT_EQ(uncoveredStatements(thanked, {}, english, 30).size(), 1);
    EXPECT_TRUE(uncoveredStatements(thanked, {accepted}, english, 30).isEmpty());
    // The request itself is covered by a candidate.
    EXPECT_TRUE(uncoveredStatements(numbered({{s1, "Can you send the invoice?"}, {s2, "Sure."}}),
                                    {covering(1, {1, 4})}, english, 30)
                    .isEmpty());
}

TEST(NotesStatements, ContextShowsThePreviousSpeakerAndEarlierSentences)
{
    // Longer than the context quotes: the expected text holds 170 characters behind a leading
    // ellipsis, not all 200.
    const QString longLine = u"x"_qs.repeated(200);
    const QList<Line> lines = numbered({{s1, longLine.toUtf8().constData()},
                                        {s2, "First point. Second point. Third point. I'll send the minutes."}});
    // Three sentences come before the promise, but the context repeats just the two nearest, so
    // "First point." is absent. The previous speaker's words come first, then the promising
    // speaker's own.
    const QList<Statement> found = uncoveredStatements(lines, {}, english, 30);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].context, u"speaker-1: \"…"_qs + u"x"_qs.repeated(170)
                                    + u"\"; speaker-2 before that: \"Second point. Third point.\""_qs);
    // The same speaker just before gives no context.
    const QList<Line> same = numbered({{s2, "Hello."}, {s2, "I'll send the minutes."}});
    EXPECT_EQ(uncoveredStatements(same, {}, english, 30).value(0).context, QString());
}

TEST(NotesStatements, OnlyTheFirstStatementsUpToTheLimit)
{
    QList<Line> lines;
    for (int number = 1; number <= 31; ++number)
        lines.append(textLine(number, u"I'll send report %1."_qs.arg(number)));
    const QList<Statement> found = uncoveredStatements(lines, {}, english, 30);
    ASSERT_EQ(found.size(), 30);
    EXPECT_EQ(found.first().line, 1);
    EXPECT_EQ(found.last().line, 30);
    EXPECT_TRUE(uncoveredStatements(lines, {}, english, 0).isEmpty());
}

TEST(NotesStatements, ReviewAsksInBatchesNumberedFromOne)
{
    ScriptedNotesModel model;
    // With no statements the model is not asked at all, so an empty transcript costs no call.
    EXPECT_TRUE(reviewed({}, {}, {}, u"Meeting title: Sync\n"_qs, u"English"_qs, english, model, {}).isEmpty());
    EXPECT_TRUE(model.calls().isEmpty());

    QList<Line> lines;
    QList<Statement> statements;
    for (int number = 1; number <= 25; ++number) {
        lines.append(textLine(number, u"I'll send report %1."_qs.arg(number)));
        statements.append(promise(number, lines.last().text));
    }
    // An empty answer to each call is enough here, because the test reads the prompts and ignores
    // the returned candidates.
    model.respondWith(MeetingNotesCall::review, [](const ScriptedNotesModel::Call&) {
        return ScriptedNotesModel::Answer(QList<MeetingNotesStatementReview>{});
    });
    reviewed(statements, lineMap(lines), {}, u"Meeting title: Sync\n"_qs, u"Danish"_qs, english, model, {});
    const auto calls = model.calls(MeetingNotesCall::review);
    // 25 statements in batches of ten make calls of 10, 10 and 5.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_TRUE(calls[0].instructions.contains(u"write task in Danish as a specific imperative"_qs));
    // Numbering restarts in each batch, so statement 21 appears as [1] and statement 25 as [5].
    // The meeting header is repeated at the top, and the language name goes into the instructions
    // instead of the prompt.
    EXPECT_TRUE(calls[2].prompt.startsWith(u"Meeting title: Sync\nStatements:\n[1] speaker-1: \"I'll send report 21.\""_qs));
    EXPECT_TRUE(calls[2].prompt.endsWith(u"[5] speaker-1: \"I'll send report 25.\""_qs));
    EXPECT_TRUE(calls[1].prompt.contains(u"[10] "_qs));
    EXPECT_FALSE(calls[1].prompt.contains(u"[11] "_qs));
}

TEST(NotesStatements, ReviewKeepsConfirmedTasksThatMatchTheStatement)
{
    const QList<Line> lines = numbered({{s1, "Can you send the invoice?"},
                                        {s2, "Sure."},
                                        {s2, "I'll update the pricing sheet tomorrow."}});
    const QList<Statement> statements{
        {2, {0, 1}, u"Sure."_qs, 1, u"Can you send the invoice?"_qs, u"speaker-1: \"Can you send the invoice?\""_qs},
        promise(3, lines[2].text)};
    ScriptedNotesModel model;
    // Two statements are sent, so numbers 0 and 3 fall outside the batch and are skipped. For
    // number 2 the first verdict stands: routine rejects it, and the later task verdict is
    // ignored. Number 1 is accepted although it comes last, so the order of answers doesn't
    // matter.
    model.script(MeetingNotesCall::review,
                 QList<MeetingNotesStatementReview>{
                     verdict(0, Verdict::task, "Send the invoice"),
                     verdict(3, Verdict::task, "Send the invoice"),
                     verdict(2, Verdict::routine, "Update the pricing sheet"),
                     verdict(2, Verdict::task, "Update the pricing sheet"), // a repeated number
                     verdict(1, Verdict::task, "Send the invoice to the customer"),
                 });
    const QHash<int, QString> topics{{1, u"Billing"_qs}, {2, u"Billing"_qs}};
    const QList<Candidate> found =
        reviewed(statements, lineMap(lines), topics, u"Meeting title: Sync\n"_qs, u"English"_qs, english, model, {});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].task, u"Send the invoice to the customer"_qs);
    EXPECT_EQ(found[0].line, 2);
    // The quote points at the request, while the candidate's line is where it was accepted. The
    // owner is the speaker who said yes, not the one who asked.
    EXPECT_EQ(found[0].quoteLine, 1);
    EXPECT_EQ(found[0].ownerSpeakerID, s2);
    EXPECT_EQ(found[0].topic, u"Billing"_qs);
    EXPECT_TRUE(found[0].fromReview);

    struct Case {
        const char* name;
        const char* task;
        bool kept;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"a shared word", "I'll update the sheet", true},
             {"a shared five-character stem", "Updating prices everywhere", true},
             {"no word and no stem", "Book the conference room", false},
             {"a name the statement lacks", "Update the pricing sheet for Morgan", false},
         }) {
        SCOPED_TRACE(c.name);
        ScriptedNotesModel single;
        single.script(MeetingNotesCall::review, QList<MeetingNotesStatementReview>{verdict(1, Verdict::task, c.task)});
        const QList<Candidate> made =
            reviewed({statements[1]}, lineMap(lines), {}, QString(), u"English"_qs, english, single, {});
        ASSERT_EQ(made.size(), c.kept ? 1 : 0);
        if (c.kept) {
            // The first case answers in the first person, and the opening is removed before the
            // task is stored.
            EXPECT_FALSE(made[0].task.startsWith(u"I'll"_qs));
            EXPECT_TRUE(made[0].topic.isEmpty());
        }
    }
}

TEST(NotesStatements, FailedBatchesAreLostAndCancellationPassesThrough)
{
    QList<Line> lines;
    QList<Statement> statements;
    for (int number = 1; number <= 12; ++number) {
        lines.append(textLine(number, u"I'll send report %1."_qs.arg(number)));
        statements.append(promise(number, lines.last().text));
    }
    ScriptedNotesModel model;
    // Scripted answers are used in order: the first batch of ten fails and its statements are
    // lost, while the second batch of two is still asked. Its verdict 2 therefore means statement
    // 12.
    model.script(MeetingNotesCall::review, MeetingNotesError::decodingFailure);
    model.script(MeetingNotesCall::review,
                 QList<MeetingNotesStatementReview>{verdict(2, Verdict::task, "Send report 12")});
    const QList<Candidate> found =
        reviewed(statements, lineMap(lines), {}, QString(), u"English"_qs, english, model, {});
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].quoteLine, 12);

    ScriptedNotesModel cancelled;
    // Cancelled is thrown by the model call itself. Unlike a model error it must reach the caller
    // and not count as a lost batch.
    cancelled.script(MeetingNotesCall::review, std::make_exception_ptr(Cancelled()));
    EXPECT_THROW(reviewed(statements, lineMap(lines), {}, QString(), u"English"_qs, english, cancelled, {}),
                 Cancelled);

    CancellationSource source;
    ScriptedNotesModel failing;
    // The model reports an ordinary error, but the token has been cancelled by then. Treating this
    // as one more failed batch would hide the cancellation, so Cancelled is expected.
    failing.respondWith(MeetingNotesCall::review, [&](const ScriptedNotesModel::Call&) {
        source.cancel();
        return ScriptedNotesModel::Answer(MeetingNotesError::other);
    });
    EXPECT_THROW(reviewed(statements, lineMap(lines), {}, QString(), u"English"_qs, english, failing, source.token()),
                 Cancelled);
    // Twelve statements would need two calls; a single one shows that work stops at the
    // cancellation.
    EXPECT_EQ(failing.calls().size(), 1);
}
