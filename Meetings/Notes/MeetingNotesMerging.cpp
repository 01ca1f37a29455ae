/*
 * Decides by fixed rules, without the model, when two action candidates are one task, and folds
 * them together. mergedCandidates compares each newcomer with the entries gathered so far through
 * describeSameTask and lets merged combine it with the first match. Because a merged entry
 * replaces the old one, later candidates are compared with the combined result, so the input order
 * matters. actionLimit separately derives from the meeting's length how many items to keep.
 */
#include "Meetings/Notes/MeetingNotesMerging.h"

#include "Meetings/Notes/MeetingNotesActionDetails.h"
#include "Meetings/Notes/MeetingNotesResemblance.h"
#include "Meetings/Notes/MeetingNotesTextTools.h"
#include "Meetings/Transcript/TranscriptTokenizer.h"

#include <algorithm>
#include <cmath>

namespace korvel::MeetingNotesPipeline {
namespace {

constexpr int kFewestActions = 8;
constexpr int kMostActions = 16;
constexpr double kMinutesPerAction = 4;

constexpr double kSameWording = 0.75;
constexpr double kCloseWordingNearby = 0.4;
constexpr double kCloseWordingSameOwner = 0.34;
constexpr double kSameTaskWords = 0.5;
constexpr double kResemblingSameOwner = 0.4;
constexpr double kResemblingOtherOwner = 0.5;

bool intersect(const QSet<QString>& a, const QSet<QString>& b) { return a.intersects(b); }

bool equalIgnoringCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The task's content words without those of its owner and due text.
QSet<QString> taskWords(const Candidate& candidate)
{
    return contentTokens(candidate.task)
        - contentTokens(candidate.owner.value_or(QString()) + u' ' + candidate.dueText.value_or(QString()));
}

// A missing name or speaker id is no conflict; only two known values that differ are.
bool ownerConflict(const Candidate& a, const Candidate& b)
{
    return (a.ownerSpeakerID && b.ownerSpeakerID && *a.ownerSpeakerID != *b.ownerSpeakerID)
        || (a.owner && b.owner && !equalIgnoringCase(*a.owner, *b.owner));
}

} // namespace

// 20 minutes give 5, raised to 8; 45 minutes give 11.25, rounded up to 12; 90 minutes give 23,
// lowered to 16. The finite check comes first because NaN passes through the clamp and has no int
// value.
int actionLimit(double minutes)
{
    if (!std::isfinite(minutes))
        return kFewestActions;
    const double limit = std::ceil(minutes / kMinutesPerAction);
    return int(std::clamp(limit, double(kFewestActions), double(kMostActions)));
}

// Details can outweigh length: a 6-token task with owner and due text weighs 11 and beats a bare
// task of 10 tokens.
int weight(const Candidate& candidate)
{
    return int(MeetingTranscriptText::tokens(candidate.task).size()) + (candidate.dueText ? 3 : 0)
        + (candidate.owner ? 2 : 0) + (candidate.ownerSpeakerID ? 2 : 0);
}

double similarity(const QString& a, const QString& b)
{
    const QSet<QString> first = contentTokens(a);
    const QSet<QString> second = contentTokens(b);
    if (first.isEmpty() && second.isEmpty())
        return 1.0;
    return wordOverlap(first, second);
}

double taskSimilarity(const Candidate& a, const Candidate& b)
{
    const QSet<QString> first = taskWords(a);
    const QSet<QString> second = taskWords(b);
    // Unlike similarity, two empty sets give 0 here: tasks that say nothing beyond their owner and
    // due text are no evidence of being the same.
    if (first.isEmpty() || second.isEmpty())
        return 0.0;
    return wordOverlap(first, second);
}

// The rules run from the strongest evidence to the weakest, and the first that holds decides. The
// two wording rules at the top apply even when the owners differ; every later rule needs owners
// that do not conflict. Two tasks of 4 content words sharing 3 have a similarity of 3/5 = 0.6: too
// little on wording alone, but enough with a common line, a common segment or the same owner.
bool describeSameTask(const Candidate& existing, const Candidate& incoming)
{
    const Candidate& e = existing;
    const Candidate& n = incoming;
    const double s = similarity(e.task, n.task);
    const bool sharedWords = intersect(contentTokens(e.task), contentTokens(n.task));
    const bool dueOverlap = e.dueText && n.dueText && intersect(contentTokens(*e.dueText), contentTokens(*n.dueText));
    const bool conflict = ownerConflict(e, n);
    const bool sameOwner = !conflict
        && ((e.ownerSpeakerID && n.ownerSpeakerID && *e.ownerSpeakerID == *n.ownerSpeakerID)
            || (e.owner && equalIgnoringCase(*e.owner, n.owner.value_or(QString()))));
    const bool sharedSegment = shareSegment(e.segmentIDs, n.segmentIDs);
    const bool sameLine = e.line == n.line;
    // The token ranges are half-open, so they overlap only when each starts before the other ends:
    // 3–8 and 7–12 do, 3–8 and 8–12 do not.
    const bool sameQuote = e.quoteLine == n.quoteLine && !e.quoteTokens.isEmpty() && !n.quoteTokens.isEmpty()
        && e.quoteTokens.lower < n.quoteTokens.upper && n.quoteTokens.lower < e.quoteTokens.upper;

    if (s >= kSameWording)
        return true;
    if (s >= kCloseWordingNearby && (sameLine || sharedSegment))
        return true;
    if (sameQuote && !conflict)
        return true;
    if (sharedWords && dueOverlap && !conflict)
        return true;
    if (s >= kCloseWordingSameOwner && sameOwner)
        return true;
    if (sharedSegment && dueOverlap && sameOwner)
        return true;
    if (conflict)
        return false;
    if (sharedSegment && taskSimilarity(e, n) >= kSameTaskWords)
        return true;
    return resemblance(e.task, n.task) >= (sameOwner ? kResemblingSameOwner : kResemblingOtherOwner);
}

Candidate merged(const Candidate& existing, const Candidate& incoming)
{
    const bool existingIsBase = existing.fromReview == incoming.fromReview ? weight(existing) >= weight(incoming)
                                                                           : !existing.fromReview;
    const Candidate& base = existingIsBase ? existing : incoming;
    const Candidate& other = existingIsBase ? incoming : existing;
    Candidate result = base;
    takeMissingDetails(result, other);
    for (int line : other.lines) {
        if (!result.lines.contains(line))
            result.lines.append(line);
    }
    // std::unique removes only adjacent duplicates, so the lines have to be sorted first.
    std::sort(result.lines.begin(), result.lines.end());
    result.lines.erase(std::unique(result.lines.begin(), result.lines.end()), result.lines.end());
    // One source from outside the review is enough to clear the mark, and the merged entry then
    // takes precedence over review candidates as the base.
    result.fromReview = existing.fromReview && incoming.fromReview;
    return result;
}

QList<Candidate> mergedCandidates(const QList<Candidate>& candidates)
{
    QList<Candidate> result;
    for (const Candidate& candidate : candidates) {
        // Only the first match takes the candidate. Two earlier entries that both resemble it stay
        // separate, even if it would link them.
        const auto match = std::find_if(result.begin(), result.end(),
                                        [&](const Candidate& entry) { return describeSameTask(entry, candidate); });
        if (match == result.end())
            result.append(candidate);
        else
            *match = merged(*match, candidate);
    }
    return result;
}

} // namespace korvel::MeetingNotesPipeline
