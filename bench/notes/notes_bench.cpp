// The text side of a notes run on a generated two-hour meeting (about 20,000 words on each
// track): numbered lines, bookmarks and header; quote checks against 40-line excerpts; and a
// whole notes run with a model that answers at once.

#include "Meetings/Notes/MeetingNotesChunks.h"
#include "Meetings/Notes/MeetingNotesEvidence.h"
#include "Meetings/Notes/MeetingNotesHeader.h"
#include "Meetings/Notes/MeetingNotesLines.h"
#include "Meetings/Notes/MeetingNotesMarkedLines.h"
#include "Meetings/Notes/MeetingNotesPipeline.h"
#include "Meetings/Notes/MeetingSystemNotesModel.h"
#include "Meetings/Transcript/MeetingTranscriptEcho.h"
#include "Meetings/Transcript/TranscriptCleanup.h"
#include "Meetings/Transcript/TranscriptTokenizer.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <random>

using namespace korvel;
using namespace korvel::MeetingNotesPipeline;

namespace {

constexpr int kWordsPerTrack = 20000;
constexpr double kMeetingSeconds = 2 * 60 * 60;

// Fillers, apostrophes, an accented letter and a number give clean-up and tokenizing more than
// plain lowercase words to handle.
const QStringList kVocabulary{
    u"the"_qs,    u"budget"_qs, u"we"_qs,      u"should"_qs, u"ship"_qs,   u"it"_qs,     u"um"_qs,
    u"next"_qs,   u"quarter"_qs, u"I'll"_qs,   u"think"_qs,  u"customer"_qs, u"release"_qs, u"very"_qs,
    u"so"_qs,     u"to"_qs,     u"review"_qs,  u"Anna's"_qs, u"café"_qs,   u"2024"_qs,   u"really"_qs,
    u"go"_qs,     u"and"_qs,    u"plan"_qs,    u"send"_qs,   u"deck"_qs,   u"Friday"_qs, u"can"_qs,
    u"you"_qs,    u"sure"_qs,   u"agreed"_qs,  u"move"_qs,   u"launch"_qs, u"May"_qs};

// Sentences of 6 to 18 words, one segment each, the system track shared by `voices` voices.
QList<MeetingTranscriptSegment> meeting(int voices = 4)
{
    // The fixed seed repeats the same transcript for the same number of voices, so runs can be
    // compared.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(6, 18);
    std::uniform_int_distribution<qsizetype> pick(0, kVocabulary.size() - 1);
    std::uniform_int_distribution<int> voice(1, voices);
    // 0.36 seconds a word: a sentence of 10 words lasts 3.6 seconds.
    const double step = kMeetingSeconds / kWordsPerTrack;
    QList<MeetingTranscriptSegment> segments;
    // Each track starts again at time 0 and is appended whole, so the list is not in time order
    // across tracks.
    for (const MeetingAudioTrack track : allCases<MeetingAudioTrack>()) {
        const bool microphone = track == MeetingAudioTrack::microphone;
        int words = 0;
        // The last sentence may run over: begun at word 19,999 with 18 words, it ends the track at
        // 20,017 words, about 6 seconds past the two hours.
        while (words < kWordsPerTrack) {
            const int count = length(random);
            QStringList text;
            for (int i = 0; i < count; ++i)
                text.append(kVocabulary[pick(random)]);
            const double start = words * step + (microphone ? 0.1 : 0);
            // The number is the list's size before the append and runs on across both tracks, so
            // no two segments share one.
            segments.append({(microphone ? u"microphone-%1"_qs : u"system-%1"_qs).arg(segments.size()),
                             microphone ? std::optional<QString>(u"you"_qs)
                                        : std::optional<QString>(u"speaker-%1"_qs.arg(voice(random))),
                             text.join(u' ') + u'.', start, start + count * step, track});
            words += count;
        }
    }
    return segments;
}

// By default meeting() also produces speaker-4, which has no name here. The third name contains
// brackets like those around a line's number, so parsing must stop at the first closing one.
const QList<MeetingSpeaker> kSpeakers{{u"speaker-1"_qs, u"Anna"_qs}, {u"speaker-2"_qs, u"Veeti"_qs},
                                      {u"speaker-3"_qs, u"[Chair] Kim"_qs}};

void linesMarksAndHeader(benchmark::State& state)
{
    const QList<MeetingTranscriptSegment> transcript = meeting();
    QList<double> bookmarks;
    // From 17 seconds to 6,977, so every bookmark falls inside the meeting.
    for (int i = 0; i < 30; ++i)
        bookmarks.append(i * 240.0 + 17);
    QStringList attendees;
    for (int i = 0; i < 15; ++i)
        attendees.append(u"Attendee number %1"_qs.arg(i));
    qsizetype count = 0;
    for (auto _ : state) {
        const QList<Line> built = lines(transcript, kSpeakers, u"en_US"_qs, 360);
        const QMap<int, double> marked = markedLines(built, bookmarks);
        const QString text = header(u"Quarterly planning"_qs, attendees);
        count = built.size();
        benchmark::DoNotOptimize(marked);
        benchmark::DoNotOptimize(text);
    }
    state.counters["lines"] = double(count);
}
BENCHMARK(linesMarksAndHeader)->Unit(benchmark::kMillisecond);

// The landed transcript steps that line building starts with, for comparison.
void echoRemovalAndCleanUp(benchmark::State& state)
{
    // Built before the loop, so generating the transcript is not timed.
    const QList<MeetingTranscriptSegment> transcript = meeting();
    for (auto _ : state) {
        qsizetype tokens = 0;
        for (const MeetingTranscriptSegment& segment : MeetingTranscriptText::removingEcho(transcript))
            tokens += MeetingTranscriptText::tokens(MeetingTranscriptText::cleaned(segment.text, u"en_US"_qs)).size();
        benchmark::DoNotOptimize(tokens);
    }
}
BENCHMARK(echoRemovalAndCleanUp)->Unit(benchmark::kMillisecond);

// 500 quotes of 3 to 10 words, each cited at its own line or a neighbour; one in five is
// altered so that it is found only in part or not at all, and half may search the excerpt.
void evidenceChecks(benchmark::State& state)
{
    const QList<Line> built = lines(meeting(), kSpeakers, u"en_US"_qs, 360);
    std::mt19937 random(11);
    // The arguments of one evidence call, prepared ahead so that the loop times only the checks.
    struct Check {
        QList<int> cited;
        QString quote;
        QSet<int> allowed;
        bool anywhere;
    };
    QList<Check> checks;
    LineMap map = lineMap(built);
    // Needs at least 41 lines, or the upper bound turns negative. The 40 lines taken from any
    // start then stay inside the list.
    std::uniform_int_distribution<qsizetype> excerptStart(0, built.size() - 41);
    std::uniform_int_distribution<int> quoteLength(3, 10);
    for (int i = 0; i < 500; ++i) {
        const qsizetype first = excerptStart(random);
        QSet<int> allowed;
        // Holds line numbers, not list positions, to match the numbers cited below.
        for (qsizetype n = first; n < first + 40; ++n)
            allowed.insert(built[n].number);
        const Line& line = built[first + std::uniform_int_distribution<qsizetype>(0, 39)(random)];
        // A line with fewer tokens than the drawn length is quoted whole.
        const qsizetype length = std::min<qsizetype>(quoteLength(random), line.tokens.size());
        QStringList words = line.tokens.mid(0, length);
        // Replaces the middle word: of 7 words the fourth changes, leaving three intact on each
        // side. A quote of one word loses all of its text.
        if (i % 5 == 0 && !words.isEmpty())
            words[words.size() / 2] = u"elsewhere"_qs;
        // The cited number is one below, equal to or one above the line's own as i % 3 is 0, 1 or
        // 2. At the edge of an excerpt it can therefore fall outside the allowed lines. The
        // altered quotes split evenly too: i = 0 may search anywhere, i = 5 may not.
        checks.append({{line.number + (i % 3) - 1}, words.join(u' '), allowed, i % 2 == 0});
    }
    qsizetype found = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports hits among the 500 checks however many passes
        // are run.
        found = 0;
        for (const Check& check : checks)
            found += evidence(check.cited, check.quote, check.allowed, map, check.anywhere).has_value();
    }
    state.counters["found"] = double(found);
}
BENCHMARK(evidenceChecks)->Unit(benchmark::kMillisecond);

