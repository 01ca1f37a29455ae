#pragma once
// The brief of the previous meeting of a calendar series, shown before the next one: that
// meeting, up to three points of its notes and the open action items of the series' three
// newest meetings. Computed on demand from the saved records, never stored.

#include "Core/ReferenceDate.h"
#include "Meetings/Model/MeetingEventContext.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Model/MeetingSummary.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>

#include <optional>

namespace korvel {

struct MeetingBrief {
    struct OpenAction {
        QUuid meetingID; // the record holding the item, not necessarily `previous`
        MeetingActionItem action;
        std::optional<QString> owner; // display name

        bool operator==(const OpenAction&) const = default;
    };

    MeetingRecord previous;
    QList<MeetingInsight> points;    // at most kMaximumPoints
    QList<OpenAction> openActions;   // at most kMaximumOpenActions

    static constexpr int kMaximumPoints = 3;
    static constexpr int kMaximumOpenActions = 5;
    static constexpr int kActionMeetings = 3;

    // The brief for `event` from the records of earlier meetings of its series, measured from
    // the event's occurrence start (else `now`); nullopt when the series has none.
    static std::optional<MeetingBrief> make(const MeetingEventContext& event, const QList<MeetingRecord>& records,
                                            ReferenceDate now);
    // Whether `earlier` (a recorded meeting's event) belongs to the series of `event`.
    static bool isSameSeries(const MeetingEventContext& earlier, const MeetingEventContext& event);
    // The comparison form of a title: folded, split at everything but letters and numbers,
    // joined by single spaces. "Weekly Sync – Team A" → "weekly sync team a".
    static QString normalizedTitle(const QString& title);

    bool operator==(const MeetingBrief&) const = default;
};

} // namespace korvel

Q_DECLARE_METATYPE(korvel::MeetingBrief)
