/*
 * Drives the whole notes pipeline from transcript to summary with a scripted model in place of a
 * real one. A table row gives a meeting, the chunk answers and a check, and run() makes the other
 * stages fail by default, so that most results show what the pipeline does by itself. The chunk
 * answers are built from the numbered lines of the prompt, which keeps their line numbers and
 * quotes true to what was sent. A shared loop then checks the progress reports. Two further tests
 * cover cancellation and a local pipeline whose server is gone.
 */
#include "Meetings/Notes/MeetingNotesPipeline.h"

#include "Meetings/Model/MeetingAnalysisError.h"
#include "Meetings/Notes/MeetingCommitmentLanguage.h"
#include "Meetings/Notes/MeetingNotesChunks.h"
#include "Meetings/Notes/MeetingNotesError.h"
#include "Platform/LanguageModel/HttpLanguageModelClient.h"

#include "tests/Meetings/Notes/InsightTexts.h"
#include "tests/Meetings/Transcript/QStringPrinting.h"
#include "tests/support/LoopbackModelServer.h"
#include "tests/support/ScriptedNotesModel.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>
#include <variant>

using namespace korvel;
using korvel::MeetingNotesPipeline::Pipeline;
using korvel::test::ScriptedNotesModel;

namespace {

using Answer = ScriptedNotesModel::Answer;

struct PromptLine {
    int number = 0;
    QString text;
};

// The numbered lines of a chunk prompt with their texts.
QList<PromptLine> promptLines(const QString& prompt)
{
    QList<PromptLine> lines;
    const QString excerpt = prompt.section(QString::fromUtf16(MeetingNotesPipeline::kExcerptHeading), 1);
    // A line such as "[12] Ann: Note: call back" gives 12 and "Note: call back": the number lies
    // between the first character and the bracket, and the text is everything after the first ":
    // ", later colons included. A line without a readable number would get 0.
    for (const QString& text : excerpt.split(u'\n'))
        lines.append({text.section(u']', 0, 0).mid(1).toInt(), text.section(u": "_qs, 1)});
    return lines;
}

// Quotes the whole line under its own number, so the quote can be found in the transcript. Without
// a text of its own, the item repeats the line.
MeetingNotesDraft::Item cited(const PromptLine& line, const QString& text = {})
{
    return {text.isEmpty() ? line.text : text, {line.number}, line.text};
}

// One segment per line: two speakers taking turns on the system track, ten seconds apart.
QList<MeetingTranscriptSegment> meeting(const QStringList& texts, bool finiteTimes = true)
{
    QList<MeetingTranscriptSegment> segments;
    for (qsizetype index = 0; index < texts.size(); ++index) {
        // The third line, for example, runs from second 20 to 28. Without finite times the start
        // is NaN and the end infinite, so no length can be worked out from them.
        const double start = finiteTimes ? double(index) * 10 : std::numeric_limits<double>::quiet_NaN();
        segments.append({u"system-%1"_qs.arg(index), u"speaker-%1"_qs.arg(index % 2 + 1), texts[index], start,
                         finiteTimes ? start + 8 : std::numeric_limits<double>::infinity(),
                         MeetingAudioTrack::system});
    }
    return segments;
}

MeetingNotesRequest request(QList<MeetingTranscriptSegment> transcript, QString title = u"Weekly sync"_qs)
{
    MeetingNotesRequest request;
    request.title = std::move(title);
    request.transcript = std::move(transcript);
    request.localeIdentifier = u"en_US"_qs;
    // Covers both speaker ids that meeting() hands out in turn.
    request.speakers = {{u"speaker-1"_qs, u"Ann"_qs}, {u"speaker-2"_qs, u"Ben"_qs}};
    return request;
}

// Lines long enough that a meeting of 22 of them takes three chunks: 1-9, 8-16 and 15-22.
QStringList longLines(int count)
{
    // The chunk ranges above follow from the length of this text, so rewording it can move the
    // boundaries that the 22-line cases rely on. The number makes the lines differ from one
    // another.
    QStringList texts;
    for (int index = 0; index < count; ++index)
        texts.append(u"Item %1 of the roadmap covered the rollout of the %1th storage cluster, the caching layer "
                     "behind it, the migration of old accounts, the dashboards the support team reads every "
                     "morning, the alerts that page the on-call engineer and the quarterly capacity review."_qs
                         .arg(index + 1));
    return texts;
}

const QStringList tenPromises{
    u"I'll send the pricing deck to Maria."_qs,          u"I'll update the onboarding checklist for new hires."_qs,
    u"I'll book the conference room for the offsite."_qs, u"I'll draft the security review summary."_qs,
    u"I'll fix the broken export button in the dashboard."_qs,
    u"I'll write the release notes for version four."_qs, u"I'll schedule the vendor call about invoices."_qs,
    u"I'll review the hiring plan spreadsheet."_qs,       u"I'll order new laptops for the design team."_qs,
    u"I'll migrate the billing database to Postgres."_qs,
};

// Every line a promise the chunk notes report as a commitment.
Answer promisesAnswered(const ScriptedNotesModel::Call& call)
{
    MeetingNotesDraft draft;
    draft.topic = u"Follow-ups"_qs;
    for (const PromptLine& line : promptLines(call.prompt))
        draft.actions.append({MeetingActionKind::commitment, line.text.mid(5).chopped(1), {}, {}, line.number, 0,
                              line.text});
    return draft;
}

using korvel::test::texts;

// Either the outcome or the error is set after a run, never both. The model is kept so that its
// recorded calls can be read once the pipeline is gone.
struct NotesRun {
    std::optional<MeetingNotesOutcome> outcome;
    std::exception_ptr error;
    QList<double> progress;
    std::shared_ptr<ScriptedNotesModel> model;
};

struct Case {
    const char* name;
    MeetingNotesRequest request;
    std::function<Answer(const ScriptedNotesModel::Call&)> chunk; // absent: never asked
    std::function<void(ScriptedNotesModel&)> script;               // more answers than the defaults
    std::function<void(const NotesRun&)> check;
    // False for runs that end early, either with an error or without asking the model at all.
    bool reportsProgress = true;
};

NotesRun run(const Case& c, CancellationSource& cancellation)
{
    NotesRun result;
    result.model = std::make_shared<ScriptedNotesModel>();
    // Every later stage absorbs a failed call with its fallback.
    for (MeetingNotesCall call : kMeetingNotesCalls) {
        // Chunk notes get no default answer, so a row without a chunk function is one in which the
        // model should not be asked.
        if (call != MeetingNotesCall::chunkNotes)
            result.model->respondWith(call, [](const auto&) { return MeetingNotesError::decodingFailure; });
    }
    if (c.chunk)
        result.model->respondWith(MeetingNotesCall::chunkNotes, c.chunk);
    // Comes last, so that a row can put its own answers in over the failing defaults.
    if (c.script)
        c.script(*result.model);
    Pipeline pipeline{result.model};
    // Whatever is thrown is stored rather than judged here, because for some rows the exception is
    // the expected result.
    try {
        result.outcome = pipeline.summarize(c.request, [&](double value) { result.progress.append(value); },
                                            cancellation.token());
    } catch (...) {
        result.error = std::current_exception();
    }
    return result;
}

// Reads the error kind out of a stored exception. The result is empty both when there was no
// exception and when it belongs to another failure type, so a comparison with a kind fails in
// either case.
template <typename E>
std::optional<E> failureCode(std::exception_ptr error)
{
    try {
        // Rethrowing a null exception pointer is undefined, hence the test first.
        if (error)
            std::rethrow_exception(error);
    } catch (const Failure<E>& failure) {
        return failure.code();
    } catch (...) {
    }
    return std::nullopt;
}

} // namespace

