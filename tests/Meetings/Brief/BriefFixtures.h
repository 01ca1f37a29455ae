#pragma once
// Records of a calendar series for the brief's tests.

#include "Meetings/Brief/MeetingBrief.h"

#include <QStringList>

namespace korvel::test {

inline const ReferenceDate kBriefNow = ReferenceDate::fromUnixSeconds(1772625600); // 2026-03-04 12:00 UTC
inline constexpr double kDay = 86400;

// The next "Weekly sync" of the work calendar, with Ann and Bo.
inline MeetingEventContext weeklySync(std::optional<ReferenceDate> occurrenceStart = std::nullopt)
{
    MeetingEventContext event;
    event.title = QStringLiteral("Weekly sync");
    event.attendees = {QStringLiteral("Ann"), QStringLiteral("Bo")};
    event.calendarIdentifier = QStringLiteral("work");
    event.calendarItemIdentifier = QStringLiteral("sync-series");
    event.occurrenceStart = occurrenceStart;
    return event;
}

inline MeetingActionItem actionItem(const QString& id, bool completed = false, bool dismissed = false)
{
    MeetingActionItem item;
    item.id = id;
    item.text = QStringLiteral("Do ") + id;
    item.isCompleted = completed;
    item.isDismissed = dismissed;
    return item;
}

inline MeetingInsight insight(const QString& id, const QString& text = {})
{
    return MeetingInsight{id, text.isEmpty() ? QStringLiteral("Point ") + id : text, {}};
}

// A saved meeting of the series that started `daysAgo` days before kBriefNow, with notes
// holding `actions` and a one-segment transcript.
inline MeetingRecord seriesMeeting(double daysAgo, QList<MeetingActionItem> actions = {})
{
    MeetingRecord record;
    record.event = weeklySync(kBriefNow.addingSeconds(-daysAgo * kDay));
    record.startedAt = kBriefNow.addingSeconds(-daysAgo * kDay);
    record.status = MeetingStatus::ready;
    record.transcript.append(MeetingTranscriptSegment{QStringLiteral("microphone-1"), std::nullopt,
                                                      QStringLiteral("Hello"), 0, 1, MeetingAudioTrack::microphone});
    record.summary = MeetingSummary{};
    record.summary->actionItems = std::move(actions);
    return record;
}

} // namespace korvel::test
