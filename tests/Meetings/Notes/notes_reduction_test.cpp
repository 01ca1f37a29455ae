/*
 * Checks how candidate action items from a meeting become its final list. Small builders make
 * candidates, model answers and numbered transcript lines, and a scripted model supplies the
 * answers and records its calls. The tests go from the parts to the whole: a candidate is rendered
 * as one line of text, copied topic labels are stripped from a task, a model answer is checked
 * against the candidates it cites, and reducedActions runs passes over ranges of candidates. Cited
 * source numbers count from 1, indices into a range from 0.
 */
#include "Meetings/Notes/MeetingNotesReduction.h"

#include "Core/Uuid.h"
#include "tests/Meetings/Notes/EnglishCommitments.h"
#include "tests/Meetings/Notes/NotesTestLines.h"
#include "tests/support/ScriptedNotesModel.h"

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::MeetingNotesPipeline;
using korvel::test::ScriptedNotesModel;

namespace {

using Answer = ScriptedNotesModel::Answer;

using korvel::test::english;

Candidate make(const char* task, int quoteLine = 0, QList<int> lines = {}, IndexRange quote = {})
{
    Candidate candidate;
    candidate.task = QString::fromUtf8(task);
    candidate.quoteLine = quoteLine;
    candidate.line = quoteLine;
    candidate.lines = lines.isEmpty() && quoteLine > 0 ? QList<int>{quoteLine} : lines;
    candidate.quoteTokens = quote;
    candidate.segmentIDs = {u"s-%1"_qs.arg(quoteLine)};
    return candidate;
}

// `count` words of four characters ("w001"), with `extra` more characters on the last one.
QString wordsText(int count, int extra = 0)
{
    QStringList words;
    for (int index = 1; index <= count; ++index)
        words.append(u"w%1"_qs.arg(index, 3, 10, QChar(u'0')));
    // last() needs a word, so count must be at least 1. The padding adds length but no word:
    // wordsText(60, 2) has 60 * 4 + 59 spaces + 2 = 301 characters.
    words.last().append(QString(extra, u'x'));
    return words.join(u' ');
}

// The name is legal because C++ treats final as a keyword only in certain positions. Sources are
// 1-based candidate numbers.
MeetingNotesFinalAction final(const char* task, QList<int> sources, const char* owner = "", const char* due = "")
{
    return {QString::fromUtf8(task), std::move(sources), QString::fromUtf8(owner), QString::fromUtf8(due)};
}

QStringList tasks(const QList<MeetingActionItem>& items)
{
    QStringList result;
    for (const MeetingActionItem& item : items)
        result.append(item.text);
    return result;
}

} // namespace

TEST(NotesReduction, RenderedShowsTheQuoteLineAndTheNeighboursThatMatter)
{
    LineMap lines = lineMap({textLine(4, u"Can you book the room?"_qs, u"Ann"_qs),
                             textLine(5, u"Yes, I'll do it."_qs, u"Bo"_qs),
                             textLine(6, u"Thanks a lot."_qs, u"Ann"_qs)});
    Candidate answer = make("Book the room", 5, {5});
    answer.topic = u"Offsite"_qs;
    answer.owner = u"Bo"_qs;
    answer.dueText = u"Friday"_qs;
    EXPECT_EQ(rendered(answer, lines, english),
              u"Book the room | topic: Offsite | Ann: \"Can you book the room?\" | Bo: \"Yes, I'll do it.\""
              " | owner: Bo | due: Friday"_qs);
    answer.lines = {5, 6};
    EXPECT_TRUE(rendered(answer, lines, english).contains(u"| Ann: \"Thanks a lot.\""_qs));

    // No yes, no reference back, not among the lines: the line before stays out.
    lines[5] = textLine(5, u"I'll book the room."_qs, u"Bo"_qs);
    EXPECT_EQ(rendered(make("Book the room", 5, {5}, {0, 4}), lines, english), u"Book the room | Bo: \"I'll book the room.\""_qs);
    // "that" refers back, so the line before is needed, but only if the quote includes the word.
    // The range end is exclusive: {1, 4} covers token 2, "that", while {0, 2} stops just before
    // it.
    lines[5] = textLine(5, u"I'll book that room."_qs, u"Bo"_qs);
    EXPECT_TRUE(rendered(make("Book the room", 5, {5}, {1, 4}), lines, english).contains(u"Ann:"_qs));
    EXPECT_FALSE(rendered(make("Book the room", 5, {5}, {0, 2}), lines, english).contains(u"Ann:"_qs));
    EXPECT_EQ(rendered(make("Book the room", 9), lines, english), u"Book the room"_qs);
}