TEST(NotesPipeline, RunsEndToEndWithTheScriptedModel)
{
    CancellationSource cancellation;
    // One point on the chunk's first line, in words no other chunk's point shares.
    const auto pointOfFirstLine = [](const ScriptedNotesModel::Call& call) -> Answer {
        static const QStringList subjects{u"Alpha"_qs, u"Bravo"_qs, u"Charlie"_qs, u"Delta"_qs, u"Echo"_qs,
                                          u"Foxtrot"_qs, u"Golf"_qs, u"Hotel"_qs};
        const PromptLine first = promptLines(call.prompt).first();
        const QString subject = subjects[(first.number - 1) % subjects.size()];
        return MeetingNotesDraft{subject + u" rollout"_qs, {cited(first, subject + u" cluster owners named"_qs)}, {}, {}};
    };
    // Eight decisions on lines of their own; `worded` of them say they were decided.
    const auto decisionMeeting = [](int worded) {
        const QStringList subjects{u"billing records stay in Postgres"_qs,   u"the beta opens for partners"_qs,
                                   u"support hours cover weekends"_qs,       u"invoices go out monthly"_qs,
                                   u"the mobile app drops tablets"_qs,       u"design reviews happen on Tuesdays"_qs,
                                   u"interns join the platform team"_qs,     u"the office plants get watered daily"_qs};
        QStringList lines;
        for (qsizetype index = 0; index < subjects.size(); ++index)
            lines.append((index < worded ? u"We decided that "_qs : u"Fine, so "_qs) + subjects[index] + u'.');
        return request(meeting(lines));
    };
    const auto decisionsOfEveryLine = [](const ScriptedNotesModel::Call& call) -> Answer {
        MeetingNotesDraft draft;
        draft.topic = u"Decisions"_qs;
        for (const PromptLine& line : promptLines(call.prompt)) {
            QString text = line.text;
            // Both openings are stripped, so "We decided that billing records stay in Postgres."
            // is reported as "Billing records stay in Postgres". The decision's own text no longer
            // says whether it was decided; only the quoted line does.
            text.remove(u"We decided that "_qs).remove(u"Fine, so "_qs);
            text[0] = text[0].toUpper();
            draft.decisions.append(cited(line, text.chopped(1)));
        }
        return draft;
    };
    const auto marked = [] {
        MeetingNotesRequest marked = request(meeting({u"Ann walked us through the quarterly storage numbers."_qs,
                                                      u"Ben said the cluster migration finishes next week."_qs,
                                                      u"We will hire two more support engineers in spring."_qs}));
        // Second 21 falls into the third line, which runs from 20 to 28.
        marked.bookmarks = {21};
        return marked;
    }();

    // Checks begin with ASSERT_TRUE on the outcome because it leaves the lambda at once, before an
    // empty optional is read. It does not end the test, so the loop goes on to its own checks.
    const QList<Case> cases{
        {"an empty transcript gives the detected template at once",
         request({}, u"1:1 Ann / Ben"_qs),
         {},
         {},
         [](const NotesRun& run) {
             ASSERT_TRUE(run.outcome);
             // The title alone decides the template here, as there is no text to go by.
             EXPECT_EQ(run.outcome->summary, (MeetingSummary{{}, {}, {}, {}, MeetingNoteTemplate::oneOnOne}));
             EXPECT_TRUE(run.outcome->warnings.isEmpty());
         },
         false},
        {"a transcript that cleans to nothing",
         [] {
             MeetingNotesRequest fillers = request(meeting({u"Um, uh."_qs, u"Uh"_qs}));
             // A template set in the request is kept even though nothing is left to summarize.
             fillers.noteTemplate = MeetingNoteTemplate::standup;
             return fillers;
         }(),
         {},
         {},
         [](const NotesRun& run) {
             ASSERT_TRUE(run.outcome);
             EXPECT_EQ(run.outcome->summary.noteTemplate, MeetingNoteTemplate::standup);
             EXPECT_TRUE(run.outcome->summary.sections.isEmpty());
         },
         false},
        {"a 3-line meeting whose only chunk fails",
         request(meeting({u"Good morning everyone."_qs, u"Morning, shall we start?"_qs, u"Yes, let's go."_qs})),
         [](const auto&) { return MeetingNotesError::decodingFailure; },
         {},
         [](const NotesRun& run) {
             EXPECT_FALSE(run.outcome);
             EXPECT_EQ(failureCode<MeetingAnalysisError>(run.error), MeetingAnalysisError::invalidSummary);
             EXPECT_EQ(messageOf(run.error, {}),
                       u"The generated summary could not be verified against the transcript."_qs);
             // One call in all: a chunk this short is not split and tried again, unlike the long
             // one in the next case.
             EXPECT_EQ(run.model->calls().size(), 1);
         },
         false},
        {"three chunks with the middle one skipped",
         request(meeting(longLines(22))),
         [pointOfFirstLine](const ScriptedNotesModel::Call& call) -> Answer {
             // The second chunk fails, and so do its halves.
             const QList<PromptLine> lines = promptLines(call.prompt);
             const bool middle = lines.first().number > 1 && lines.last().number < 22;
             return middle ? Answer(MeetingNotesError::decodingFailure) : pointOfFirstLine(call);
         },
         {},
         [](const NotesRun& run) {
             ASSERT_TRUE(run.outcome);
             // A single warning, although three calls failed: the chunk and its two halves.
             EXPECT_EQ(run.outcome->warnings, QStringList{MeetingNotesPipeline::skippedChunksWarning()});
             EXPECT_EQ(run.outcome->warnings.first(),
                       u"Part of this meeting could not be summarized. The full transcript is available."_qs);
             QSet<QString> cited;
             for (const MeetingNoteSection& section : run.outcome->summary.sections)
                 for (const MeetingInsight& point : section.points)
                     cited.unite(QSet<QString>(point.segmentIDs.begin(), point.segmentIDs.end()));
             const auto chunks = run.model->calls(MeetingNotesCall::chunkNotes);
             const auto firstLineOf = [](const ScriptedNotesModel::Call& call) {
                 return u"system-%1"_qs.arg(promptLines(call.prompt).first().number - 1);
             };
             EXPECT_EQ(cited, QSet<QString>({u"system-0"_qs, u"system-14"_qs}));
             EXPECT_EQ(chunks.size(), 5); // three chunks and the failed one's two halves
             // The last call is for the third chunk, so the halves are tried in place, before the
             // pipeline moves on.
             EXPECT_EQ(firstLineOf(chunks.last()), u"system-14"_qs);
         }},
        {"8 decisions, 2 worded as decided: the model selects over all 8 with limit 6",
         decisionMeeting(2),
         decisionsOfEveryLine,
         [](ScriptedNotesModel& model) {
             // Seven picks for six places: the eighth decision falls off the end. The second is
             // left out although its line says it was decided, so the model's choice counts for
             // more than the wording.
             model.script(MeetingNotesCall::selection, QList<int>{1, 3, 4, 5, 6, 7, 8});
         },
         [](const NotesRun& run) {
             ASSERT_TRUE(run.outcome);
             const auto selections = run.model->calls(MeetingNotesCall::selection);
             ASSERT_EQ(selections.size(), 1);
             // Seven line breaks make eight lines, so all the decisions are offered and not just
             // those worded as decided.
             EXPECT_EQ(selections[0].prompt.count(u'\n'), 7);
             const QStringList kept = texts(run.outcome->summary.decisions);
             EXPECT_EQ(kept, QStringList({u"Billing records stay in Postgres"_qs, u"Support hours cover weekends"_qs,
                                          u"Invoices go out monthly"_qs, u"The mobile app drops tablets"_qs,
                                          u"Design reviews happen on Tuesdays"_qs,
                                          u"Interns join the platform team"_qs}));
         }},
        {"8 decisions, 3 worded as decided: those 3 and no selection",
         decisionMeeting(3),
         decisionsOfEveryLine,
         {},
         [](const NotesRun& run) {
             ASSERT_TRUE(run.outcome);
             // Three worded decisions are enough to do without the model, where two in the case
             // before were not.
             EXPECT_TRUE(run.model->calls(MeetingNotesCall::selection).isEmpty());
             EXPECT_EQ(texts(run.outcome->summary.decisions),
                       QStringList({u"Billing records stay in Postgres"_qs, u"The beta opens for partners"_qs,
                                    u"Support hours cover weekends"_qs}));
         }},
        {"decisions that leave the question open are removed",
         request(meeting({u"The pricing question stays open until finance replies."_qs,
                          u"Maybe move the launch, we are not sure yet."_qs,
                          u"The launch moves to May, that is settled."_qs})),
         [](const ScriptedNotesModel::Call& call) -> Answer {
             const QList<PromptLine> lines = promptLines(call.prompt);
             const QStringList decisions{u"Pricing question stays open"_qs, u"Maybe move the launch"_qs,
                                         u"Launch moves to May"_qs};
             MeetingNotesDraft draft;
             // Relies on the three lines coming in one chunk; the texts are matched to them by
             // position.
             for (qsizetype index = 0; index < lines.size(); ++index)
                 draft.decisions.append(cited(lines[index], decisions[index]));
             return draft;
         },
         {},
         [](const NotesRun& run) {
             ASSERT_TRUE(run.outcome);
             EXPECT_EQ(texts(run.outcome->summary.decisions), QStringList{u"Launch moves to May"_qs});
         }},
        {"ten promises in an hour are all kept",
         [] {
             QList<MeetingTranscriptSegment> segments = meeting(tenPromises);
             // Stretches the meeting to 60 minutes, for which actionLimit gives 15. Left alone,
             // the last line would end at 98 seconds and the limit of 8 would drop two promises.
             segments.last().end = 3600;
             return request(segments);
         }(),
         promisesAnswered,
         {},
         [](const NotesRun& run) {
             ASSERT_TRUE(run.outcome);
             EXPECT_EQ(run.outcome->summary.actionItems.size(), 10);
         }},
        {"no finite times keep the action limit at 8",
         request(meeting(tenPromises, false)),
         promisesAnswered,
         {},
         [](const NotesRun& run) {
             ASSERT_TRUE(run.outcome);
             // An unknown length gives the lowest limit, so two of the ten are dropped.
             EXPECT_EQ(run.outcome->summary.actionItems.size(), 8);
         }},
        {"the marked-moments section comes last",
         marked,
         pointOfFirstLine,
         {},
         [](const NotesRun& run) {
             ASSERT_TRUE(run.outcome);
             const auto& sections = run.outcome->summary.sections;
             // At least one ordinary section has to come before it, or being last would prove
             // nothing.
             ASSERT_GE(sections.size(), 2);
             EXPECT_EQ(sections.last().title, u"Marked moments"_qs);
             // This one call fails by default, so the section is there thanks to the stage's
             // fallback and not to an answer.
             EXPECT_EQ(run.model->calls(MeetingNotesCall::markedMoment).size(), 1);
         }},
        {"every chunk answered and nothing verified: success without a warning",
         request(meeting(longLines(22))),
         [](const auto&) {
             // The quotes occur nowhere in the transcript, so the items are discarded when they
             // are checked against it.
             return MeetingNotesDraft{u"Storage"_qs,
                                      {{u"A point"_qs, {1}, u"words nobody ever said"_qs}},
                                      {{u"A decision"_qs, {2}, u"quote that is not there"_qs}},
                                      {}};
         },
         {},
         [](const NotesRun& run) {
             ASSERT_TRUE(run.outcome);
             // An answer whose items all fall away still counts as an answered chunk. The warning
             // is kept for chunks that could not be read.
             EXPECT_TRUE(run.outcome->warnings.isEmpty());
             EXPECT_TRUE(run.outcome->summary.decisions.isEmpty());
             EXPECT_EQ(run.outcome->summary.noteTemplate, MeetingNoteTemplate::general);
         }},
        {"the server unavailable during the first chunk ends the run",
         request(meeting(longLines(22))),
         [](const auto&) { return MeetingNotesError::unavailable; },
         {},
         [](const NotesRun& run) {
             EXPECT_FALSE(run.outcome);
             EXPECT_EQ(failureCode<MeetingNotesError>(run.error), MeetingNotesError::unavailable);
             // No halves and no second chunk: an unavailable server is not treated as one bad
             // chunk to be skipped.
             EXPECT_EQ(run.model->calls().size(), 1);
         },
         false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NotesRun result = run(c, cancellation);
        c.check(result);
        if (!c.reportsProgress) {
            // A run that succeeded without progress must have reported none at all; a failed one
            // may have reported some before it stopped.
            EXPECT_TRUE(result.progress.isEmpty() || !result.outcome);
            if (!result.outcome)
                continue;
            EXPECT_TRUE(result.progress.isEmpty());
            // Holds only for successful runs, which is why failed ones leave the loop body above.
            EXPECT_TRUE(result.model->calls().isEmpty());
            continue;
        }
        // Guards last() below, which needs a non-empty list.
        ASSERT_FALSE(result.progress.isEmpty());
        // Equal neighbours are allowed, but progress must never go back.
        EXPECT_TRUE(std::is_sorted(result.progress.begin(), result.progress.end()));
        EXPECT_EQ(result.progress.last(), 1.0);
    }
}

TEST(NotesPipeline, CancellationDuringAChunkCallEndsTheRunWithoutAnotherCall)
{
    CancellationSource cancellation;
    const Case c{"cancelled", request(meeting(longLines(22))), [&](const auto&) -> Answer {
                     // Cancels from inside the call and answers with the exception an aborted call
                     // would raise, so the pipeline meets both at the same moment.
                     cancellation.cancel();
                     return std::make_exception_ptr(Cancelled());
                 },
                 {}, {}};
    const NotesRun result = run(c, cancellation);
    EXPECT_FALSE(result.outcome);
    EXPECT_TRUE(isCancellation(result.error));
    // Neither the halves of this chunk nor the next one is tried, though an ordinary failure here
    // would lead to both.
    EXPECT_EQ(result.model->calls().size(), 1);
}

TEST(NotesPipeline, LocalModelPipelineUsesTheServersContextAndFailsWhenItIsGone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"language-model.json"_qs);
    test::writeFile(path, serializeJson(Json{{"endpoint", u"http://127.0.0.1:%1/v1"_qs
                                                              .arg(test::LoopbackModelServer::unusedPort())
                                                              .toStdString()},
                                             {"timeoutSeconds", 5}}));
    const auto client = std::make_shared<HttpLanguageModelClient>(path);
    const Pipeline pipeline = Pipeline::onLocalModel(client, {});
    // The server cannot be asked for its size, so the default applies, and the two limits below
    // are the ones that go with 4096 tokens. Creating the pipeline does not fail; the error comes
    // with the first real call.
    EXPECT_EQ(pipeline.model->contextSize(), 4096);
    EXPECT_EQ(pipeline.maximumChunkTokens, 800);
    EXPECT_EQ(pipeline.maximumLineTokens, 360);
    try {
        pipeline.summarize(request(meeting({u"We agreed to ship the storage cluster on Monday."_qs})), {}, {});
        // Reached only when nothing was thrown. An exception of another type is not caught here
        // and fails the test by itself.
        ADD_FAILURE() << "the run succeeded";
    } catch (const MeetingNotesFailure& failure) {
        // The caller gets the server's state as the reason, not the invalid-summary error of a
        // meeting whose only chunk could not be read.
        EXPECT_EQ(failure.code(), MeetingNotesError::unavailable);
    }
}
