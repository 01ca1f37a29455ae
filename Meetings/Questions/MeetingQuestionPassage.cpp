/*
 * Gives passages a hash for use as keys, and their kinds a text form that can be read back.
 * rawValue() holds the names, and the reverse lookup tries it on each kind in kKinds.
 */
#include "Meetings/Questions/MeetingQuestionPassage.h"

#include <QHashFunctions>

namespace korvel {

namespace {

// A kind left out here would still get a name from rawValue() but could not be read back.
constexpr MeetingQuestionPassage::Kind kKinds[] = {MeetingQuestionPassage::Kind::transcript,
                                                   MeetingQuestionPassage::Kind::note,
                                                   MeetingQuestionPassage::Kind::decision,
                                                   MeetingQuestionPassage::Kind::action};

} // namespace

// Equal passages must hash alike, so hash nothing that operator== ignores. Hashing has_value() as
// well tells a missing start from a start at 0.
size_t qHash(const MeetingQuestionPassage& passage, size_t seed)
{
    return qHashMulti(seed, passage.id, passage.meetingID, passage.meetingTitle, passage.date.seconds,
                      passage.segmentIDs, passage.speaker, passage.text, passage.start.has_value(),
                      passage.start.value_or(0), int(passage.kind), passage.owner.has_value(),
                      passage.owner.value_or(QString()));
}

QString rawValue(MeetingQuestionPassage::Kind kind)
{
    switch (kind) {
    case MeetingQuestionPassage::Kind::transcript:
        return QStringLiteral("transcript");
    case MeetingQuestionPassage::Kind::note:
        return QStringLiteral("note");
    case MeetingQuestionPassage::Kind::decision:
        return QStringLiteral("decision");
    case MeetingQuestionPassage::Kind::action:
        return QStringLiteral("action");
    }
    return {};
}

// The match is exact, including case: "note" is found, "Note" is not.
std::optional<MeetingQuestionPassage::Kind> meetingQuestionPassageKindFromRawValue(const QString& raw)
{
    for (const MeetingQuestionPassage::Kind kind : kKinds)
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

} // namespace korvel
