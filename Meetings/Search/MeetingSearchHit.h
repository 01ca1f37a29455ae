#pragma once
// One result of a meeting search, and the kinds of item it can point at. Search results
// and cited answer passages share this type so the search window can open either.

#include "Core/RawEnum.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace korvel {

enum class MeetingSearchHitKind { meeting, note, decision, action, transcript };

template <>
struct RawValues<MeetingSearchHitKind> {
    static constexpr std::array cases{
        RawCase{MeetingSearchHitKind::meeting, "meeting"},
        RawCase{MeetingSearchHitKind::note, "note"},
        RawCase{MeetingSearchHitKind::decision, "decision"},
        RawCase{MeetingSearchHitKind::action, "action"},
        RawCase{MeetingSearchHitKind::transcript, "transcript"},
    };
};

struct MeetingSearchHit {
    QString id;
    QUuid meetingID;
    QString meetingTitle;
    QDateTime startedAt;
    MeetingSearchHitKind kind = MeetingSearchHitKind::meeting;
    QString text;
    QString snippet;
    std::optional<QString> detail;
    std::optional<QString> targetID;
    QStringList segmentIDs;
    std::optional<double> timestamp;
    std::optional<bool> isCompleted;

    bool operator==(const MeetingSearchHit&) const = default;
};

// "<MEETING-UUID>:<kind>:<item id>", the meeting's id in upper case without braces.
QString meetingSearchHitID(const QUuid& meetingID, MeetingSearchHitKind kind, const QString& itemID = {});

} // namespace korvel
