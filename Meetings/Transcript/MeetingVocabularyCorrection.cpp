/*
 * Finds misheard terms as whole words in transcripts and summaries and replaces them with the
 * right spelling. occurrences() is the base for the rest: learnedCandidates() uses it to propose
 * fixes, validated() to confirm that the heard text is present, and replacing() to locate what to
 * change. applying() then runs the fixes over copies of the segments. The functions share no state
 * and leave their inputs untouched.
 */
#include "Meetings/Transcript/MeetingVocabularyCorrection.h"

#include "Core/Text/WordBreaks.h"

#include <QHashFunctions>
#include <QSet>

namespace korvel::MeetingVocabularyCorrection {

size_t qHash(const Fix& fix, size_t seed) { return qHashMulti(seed, fix.segmentID, fix.heard, fix.term); }

QList<TextRange> occurrences(const QString& term, const QString& text)
{
    QList<TextRange> result;
    if (term.isEmpty())
        return result;
    qsizetype from = text.indexOf(term, 0, Qt::CaseInsensitive);
    if (from < 0)
        return result; // most texts hold no match; spare them the word segmentation
    QSet<qsizetype> wordStarts;
    QSet<qsizetype> wordEnds;
    forEachWord(text, [&](qsizetype start, qsizetype end) {
        wordStarts.insert(start);
        wordEnds.insert(end);
    });
    for (; from >= 0; from = text.indexOf(term, from, Qt::CaseInsensitive)) {
        const qsizetype end = from + term.size();
        // Starts and ends are checked separately, so a term may span several words. In "then the",
        // searching "the" rejects 0–3, as no word ends at 3, and accepts 5–8.
        if (wordStarts.contains(from) && wordEnds.contains(end))
            result.append({from, end});
        // Moving past the match, accepted or not, prevents overlaps and, as the term is not empty,
        // guarantees progress.
        from = end;
    }
    return result;
}

QStringList words(const QString& text)
{
    QStringList result;
    forEachWord(text, [&](qsizetype start, qsizetype end) { result.append(text.mid(start, end - start)); });
    return result;
}

QList<Fix> learnedCandidates(const QList<MeetingTranscriptSegment>& segments, const MeetingVocabulary& vocabulary)
{
    QList<Fix> fixes;
    for (const MeetingTranscriptSegment& segment : segments) {
        for (const MeetingVocabulary::Correction& correction : vocabulary.corrections) {
            // One fix covers the segment however often the text occurs, since replacing() changes
            // each occurrence.
            if (!occurrences(correction.heard, segment.text).isEmpty())
                fixes.append({segment.id, correction.heard, correction.term});
        }
    }
    return fixes;
}

namespace {

// The term as the meeting spells it: a known term equal to it, else the matching part of
// the title; empty when the meeting does not know it.
QString knownSpelling(const QString& term, const QStringList& terms, const QString& title)
{
    for (const QString& known : terms) {
        if (known.compare(term, Qt::CaseInsensitive) == 0)
            return known;
    }
    // The title is searched as plain text and its own casing is returned: "launch" with the title
    // "Spring Launch" gives "Launch".
    const qsizetype inTitle = title.indexOf(term, 0, Qt::CaseInsensitive);
    return inTitle >= 0 ? title.mid(inTitle, term.size()) : QString();
}

} // namespace

QList<Fix> validated(const QList<Fix>& fixes, const QHash<QString, QString>& texts, const QStringList& terms,
                     const QString& title)
{
    QList<Fix> accepted;
    QHash<QString, QStringList> acceptedHeard; // by segment id, so long candidate lists stay linear
    for (const Fix& fix : fixes) {
        const QString heard = fix.heard.trimmed();
        const QString term = fix.term.trimmed();
        const auto text = texts.constFind(fix.segmentID);
        // The containment test respects case on purpose of letting case-only fixes through:
        // "launch" to "Launch" passes, while "Launch day" to "Launch" is refused because the term
        // is already there.
        if (text == texts.constEnd() || heard.isEmpty() || term.isEmpty() || heard.contains(term))
            continue;
        if (occurrences(heard, *text).isEmpty())
            continue;
        const QString spelling = knownSpelling(term, terms, title);
        if (spelling.isEmpty())
            continue;
        // Recorded only after the other checks pass, so a rejected fix does not block a later
        // valid one. The first accepted fix for a heard text wins, even if a later one names
        // another term.
        QStringList& heardInSegment = acceptedHeard[fix.segmentID];
        if (heardInSegment.contains(heard, Qt::CaseInsensitive))
            continue;
        heardInSegment.append(heard);
        accepted.append({fix.segmentID, heard, spelling});
    }
    return accepted;
}

QString replacing(const QString& heard, const QString& term, const QString& text)
{
    const QList<TextRange> found = occurrences(heard, text);
    if (found.isEmpty())
        return text;
    QString result = text;
    // Working from the back keeps the remaining offsets valid when the lengths differ. Replacing
    // "cat" with "horse" in "cat and cat" changes 8–11 first, which leaves 0–3 where it was.
    for (auto range = found.crbegin(); range != found.crend(); ++range)
        result.replace(range->start, range->end - range->start, term);
    return result;
}

MeetingSummary replacing(const QString& heard, const QString& term, const MeetingSummary& summary)
{
    const auto fixInsights = [&](QList<MeetingInsight>& insights) {
        for (MeetingInsight& insight : insights)
            insight.text = replacing(heard, term, insight.text);
    };
    MeetingSummary result = summary;
    fixInsights(result.overview);
    fixInsights(result.decisions);
    for (MeetingActionItem& item : result.actionItems) {
        item.text = replacing(heard, term, item.text);
        // A missing owner stays missing instead of becoming an empty string.
        if (item.owner)
            item.owner = replacing(heard, term, *item.owner);
    }
    for (MeetingNoteSection& section : result.sections) {
        section.title = replacing(heard, term, section.title);
        fixInsights(section.points);
    }
    return result;
}

QList<MeetingTranscriptSegment> applying(const QList<Fix>& fixes, const QList<MeetingTranscriptSegment>& segments)
{
    // The pointers refer to elements of `fixes`, which outlives this map.
    QHash<QString, QList<const Fix*>> fixesBySegment; // each list in the order of `fixes`
    for (const Fix& fix : fixes)
        fixesBySegment[fix.segmentID].append(&fix);
    QList<MeetingTranscriptSegment> result = segments;
    for (MeetingTranscriptSegment& segment : result) {
        const auto found = fixesBySegment.constFind(segment.id);
        if (found == fixesBySegment.constEnd())
            continue;
        // Each fix sees the result of the one before, so order matters: "data bass" to "database",
        // then "database sink" to "database sync", turns "data bass sink" into "database sync".
        for (const Fix* fix : *found)
            segment.text = replacing(fix->heard, fix->term, segment.text);
    }
    return result;
}

} // namespace korvel::MeetingVocabularyCorrection
