#pragma once
// A meeting's notes: overview points, decisions, action items and topic sections, each
// citing the transcript segments it rests on by their ids.

#include "Core/Json.h"
#include "Meetings/Model/MeetingNoteTemplate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

struct MeetingInsight {
    QString id;
    QString text;
    QStringList segmentIDs;

    bool operator==(const MeetingInsight&) const = default;
};

struct MeetingNoteSection {
    QString id;
    QString title;
    QList<MeetingInsight> points;

    bool operator==(const MeetingNoteSection&) const = default;
};

struct MeetingActionItem {
    QString id;
    QString text;
    std::optional<QString> owner;   // free text, as the notes state it
    std::optional<QString> dueText; // as it was said, not parsed
    QStringList segmentIDs;
    bool isCompleted = false;
    std::optional<QString> reminderIdentifier;
    std::optional<QString> ownerSpeakerID;
    bool isDismissed = false;

    bool operator==(const MeetingActionItem&) const = default;
};

struct MeetingSummary {
    QList<MeetingInsight> overview;
    QList<MeetingInsight> decisions;
    QList<MeetingActionItem> actionItems; // dismissed ones included
    QList<MeetingNoteSection> sections;
    std::optional<MeetingNoteTemplate> noteTemplate; // the style used, never automatic once resolved

    bool operator==(const MeetingSummary&) const = default;
};

Json toJson(const MeetingInsight& insight);
MeetingInsight meetingInsightFromJson(const Json& object);
Json toJson(const MeetingNoteSection& section);
MeetingNoteSection meetingNoteSectionFromJson(const Json& object);
Json toJson(const MeetingActionItem& item);
MeetingActionItem meetingActionItemFromJson(const Json& object);
// The summary's "template" key is tolerant: a value that is no raw value reads as absent.
Json toJson(const MeetingSummary& summary);
MeetingSummary meetingSummaryFromJson(const Json& object);

} // namespace korvel
