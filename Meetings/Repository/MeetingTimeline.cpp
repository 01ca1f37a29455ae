/*
 * Places the parts of a meeting record on one time axis. meetingTimeline settles the duration
 * first, because the last chapter ends there, and then has one helper build each list. Decisions,
 * action items and summary sections get their time from meetingSourceTime, through the transcript
 * segments they cite; those whose segments are not found are left out. The record is only read,
 * and nothing is kept between calls.
 */
#include "Meetings/Repository/MeetingTimeline.h"

#include "Core/Uuid.h"
#include "Meetings/Model/MeetingSpeakerNames.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace korvel {

namespace {

// Same speaker runs closer than this merge into one span.
constexpr double kSpanMergeGap = 2.0;
// A point of the marked-moments section lies at most this far from a bookmark.
constexpr double kMarkedMomentDistance = 30.0;

// Speakers by talk time, most first; equal times by id in Unicode scalar order.
QList<std::pair<QString, double>> byTalkTime(const MeetingSpeakerNames::TalkTime& talkTime)
{
    QList<std::pair<QString, double>> speakers;
    for (auto entry = talkTime.cbegin(); entry != talkTime.cend(); ++entry)
        speakers.append({entry.key(), entry.value()});
    // std::sort is not stable, so equal times need the id as a second key. Comparing the QStrings
    // directly would go by UTF-16 units and put U+1F600 (first unit 0xD83D) before U+FF21; whole
    // code points give the reverse.
    std::sort(speakers.begin(), speakers.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second)
            return a.second > b.second;
        const QList<uint> left = a.first.toUcs4();
        const QList<uint> right = b.first.toUcs4();
        return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
    });
    return speakers;
}

// Compares each segment, by start, with the last span only, so another speaker in between ends a
// run. For one speaker at 0 to 5, 6.5 to 9 and 11 to 12, the first two merge into 0 to 9, while
// the third opens a new span because its gap of 2 is not below the limit. Neighbouring segments
// without a speaker merge too.
QList<MeetingTimeline::Span> spansOf(const QList<MeetingTranscriptSegment>& transcript)
{
    QList<const MeetingTranscriptSegment*> ordered;
    for (const auto& segment : transcript)
        ordered.append(&segment);
    std::stable_sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->start < b->start; });
    QList<MeetingTimeline::Span> spans;
    for (const MeetingTranscriptSegment* segment : std::as_const(ordered)) {
        if (!(segment->start < segment->end))
            continue;
        if (!spans.isEmpty() && spans.last().speakerID == segment->speakerID
            && segment->start - spans.last().end < kSpanMergeGap) {
            // A segment can lie inside the span: after 0 to 10, one at 3 to 4 must not pull the
            // end back to 4.
            spans.last().end = std::max(spans.last().end, segment->end);
            continue;
        }
        spans.append({segment->speakerID, segment->start, segment->end});
    }
    return spans;
}

QList<MeetingTimeline::Mark> marksOf(const MeetingRecord& record)
{
    QList<MeetingTimeline::Mark> marks;
    if (record.summary) {
        for (const MeetingInsight& decision : record.summary->decisions) {
            if (const auto time = meetingSourceTime(record, decision.segmentIDs))
                marks.append({decision.id, MeetingTimeline::MarkKind::decision, *time, decision.text});
        }
        for (const MeetingActionItem& item : record.visibleActionItems()) {
            if (const auto time = meetingSourceTime(record, item.segmentIDs))
                marks.append({item.id, MeetingTimeline::MarkKind::action, *time, item.text});
        }
    }
    for (const MeetingBookmark& bookmark : record.bookmarks)
        marks.append({uuidString(bookmark.id), MeetingTimeline::MarkKind::bookmark, bookmark.time, QString()});
    // Stable, so marks at the same time stay in the order added: decisions, actions, bookmarks.
    std::stable_sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    return marks;
}

QStringList pointSegmentIDs(const MeetingNoteSection& section)
{
    QStringList ids;
    for (const MeetingInsight& point : section.points)
        ids += point.segmentIDs;
    return ids;
}