TEST(NotesReduction, RenderedCutsLongLines)
{
    // 60 words of 4 characters and 59 spaces make 299; the x added below brings the line to 300,
    // which is still shown whole.
    const QString exact = wordsText(60);
    ASSERT_EQ(exact.size(), 299);
    LineMap lines = lineMap({textLine(5, exact + u'x', u"Bo"_qs)});
    EXPECT_TRUE(rendered(make("Task", 5, {5}, {30, 32}), lines, english).endsWith(u"\""_qs + exact + u"x\""_qs));

    // Characters, not UTF-16 units: 300 accented letters written with combining marks are shown whole.
    const QString accented = u"e\u0301"_qs.repeated(300);
    // size() is 600 here, so a limit measured with it would cut the line.
    lines = lineMap({textLine(5, accented, u"Bo"_qs)});
    EXPECT_EQ(rendered(make("Task", 5, {5}, {0, 1}), lines, english), u"Task | Bo: \""_qs + accented + u"\""_qs);

    // At 301 characters the line shrinks to the quote and up to 20 words on either side. For {30,
    // 32} that is words 10 to 51, or 20 + 2 + 20 = 42. A side that reaches the end of the line
    // gets no ellipsis.
    lines = lineMap({textLine(5, wordsText(60, 2), u"Bo"_qs)});
    const QStringList all = wordsText(60, 2).split(u' ');
    EXPECT_EQ(rendered(make("Task", 5, {5}, {30, 32}), lines, english),
              u"Task | Bo: \"…"_qs + all.mid(10, 42).join(u' ') + u"…\""_qs);
    EXPECT_EQ(rendered(make("Task", 5, {5}, {0, 2}), lines, english),
              u"Task | Bo: \""_qs + all.mid(0, 22).join(u' ') + u"…\""_qs);
    EXPECT_EQ(rendered(make("Task", 5, {5}, {50, 60}), lines, english),
              u"Task | Bo: \"…"_qs + all.mid(30).join(u' ') + u"\""_qs);

    // Neighbouring lines are limited to 200 characters and keep the part nearest the quote line:
    // the last 200 of the line before, the first 200 of the line after.
    const QString before = u"b"_qs.repeated(201);
    const QString after = u"a"_qs.repeated(201);
    lines = lineMap({textLine(4, before, u"Ann"_qs), textLine(5, u"Sure."_qs, u"Bo"_qs), textLine(6, after, u"Ann"_qs)});
    EXPECT_EQ(rendered(make("Task", 5, {4, 5, 6}), lines, english),
              u"Task | Ann: \"…"_qs + before.mid(1) + u"\" | Bo: \"Sure.\" | Ann: \""_qs + after.left(200) + u"…\""_qs);
}

TEST(NotesReduction, WithoutTopicsStripsCopiedTopicLabels)
{
    Candidate source = make("Write up the results");
    source.topic = u"Pricing experiment"_qs;
    source.quote = u"I'll write up the results"_qs;
    EXPECT_EQ(withoutTopics(u"write up the results for the pricing experiment"_qs, {source}),
              u"write up the results"_qs);
    // Case and the amount of space between the topic words do not matter, and a leading
    // "regarding" goes with the topic. The bracket inside "(pricing) experiment" breaks the match,
    // so that mention stays.
    EXPECT_EQ(withoutTopics(u"Pricing experiment: the (pricing) experiment regarding pricing   experiment notes"_qs,
                            {source}),
              u": the (pricing) experiment notes"_qs);
    // A topic inside longer words of the source is no mention of it.
    Candidate repricing = source;
    repricing.quote = u"I'll write up the repricing experiments"_qs;
    EXPECT_EQ(withoutTopics(u"write up the results for the pricing experiment"_qs, {repricing}),
              u"write up the results"_qs);
    // Two words or fewer left: the task stays whole.
    EXPECT_EQ(withoutTopics(u"Summarize pricing experiment"_qs, {source}), u"Summarize pricing experiment"_qs);
    // The source mentions its topic itself, or has none.
    source.quote = u"I'll write up the pricing experiment"_qs;
    EXPECT_EQ(withoutTopics(u"write up the results for the pricing experiment"_qs, {source}),
              u"write up the results for the pricing experiment"_qs);
    // Topic words are taken literally.
    source.topic = u"C++ rollout"_qs;
    // Read as a regular expression, C++ would match a run of Cs: the CC rollout below would be
    // stripped and the real C++ rollout kept.
    EXPECT_EQ(withoutTopics(u"write up the results for the C++ rollout"_qs, {source}), u"write up the results"_qs);
    EXPECT_EQ(withoutTopics(u"write up the results for the CC rollout"_qs, {source}),
              u"write up the results for the CC rollout"_qs);
    // This topic has no words to look for, so the task comes back unchanged.
    source.topic = u"…"_qs;
    EXPECT_EQ(withoutTopics(u"write up the results"_qs, {source}), u"write up the results"_qs);
}

