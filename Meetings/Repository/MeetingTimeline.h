#pragma once
// A finished meeting laid out along its recording: who spoke when, where decisions,
// action items and marked moments fall, the topics as chapters and the talk shares.
// Built from the record on every read; never stored.

#include "Meetings/Model/MeetingRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

struct MeetingTimeline {
    struct Span {
        std::optional<QString> speakerID;
        double start = 0;
        double end = 0;
        bool operator==(const Span&) const = default;
    };
    enum class MarkKind { decision, action, bookmark };
    struct Mark {
        QString id; // the item's id, or the bookmark's upper-case UUID
        MarkKind kind = MarkKind::decision;
        double time = 0;
        QString text; // empty for a bookmark
        bool operator==(const Mark&) const = default;
    };
    struct Chapter {
        QString sectionID;
        int number = 0; // from 1
        QString title;
        double start = 0;
        double end = 0;
        QStringList speakerIDs; // most talk first
        bool operator==(const Chapter&) const = default;
    };
    struct Share {
        QString speakerID;
        double seconds = 0;
        double fraction = 0;
        bool operator==(const Share&) const = default;
    };

    double duration = 0;
    QList<Span> spans;
    QList<Mark> marks;
    QList<Chapter> chapters;
    QList<Share> shares;

    // The chapter that holds `time`: the last one starting at or before it, the first one
    // for a time before every chapter; nullopt without chapters.
    std::optional<Chapter> chapter(double time) const;

    bool operator==(const MeetingTimeline&) const = default;
};

MeetingTimeline meetingTimeline(const MeetingRecord& record);

// The earliest start among the transcript segments with these ids.
std::optional<double> meetingSourceTime(const MeetingRecord& record, const QStringList& segmentIDs);

// Whether `section` is the summary's last section gathering the user's marked moments:
// every point lies within 30 s of a bookmark.
bool isMarkedMomentsSection(const MeetingRecord& record, const MeetingNoteSection& section);

} // namespace korvel
