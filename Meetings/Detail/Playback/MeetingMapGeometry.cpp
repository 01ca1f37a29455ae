/*
 * Converts between seconds and points for the meeting map and words its marks and hover text. The
 * conversions share `meetingMapLength` as their divisor, so segments, marks, pointer and playhead
 * agree on one scale. `MeetingMapPress` is the one part with state: it follows a single press
 * through its moves to its release and returns the seeks to carry out.
 */
#include "Meetings/Detail/Playback/MeetingMapGeometry.h"

#include "Core/Text/DrawnText.h"
#include "Meetings/Model/MeetingTexts.h"

#include <QCoreApplication>

#include <algorithm>

namespace korvel {

// Keeps the conversions from dividing by zero for a meeting of length 0.
double meetingMapLength(double duration) { return std::max(duration, 0.01); }

QList<MeetingMapSegment> meetingMapSegments(const MeetingTimeline& timeline, double width)
{
    const double length = meetingMapLength(timeline.duration);
    QList<std::pair<double, double>> ranges;
    for (const MeetingTimeline::Chapter& chapter : timeline.chapters)
        ranges.append({chapter.start, chapter.end});
    if (ranges.isEmpty())
        ranges.append({0, timeline.duration});

    QList<MeetingMapSegment> segments;
    for (const auto& [s, e] : ranges) {
        MeetingMapSegment segment;
        // The inset applies only at inner borders. With a width of 300 and a duration of 600,
        // chapters 0–200 and 200–600 give 0 to 98.5 and 101.5 to 300: a gap of 3 points, with the
        // outer ends flush.
        segment.x0 = width * s / length + (s > 0 ? kMeetingMapGapInset : 0);
        segment.x1 = width * e / length - (e < timeline.duration ? kMeetingMapGapInset : 0);
        // An inner chapter of 1 s in that same bar is 0.5 points wide before its insets, so its
        // ends cross and it is dropped. The negated test also drops NaN.
        if (!(segment.x0 < segment.x1))
            continue;
        for (const MeetingTimeline::Span& span : timeline.spans) {
            // A span that crosses a chapter border goes whole into both segments; one that merely
            // touches the border does not count as overlapping.
            if (!(span.start < e && span.end > s))
                continue;
            const double x0 = width * span.start / length;
            const double x1 = std::max(width * span.end / length, x0 + 1);
            segment.stripes.append({x0, x1, span.speakerID});
        }
        segments.append(segment);
    }
    return segments;
}

QList<std::optional<QString>> meetingMapSpeakers(const MeetingTimeline& timeline)
{
    QList<std::optional<QString>> speakers;
    for (const MeetingTimeline::Span& span : timeline.spans) {
        // Two spans without a speaker compare equal here, so they add a single empty entry.
        if (!speakers.contains(span.speakerID))
            speakers.append(span.speakerID);
    }
    return speakers;
}

double meetingMapMarkX(double time, double duration, double width)
{
    // The right-hand limit is applied last and wins in a row narrower than 12 points: at a width
    // of 8 the mark stands at 2. `std::clamp` requires ordered limits and can't replace this.
    return std::min(width - kMeetingMapMarkInset,
                    std::max(width * time / meetingMapLength(duration), kMeetingMapMarkInset));
}

QString meetingMapMarkTitle(const MeetingTimeline::Mark& mark)
{
    const QString time = meetingDurationText(mark.time);
    // `arg` with two values fills both places in one pass, so a "%1" inside the mark's own text is
    // left alone.
    switch (mark.kind) {
    case MeetingTimeline::MarkKind::decision:
        //: Meeting map mark; first %1 is a time such as 3:12, second the decision
        return QCoreApplication::translate("MeetingMap", "Decision at %1: %2").arg(time, drawnText(mark.text));
    case MeetingTimeline::MarkKind::action:
        //: Meeting map mark; first %1 is a time such as 3:12, second the task
        return QCoreApplication::translate("MeetingMap", "Action item at %1: %2").arg(time, drawnText(mark.text));
    case MeetingTimeline::MarkKind::bookmark:
        //: Meeting map mark; %1 is a time such as 3:12
        return QCoreApplication::translate("MeetingMap", "Marked moment at %1").arg(time);
    }
    return {};
}

QString meetingMapMarkSymbol(MeetingTimeline::MarkKind kind)
{
    switch (kind) {
    case MeetingTimeline::MarkKind::decision:
        return QStringLiteral("diamond.fill");
    case MeetingTimeline::MarkKind::action:
        return QStringLiteral("checkmark.circle.fill");
    case MeetingTimeline::MarkKind::bookmark:
        return QStringLiteral("bookmark.fill");
    }
    return {};
}

double meetingMapHoverTime(double x, double width, double duration)
{
    const double length = meetingMapLength(duration);
    // A width below 1 counts as 1, which covers an item that has no size yet.
    return std::min(std::max(x / std::max(width, 1.0) * length, 0.0), length);
}

double meetingMapPointerTime(double x, double width, double duration)
{
    // Capped at the real duration, not the padded length: for a meeting of length 0 a seek stays
    // at 0, where hovering can give 0.01.
    return std::min(std::max(x / std::max(width, 1.0) * meetingMapLength(duration), 0.0), duration);
}

QString meetingMapHoverText(const MeetingTimeline& timeline, double hoverTime)
{
    QString text = meetingDurationText(hoverTime);
    if (const auto chapter = timeline.chapter(hoverTime))
        text += QStringLiteral(" \u00B7 ") + drawnText(chapter->title);
    return text;
}

double meetingMapPlayheadX(double time, double duration, double width)
{
    // Taking off 1 centres the 2-point playhead on its time. At a width of 300 it runs from -1 at
    // the start to 299 at the end, and a time past the end stays there.
    return width * std::min(time / meetingMapLength(duration), 1.0) - 1;
}

bool meetingMapEnabled(const MeetingRecord& meeting, bool anyMeetingRecords)
{
    // Either audio file is enough.
    return !anyMeetingRecords && meeting.duration > 0 && (meeting.microphoneFile || meeting.systemFile);
}

std::optional<MeetingMapSeek> MeetingMapPress::move(double x, double time)
{
    if (!m_enabled)
        return std::nullopt;
    // Once set, the flag holds until release, so moving back near the start is still a drag. A
    // move of exactly 3 points is not yet one.
    if (std::abs(x - m_startX) > kMeetingMapScrubThreshold)
        m_scrubbing = true;
    if (!m_scrubbing)
        return std::nullopt;
    return MeetingMapSeek{time, false};
}

std::optional<MeetingMapSeek> MeetingMapPress::release(double time)
{
    if (!m_enabled)
        return std::nullopt;
    // The seek must read the flag before it is reset: a plain press gives `play` true, the end of
    // a drag gives false.
    const MeetingMapSeek seek{time, !m_scrubbing};
    m_scrubbing = false;
    return seek;
}

} // namespace korvel