TEST(NotesReduction, FinalCandidateKeepsOnlyFittingSources)
{
    const LineMap lines = lineMap({textLine(1, u"Ann will send the budget deck to Tova on Friday."_qs, u"Bo"_qs),
                                   textLine(2, u"I'll send the budget slides."_qs, u"Ann"_qs),
                                   textLine(3, u"I'll order new chairs."_qs, u"Cy"_qs)});
    QList<Candidate> range{make("Send the budget deck", 1), make("Send budget slides", 2), make("Order new chairs", 3)};
    range[0].owner = u"Ann"_qs;
    range[0].dueText = u"on Friday"_qs;

    // The range holds sources 1 to 3, so none of these numbers cites a candidate and there is no
    // result.
    EXPECT_EQ(finalCandidate(final("Send the budget deck", {0, 4, -1}), range, lines, u"Sync"_qs), std::nullopt);

    // Source 3 is about chairs and drops out, the repeated 1 counts once, and sources 1 and 2
    // remain as indices 0 and 1. The owner matches Ann regardless of case but keeps the answer's
    // spelling.
    const auto found = finalCandidate(final("Send the budget deck to Tova", {3, 1, 1, 2}, "ann", "Friday"), range,
                                      lines, u"Sync"_qs);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kept, (QList<qsizetype>{0, 1}));
    EXPECT_EQ(found->candidate.task, u"Send the budget deck to Tova"_qs);
    EXPECT_EQ(found->candidate.owner, u"ann"_qs);
    EXPECT_EQ(found->candidate.dueText, u"Friday"_qs);
    EXPECT_EQ(found->candidate.lines, (QList<int>{1, 2}));

    // A person the sources never name: the primary's own wording.
    EXPECT_EQ(finalCandidate(final("Send the budget slides to Morgan", {2}), range, lines, u"Sync"_qs)->candidate.task,
              u"Send budget slides"_qs);

    // The owner must be a source's owner and stand in the source lines.
    struct Case {
        const char* name;
        const char* owner;
        std::optional<QString> expected;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"no source has it", "Tova", u"Ann"_qs},
             {"a source has it, the lines lack it", "Bo", u"Ann"_qs},
             {"empty", "", u"Ann"_qs},
         }) {
        SCOPED_TRACE(c.name);
        QList<Candidate> withBo = range;
        if (QString::fromUtf8(c.owner) == u"Bo")
            withBo[1].owner = u"Bo"_qs;
        EXPECT_EQ(finalCandidate(final("Send the budget deck", {1, 2}, c.owner), withBo, lines, u"Sync"_qs)
                      ->candidate.owner,
                  c.expected);
    }
    EXPECT_EQ(finalCandidate(final("Send budget slides", {2}, "Ann", "tomorrow"), range, lines, u"Sync"_qs)->candidate.owner,
              std::nullopt);
}

// Each source with a speaker ID has one vote. A tie goes to the ID cited first, and a source
// without an ID does not vote, so B, none, A is a tie that B wins.
TEST(NotesReduction, FinalCandidateOwnerSpeakerByMajority)
{
    const LineMap lines;
    QList<Candidate> range{make("Send budget slides"), make("Send budget slides now"), make("Send the budget slides")};
    for (const auto& [ids, expected] : std::initializer_list<std::pair<QList<const char*>, const char*>>{
             {{"A", "B", "B"}, "B"}, {{"A", "B"}, "A"}, {{"B", nullptr, "A"}, "B"}}) {
        QList<Candidate> chunk;
        QList<int> sources;
        for (const char* id : ids) {
            chunk.append(range[chunk.size()]);
            if (id)
                chunk.last().ownerSpeakerID = QString::fromUtf8(id);
            // After the append, size() is the 1-based number of the candidate just added.
            sources.append(int(chunk.size()));
        }
        EXPECT_EQ(finalCandidate(final("Send budget slides", sources), chunk, lines, {})->candidate.ownerSpeakerID,
                  QString::fromUtf8(expected));
    }
}