// Orders the sections by the earliest segment their points cite and lets each run to the start of
// the next. Sections at 12 and 90 in a meeting of 200 s give chapters 0 to 90 and 90 to 200, the
// first being stretched back to 0. Numbers follow this order, not the summary's.
QList<MeetingTimeline::Chapter> chaptersOf(const MeetingRecord& record, double duration)
{
    if (!record.summary)
        return {};
    QList<std::pair<const MeetingNoteSection*, double>> placed;
    for (const MeetingNoteSection& section : record.summary->sections) {
        if (isMarkedMomentsSection(record, section))
            continue;
        if (const auto time = meetingSourceTime(record, pointSegmentIDs(section)))
            placed.append({&section, *time});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    QList<MeetingTimeline::Chapter> chapters;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        const double start = i == 0 ? 0 : placed[i].second;
        const double boundary = i + 1 < placed.size() ? placed[i + 1].second : duration;
        QList<MeetingTranscriptSegment> inside;
        // A segment that crosses a boundary goes whole, not clipped, into both chapters.
        for (const MeetingTranscriptSegment& segment : record.transcript) {
            if (segment.start < boundary && segment.end > start)
                inside.append(segment);
        }
        QStringList speakers;
        for (const auto& [speakerID, seconds] : byTalkTime(MeetingSpeakerNames::talkTime(inside)))
            speakers.append(speakerID);
        // A cited segment that ends before it starts can put the start past the duration; the
        // maximum then gives an empty chapter instead of a negative one.
        chapters.append({placed[i].first->id, int(i + 1), placed[i].first->title, start, std::max(start, boundary),
                         speakers});
    }
    return chapters;
}

QList<MeetingTimeline::Share> sharesOf(const QList<MeetingTranscriptSegment>& transcript)
{
    const auto speakers = byTalkTime(MeetingSpeakerNames::talkTime(transcript));
    double total = 0;
    for (const auto& speaker : speakers)
        total += speaker.second;
    QList<MeetingTimeline::Share> shares;
    // Talk times of 30 and 10 s give 0.75 and 0.25; a total of 0 gives 0 and avoids the division.
    for (const auto& [speakerID, seconds] : speakers)
        shares.append({speakerID, seconds, total > 0 ? seconds / total : 0});
    return shares;
}

} // namespace

std::optional<double> meetingSourceTime(const MeetingRecord& record, const QStringList& segmentIDs)
{
    if (segmentIDs.isEmpty())
        return std::nullopt;
    const QSet<QString> wanted(segmentIDs.cbegin(), segmentIDs.cend());
    std::optional<double> earliest;
    for (const MeetingTranscriptSegment& segment : record.transcript) {
        if (wanted.contains(segment.id) && (!earliest || segment.start < *earliest))
            earliest = segment.start;
    }
    return earliest;
}

bool isMarkedMomentsSection(const MeetingRecord& record, const MeetingNoteSection& section)
{
    // A section without points is ruled out here, since all_of is true for an empty list.
    if (record.bookmarks.isEmpty() || !record.summary || record.summary->sections.isEmpty()
        || section.id != record.summary->sections.last().id || section.points.isEmpty())
        return false;
    return std::all_of(section.points.cbegin(), section.points.cend(), [&](const MeetingInsight& point) {
        const auto time = meetingSourceTime(record, point.segmentIDs);
        return time && std::any_of(record.bookmarks.cbegin(), record.bookmarks.cend(), [&](const MeetingBookmark& b) {
                   return std::abs(b.time - *time) <= kMarkedMomentDistance;
               });
    });
}

std::optional<MeetingTimeline::Chapter> MeetingTimeline::chapter(double time) const
{
    if (chapters.isEmpty())
        return std::nullopt;
    // Needs the chapters sorted by start, as chaptersOf leaves them. Going backwards, the later of
    // two chapters with the same start wins.
    for (auto chapter = chapters.crbegin(); chapter != chapters.crend(); ++chapter) {
        if (chapter->start <= time)
            return *chapter;
    }
    return chapters.first();
}

MeetingTimeline meetingTimeline(const MeetingRecord& record)
{
    MeetingTimeline timeline;
    std::optional<double> latestEnd;
    for (const MeetingTranscriptSegment& segment : record.transcript)
        latestEnd = std::max(latestEnd.value_or(segment.end), segment.end);
    timeline.duration = std::max(record.duration, latestEnd.value_or(0));
    timeline.spans = spansOf(record.transcript);
    timeline.marks = marksOf(record);
    timeline.chapters = chaptersOf(record, timeline.duration);
    timeline.shares = sharesOf(record.transcript);
    return timeline;
}

} // namespace korvel
