/*
 * Runs one meeting through the note stages in a fixed order, each building on the results of those
 * before it. The transcript becomes numbered lines, the lines become chunk notes, and from these
 * come sections, decisions, overview and action items; marked moments go last because they look
 * for what the rest left out. The line map, header and language name are built once and shared by
 * the stages, and a single Progress object takes all reports. The helpers above summarize narrow
 * the decisions by wording and measure the meeting's length.
 */
#include "Meetings/Notes/MeetingNotesPipeline.h"

#include "Core/KorvelError.h"
#include "Core/Text/UnicodeRegex.h"
#include "Meetings/Model/MeetingAnalysisError.h"
#include "Meetings/Notes/MeetingCommitmentLanguage.h"
#include "Meetings/Notes/MeetingNotesChunks.h"
#include "Meetings/Notes/MeetingNotesDecisions.h"
#include "Meetings/Notes/MeetingNotesHeader.h"
#include "Meetings/Notes/MeetingNotesLines.h"
#include "Meetings/Notes/MeetingNotesMarkedLines.h"
#include "Meetings/Notes/MeetingNotesMarkedMoments.h"
#include "Meetings/Notes/MeetingNotesMerging.h"
#include "Meetings/Notes/MeetingNotesProgress.h"
#include "Meetings/Notes/MeetingNotesReduction.h"
#include "Meetings/Notes/MeetingNotesStatements.h"
#include "Meetings/Notes/MeetingNotesSubjects.h"
#include "Meetings/Notes/MeetingNotesTextTools.h"
#include "Meetings/Notes/MeetingNotesTopics.h"
#include "Meetings/Notes/MeetingSystemNotesModel.h"
#include "Meetings/Transcript/TranscriptTokenizer.h"

#include <QCoreApplication>
#include <QHash>

#include <cmath>
#include <limits>