// Candidates the model leaves out are passed on, trimmed and capitalised, so an empty answer loses
// none. Three items exceed the target of 1, but a single range still gets only one pass.
TEST(NotesReduction, OneRangeIsOneCallAndOnePass)
{
    const LineMap lines = lineMap({textLine(1, u"I'll send the deck."_qs), textLine(2, u"I'll fix the build."_qs),
                                   textLine(3, u"I'll call the venue."_qs)});
    const QList<Candidate> candidates{make("send the deck", 1), make("  fix the build\n", 2), make("Call the venue", 3)};
    ScriptedNotesModel model;
    model.script(MeetingNotesCall::actions, QList<MeetingNotesFinalAction>{});
    const QList<MeetingActionItem> items =
        reducedActions(candidates, lines, u"T"_qs.repeated(200), u"English"_qs, english, 1, model, {});
    EXPECT_EQ(tasks(items), (QStringList{u"Send the deck"_qs, u"Fix the build"_qs, u"Call the venue"_qs}));
    EXPECT_TRUE(parseUuid(items[0].id, false));
    EXPECT_NE(items[0].id, items[1].id);
    EXPECT_EQ(items[1].segmentIDs, QStringList{u"s-2"_qs});
    const auto calls = model.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].prompt.startsWith(u"Meeting title: "_qs + u"T"_qs.repeated(150) + u"\nCandidates:\n[1] send the deck | "_qs));
    EXPECT_TRUE(calls[0].instructions.contains(u"4 to 14 words in English that starts with a verb"_qs));

    // Without candidates there is nothing to ask, so the call count stays at 1.
    EXPECT_TRUE(reducedActions({}, lines, {}, u"English"_qs, english, 8, model, {}).isEmpty());
    EXPECT_EQ(model.calls().size(), 1);

    // A final action folds its sources; the others pass through after it.
    ScriptedNotesModel folding;
    // Source 9 does not exist, so "x" disappears. The merged item takes its segment IDs in cited
    // order, s-3 before s-1.
    folding.script(MeetingNotesCall::actions,
                   QList<MeetingNotesFinalAction>{final("Call the venue about the deck", {3, 1}), final("x", {9})});
    const QList<MeetingActionItem> folded =
        reducedActions(candidates, lines, u"Sync"_qs, u"English"_qs, english, 8, folding, {});
    EXPECT_EQ(tasks(folded), (QStringList{u"Call the venue about the deck"_qs, u"Fix the build"_qs}));
    EXPECT_EQ(folded[0].segmentIDs, (QStringList{u"s-3"_qs, u"s-1"_qs}));
}

// A pass makes one call per range. Empty answers merge nothing, so three items stay above the
// target of 1 until the pass limit ends the work: 3 ranges * 3 passes = 9 calls.
TEST(NotesReduction, PassesOverSeveralRangesStopAfterThree)
{
    LineMap lines;
    QList<Candidate> candidates;
    const char* tasks[] = {"Book the venue", "Fix the build", "Order chairs"};
    for (int number = 1; number <= 3; ++number) {
        lines.insert(number, textLine(number, u"I'll do this now."_qs));
        candidates.append(make(tasks[number - 1], number));
        candidates.last().topic = u"topic "_qs.repeated(100); // one candidate per range
    }
    ScriptedNotesModel model(600);
    // An overflow must not lose the candidate or cause an extra call: the failed call is one of
    // the nine, and three items still come out.
    model.script(MeetingNotesCall::actions, MeetingNotesError::contextOverflow);
    model.respondWith(MeetingNotesCall::actions, [](const ScriptedNotesModel::Call&) {
        return Answer(QList<MeetingNotesFinalAction>{});
    });
    EXPECT_EQ(reducedActions(candidates, lines, u"Sync"_qs, u"English"_qs, english, 1, model, {}).size(), 3);
    EXPECT_EQ(model.calls().size(), 9);

    // Three items already meet a target of 3, so no second pass starts.
    ScriptedNotesModel enough(600);
    enough.respondWith(MeetingNotesCall::actions, [](const ScriptedNotesModel::Call&) {
        return Answer(QList<MeetingNotesFinalAction>{});
    });
    reducedActions(candidates, lines, u"Sync"_qs, u"English"_qs, english, 3, enough, {});
    EXPECT_EQ(enough.calls().size(), 3);

    ScriptedNotesModel cancelled(600);
    // Three answers complete the first pass, so the cancellation hits the first call of the
    // second. Unlike an overflow, it must reach the caller and stop further calls.
    for (int call = 0; call < 3; ++call)
        cancelled.script(MeetingNotesCall::actions, QList<MeetingNotesFinalAction>{});
    cancelled.script(MeetingNotesCall::actions, std::make_exception_ptr(Cancelled()));
    EXPECT_THROW(reducedActions(candidates, lines, u"Sync"_qs, u"English"_qs, english, 1, cancelled, {}), Cancelled);
    EXPECT_EQ(cancelled.calls().size(), 4);
}
