#pragma once
// The meeting map as geometry: where each chapter segment and speaker stripe of the bar lies,
// where the marks stand, which time a pointer position means, and what a press or a drag on
// the bar asks of playback. Pure functions; the bar item and the views only draw the results.

#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Repository/MeetingTimeline.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvel {

// Points taken from each side of a join between chapters, and the corner radius of a segment.
inline constexpr double kMeetingMapGapInset = 1.5;
inline constexpr double kMeetingMapSegmentRadius = 2.5;
// A mark's centre stays this far inside the mark row.
inline constexpr double kMeetingMapMarkInset = 6;
// A press that moves further sideways than this is a drag.
inline constexpr double kMeetingMapScrubThreshold = 3;
// The seconds one accessibility step moves the playhead.
inline constexpr double kMeetingMapStep = 15;

// The length every time↔position conversion uses: at least 0.01 s.
double meetingMapLength(double duration);

struct MeetingMapStripe {
    double x0 = 0;
    double x1 = 0;
    std::optional<QString> speakerID;
    bool operator==(const MeetingMapStripe&) const = default;
};

struct MeetingMapSegment {
    double x0 = 0;
    double x1 = 0;
    QList<MeetingMapStripe> stripes; // drawn clipped to the segment, in span order
    bool operator==(const MeetingMapSegment&) const = default;
};

// The segments of a bar `width` points wide: one per chapter (one over the whole meeting
// without chapters), a range too narrow to draw left out. Stripes are at least 1 pt wide.
QList<MeetingMapSegment> meetingMapSegments(const MeetingTimeline& timeline, double width);

// The distinct speaker ids of the spans, in first-heard order; a span without a speaker
// counts as one more value (nullopt).
QList<std::optional<QString>> meetingMapSpeakers(const MeetingTimeline& timeline);

// The centre of a mark's button in a row `width` points wide.
double meetingMapMarkX(double time, double duration, double width);
// "Decision at 3:12: Ship it", "Action item at …", "Marked moment at 3:12".
QString meetingMapMarkTitle(const MeetingTimeline::Mark& mark);
// The symbol of a mark's button.
QString meetingMapMarkSymbol(MeetingTimeline::MarkKind kind);

// The time under the pointer while hovering: within 0…D.
double meetingMapHoverTime(double x, double width, double duration);
// The time a press or drag at `x` seeks to: within 0…duration.
double meetingMapPointerTime(double x, double width, double duration);
// The hover text: the time, then " · " and the chapter's title when one holds it.
QString meetingMapHoverText(const MeetingTimeline& timeline, double hoverTime);
// The left edge of the 2 pt playhead for the playing meeting's time.
double meetingMapPlayheadX(double time, double duration, double width);

// The map plays and seeks only while nothing records, the meeting has a length and its audio.
bool meetingMapEnabled(const MeetingRecord& meeting, bool anyMeetingRecords);

// A seek the map asks of the store.
struct MeetingMapSeek {
    double time = 0;
    bool play = false;
    bool operator==(const MeetingMapSeek&) const = default;
};

// One press on the bar, from its start to its release. A press that stays within the scrub
// threshold plays from the released time; beyond it, the drag positions without changing
// whether the meeting plays.
class MeetingMapPress {
public:
    MeetingMapPress(double startX, bool enabled) : m_startX(startX), m_enabled(enabled) {}
    // The pointer moved to `x`, meaning `time`; the seek to make now, if any.
    std::optional<MeetingMapSeek> move(double x, double time);
    // The pointer was released at `time`.
    std::optional<MeetingMapSeek> release(double time);
    bool scrubbing() const { return m_scrubbing; }

private:
    double m_startX;
    bool m_enabled;
    bool m_scrubbing = false;
};

} // namespace korvel