namespace korvel::MeetingNotesPipeline {

namespace {

// Wording that leaves a question open rather than deciding it, matched against folded
// word tokens joined by single spaces.
const QString leavesOpenPattern = QStringLiteral(
    "(?<![\\p{L}])(?:no (?:formal |final |clear )?decision|not (?:yet )?(?:decided|agreed)|undecided|left open|"
    "leave [\\p{L}\\p{N} ]{0,40}open|(?:remains?|stays?|still|kept) open|open (?:question|for)|to be decided|tbd|"
    "park(?:ed|s|ing)?|on hold|revisit\\p{L}*|on (?:the|our) roadmap|remains? on roadmap|suggest\\p{L}*|"
    "consider\\p{L}*|possibly|maybe|explore\\p{L}*|ingen beslutning|ikke (?:besluttet|afgjort|aftalt)|uafklaret|"
    "keine entscheidung|nicht entschieden|noch offen|pas de decision|pas encore decide|sin decidir|no se decidio|"
    "geen besluit|nog open|inget beslut|inte beslutat|ingen avgjorelse|ikke bestemt)(?![\\p{L}])");

constexpr int kDecisionWordingMinimum = 7;  // decisions before the wording filter applies
constexpr int kDecisionWordingKept = 3;     // matches needed to replace the list
constexpr int kDecisionSelectionMinimum = 7; // decisions before the model chooses
constexpr int kDecisionSelectionLimit = 6;
constexpr int kStatementLimit = 30;

// The decisions whose text and cited segments read as a decision, when at least three do;
// the decisions unchanged otherwise.
QList<MeetingInsight> withDecisionWording(const QList<MeetingInsight>& decisions,
                                          const QList<MeetingTranscriptSegment>& transcript,
                                          const MeetingCommitmentLanguage& language)
{
    // When an id occurs twice the first segment's text is kept. A cited id that is not in the
    // transcript adds no evidence, and the decision is then judged on the rest.
    QHash<QString, QString> segmentTexts;
    for (const MeetingTranscriptSegment& segment : transcript) {
        if (!segmentTexts.contains(segment.id))
            segmentTexts.insert(segment.id, segment.text);
    }
    QList<MeetingInsight> worded;
    for (const MeetingInsight& decision : decisions) {
        QStringList evidence{decision.text};
        for (const QString& id : decision.segmentIDs) {
            const auto text = segmentTexts.constFind(id);
            if (text != segmentTexts.cend())
                evidence.append(*text);
        }
        if (language.decision().matches(evidence.join(u' ')))
            worded.append(decision);
    }
    // Too few matches say more about the wording list than about the decisions: of 9 decisions
    // with 2 matches all 9 stay, while with 3 matches only those 3 do.
    return worded.size() >= kDecisionWordingKept ? worded : decisions;
}

// Seconds from the earliest finite start to the latest finite end; a side without a
// finite value counts as 0.
double span(const QList<MeetingTranscriptSegment>& transcript)
{
    // The infinities are starting values that any finite time replaces. Segments of 12–40 s and
    // 35–95 s give 95 - 12 = 83 s; an empty transcript leaves both infinite and gives 0.
    double earliest = std::numeric_limits<double>::infinity();
    double latest = -std::numeric_limits<double>::infinity();
    for (const MeetingTranscriptSegment& segment : transcript) {
        if (std::isfinite(segment.start))
            earliest = std::min(earliest, segment.start);
        if (std::isfinite(segment.end))
            latest = std::max(latest, segment.end);
    }
    return (std::isfinite(latest) ? latest : 0) - (std::isfinite(earliest) ? earliest : 0);
}

} // namespace

QString skippedChunksWarning()
{
    // Qt looks translations up by this context and source text, so a change to either one also has
    // to be made in the translations.
    return QCoreApplication::translate("MeetingNotesPipeline",
                                       "Part of this meeting could not be summarized. The full transcript is available.");
}

// One match anywhere in the text is enough. The pattern's letter checks at both ends keep matches
// to whole words, so "parked" counts but "spark" and "parkway" do not.
bool leavesQuestionOpen(const QString& text)
{
    // Case-sensitive and without a locale: the tokens are folded already.
    static const QRegularExpression expression = [] {
        // Built on the first call and reused by the later ones; the initialization of a local
        // static is thread-safe.
        QRegularExpression compiled = unicodeRegex(leavesOpenPattern);
        compiled.optimize();
        return compiled;
    }();
    return containsMatch(MeetingTranscriptText::tokens(text).join(u' '), expression);
}

Pipeline Pipeline::onLocalModel(std::shared_ptr<LanguageModelClient> client, CancellationToken token)
{
    // The chunk and line bounds keep their defaults; only the model is set.
    Pipeline pipeline;
    pipeline.model = MeetingSystemNotesModel::forRun(std::move(client), std::move(token));
    return pipeline;
}

MeetingNotesOutcome Pipeline::summarize(const MeetingNotesRequest& request, const ProgressCallback& progressCallback,
                                        const CancellationToken& token) const
{
    // `model` must be set before the call, since it is dereferenced here even when the transcript
    // turns out to have no lines.
    MeetingNotesGenerating& generator = *model;

    // 1. Setup.
    const MeetingNoteTemplate noteTemplate = request.noteTemplate == MeetingNoteTemplate::automatic
        ? detectNoteTemplate(request.title)
        : request.noteTemplate;
    const MeetingCommitmentLanguage commitments(request.localeIdentifier);

    // 2. Lines.
    QList<Line> allLines = lines(request.transcript, request.speakers, request.localeIdentifier, maximumLineTokens);
    // The template is resolved before this return, so an empty outcome still carries it.
    if (allLines.isEmpty()) {
        MeetingNotesOutcome empty;
        empty.summary.noteTemplate = noteTemplate;
        return empty;
    }
    const QMap<int, double> marks = markedLines(allLines, request.bookmarks);
    // The marks have to be on the lines before the map and the chunk prompts are made from them.
    for (Line& line : allLines)
        line.isMarked = marks.contains(line.number);

    // 3. Shared inputs.
    const LineMap map = lineMap(allLines);
    const QString meetingHeader = header(request.title, request.attendees);
    const QString language = MeetingCommitmentLanguage::name(request.localeIdentifier);
    // The chunk stage reports through the same object as the fixed fractions below, so a later,
    // smaller value cannot move the caller's progress back.
    Progress progress(progressCallback);

    // 4. Chunk notes.
    const ChunkAnswers answers =
        answeredChunks(generator, allLines, meetingHeader, chunkInstructions(noteTemplate, !marks.isEmpty(), language),
                       maximumChunkTokens, progress, token);
    // Only a run in which no chunk was answered fails. When some were skipped, the run goes on and
    // the outcome ends with a warning.
    if (answers.answered.isEmpty())
        throw Failure<MeetingAnalysisError>(MeetingAnalysisError::invalidSummary);
    const ChunkResults chunks = chunkResults(answers, map, request.title, commitments);

    // 5.
    token.throwIfCancelled();
    progress.report(0.82);
    const QSet<QString> titleTokens = contentTokens(request.title);

    // 6. Review.
    QStringList context{request.title};
    for (const MeetingInsight& decision : chunks.decisions)
        context.append(decision.text);
    for (const Candidate& candidate : chunks.candidates)
        context.append(candidate.task);
    const QList<ChunkNotes> points = withoutSmallTalk(chunks.notes, context, request.localeIdentifier);
    const QList<Statement> statements =
        uncoveredStatements(allLines, chunks.candidates, commitments, kStatementLimit);
    // Reviewed candidates go after those from the chunks. mergedCandidates works in list order, so
    // a review find is folded into an earlier chunk candidate and not the other way round.
    QList<Candidate> candidates = chunks.candidates;
    candidates += reviewed(statements, map, chunks.lineTopics, meetingHeader, language, commitments, generator, token);
    token.throwIfCancelled();

    // 7. Sections.
    const QList<MeetingNoteSection> titledSections =
        titled(sections(topicGroups(points, titleTokens), titleTokens, request.localeIdentifier), request.title,
               noteTemplate, language, generator, token);
    progress.report(0.85);

    // 8. Decisions.
    QList<MeetingInsight> decided = deduplicated(decisions(chunks.decisions, candidates));
    if (decided.size() >= kDecisionWordingMinimum)
        decided = withDecisionWording(decided, request.transcript, commitments);
    if (decided.size() >= kDecisionSelectionMinimum)
        decided = selected(decided, kDecisionSelectionLimit, generator, token);
    // Comes last, so open questions still count towards the minimums above, and the final list can
    // be shorter than the selection.
    decided.removeIf([](const MeetingInsight& decision) { return leavesQuestionOpen(decision.text); });

    // 9. Overview.
    const QList<MeetingInsight> overviewPoints =
        overview(titledSections, decided, request.title, language, generator, token);
    progress.report(0.88);

    // 10. Action reduction.
    const int limit = actionLimit(span(request.transcript) / 60);
    const QList<MeetingActionItem> reduced = reducedActions(mergedCandidates(candidates), map, request.title, language,
                                                            commitments, limit, generator, token);
    progress.report(0.92);

    // 11. Action subjects.
    const QList<MeetingActionItem> actionItems = filteredActions(
        withoutMissingSubjects(withSubjects(reduced, map, language, request.localeIdentifier, generator, token),
                               request.localeIdentifier),
        limit);
    progress.report(0.95);

    // 12. Marked moments.
    MeetingNotesOutcome outcome;
    // The summary is filled in before markedMoments runs, because it checks the marked lines
    // against every citation in it. Its own section is appended afterwards and so stands last.
    outcome.summary.overview = overviewPoints;
    outcome.summary.decisions = decided;
    outcome.summary.actionItems = actionItems;
    outcome.summary.sections = titledSections;
    outcome.summary.noteTemplate = noteTemplate;
    if (auto moments = markedMoments(marks, outcome.summary, map, meetingHeader, language, request.localeIdentifier,
                                     generator, token))
        outcome.summary.sections.append(*moments);

    // 13. Finish.
    progress.report(1.0);
    if (chunks.skipped > 0)
        outcome.warnings.append(skippedChunksWarning());
    return outcome;
}

} // namespace korvel::MeetingNotesPipeline