// A model that answers every chunk at once with a point, a decision and a promise quoted
// from its first lines, and every later question with nothing, so only our stages count.
class InstantModel final : public MeetingNotesGenerating {
public:
    // The three size answers come from the system model's static estimates, so the pipeline can
    // measure its prompts without that model running.
    int contextSize() const override { return MeetingSystemNotesModel::kDefaultContextSize; }
    int tokenCount(const QString& text) override { return MeetingSystemNotesModel::estimatedTokens(text); }
    int fixedTokens(MeetingNotesCall call, const QString& instructions) override
    {
        return MeetingSystemNotesModel::estimatedFixedTokens(call, instructions);
    }
    MeetingNotesDraft chunkNotes(const QString&, const QString& prompt) override
    {
        MeetingNotesDraft draft;
        draft.topic = u"Release planning"_qs;
        // Takes everything after the first heading. Without one the excerpt is empty, and the
        // split still yields one empty line, which becomes a point with number 0 and no text.
        const QString excerpt = prompt.section(QString::fromUtf16(kExcerptHeading), 1);
        const QStringList lines = excerpt.split(u'\n');
        for (qsizetype index = 0; index < std::min<qsizetype>(lines.size(), 3); ++index) {
            // For "[12] Anna: We should ship", the part before the first bracket closes is "[12",
            // and dropping its first character leaves 12. Text that is no number gives 0.
            const int number = lines[index].section(u']', 0, 0).mid(1).toInt();
            // Cuts only at the first colon and space, so the speaker's name goes while later
            // colons in the sentence stay.
            const QString text = lines[index].section(u": "_qs, 1);
            // The first six words, or the whole text if shorter, copied verbatim so that the quote
            // can be found in the cited line.
            const QString quote = text.section(u' ', 0, 5);
            draft.points.append({text, {number}, quote});
            // The second line also gives a decision and the third a promise, so a chunk of a
            // single line yields just a point.
            if (index == 1)
                draft.decisions.append({u"We agreed to "_qs + quote, {number}, quote});
            if (index == 2)
                draft.actions.append({MeetingActionKind::commitment, u"Send the deck"_qs, {}, {}, number, 0, quote});
        }
        return draft;
    }
    QList<MeetingNotesStatementReview> review(const QString&, const QString&) override { return {}; }
    QList<MeetingNotesRewrite> titles(const QString&, const QString&) override { return {}; }
    QList<MeetingNotesBullet> overview(const QString&, const QString&) override { return {}; }
    QList<int> selection(const QString&, const QString&) override { return {}; }
    QList<MeetingNotesFinalAction> actions(const QString&, const QString&) override { return {}; }
    QList<MeetingNotesRewrite> subjects(const QString&, const QString&) override { return {}; }
    MeetingNotesDraft::Item markedMoment(const QString&, const QString&) override { return {}; }
};

void wholeNotesRun(benchmark::State& state)
{
    MeetingNotesRequest request;
    request.title = u"Quarterly planning"_qs;
    // With two voices, every speaker on the system track has a name in kSpeakers.
    request.transcript = meeting(2);
    request.localeIdentifier = u"en_US"_qs;
    request.speakers = kSpeakers;
    for (int i = 0; i < 30; ++i)
        request.bookmarks.append(i * 240.0 + 17);
    // One pipeline serves all passes; the model keeps no state, so equal prompts get equal answers
    // each time.
    const MeetingNotesPipeline::Pipeline pipeline{std::make_shared<InstantModel>()};
    qsizetype sections = 0;
    for (auto _ : state) {
        const MeetingNotesOutcome outcome = pipeline.summarize(request, {}, {});
        // Copied out because the outcome ends with the pass, while the counter is set after the
        // loop.
        sections = outcome.summary.sections.size();
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["sections"] = double(sections);
}
BENCHMARK(wholeNotesRun)->Unit(benchmark::kMillisecond);

} // namespace
