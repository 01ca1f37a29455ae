#pragma once
// The retrievable and citable unit of a saved meeting: one note point, decision, action
// item or transcript turn.

#include "Core/ReferenceDate.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace korvel {

struct MeetingQuestionPassage {
    enum class Kind { transcript, note, decision, action };

    QString id;            // "<UPPER-CASE MEETING UUID>:<kind raw value>:<item id>"
    QUuid meetingID;
    QString meetingTitle;
    ReferenceDate date;    // the meeting's start
    QStringList segmentIDs; // the transcript segments the passage rests on
    QString speaker;       // who said it, or the label of its notes section
    QString text;
    std::optional<double> start; // seconds into the meeting; none when no cited segment exists
    Kind kind = Kind::transcript;
    std::optional<QString> owner; // action items only

    bool operator==(const MeetingQuestionPassage&) const = default;
};

size_t qHash(const MeetingQuestionPassage& passage, size_t seed = 0);

// "transcript", "note", "decision" or "action".
QString rawValue(MeetingQuestionPassage::Kind kind);
std::optional<MeetingQuestionPassage::Kind> meetingQuestionPassageKindFromRawValue(const QString& raw);

} // namespace korvel
