/*
 * Turns a cited passage into a search hit by copying its fields and mapping its kind, with the
 * whole passage serving as both text and snippet.
 */
#include "Meetings/Questions/MeetingPassageSearchHit.h"

namespace korvel {

namespace {

MeetingSearchHitKind hitKind(MeetingQuestionPassage::Kind kind)
{
    switch (kind) {
    case MeetingQuestionPassage::Kind::note:
        return MeetingSearchHitKind::note;
    case MeetingQuestionPassage::Kind::decision:
        return MeetingSearchHitKind::decision;
    case MeetingQuestionPassage::Kind::action:
        return MeetingSearchHitKind::action;
    // Leaves the switch for the shared return, which gives every path a value.
    case MeetingQuestionPassage::Kind::transcript:
        break;
    }
    return MeetingSearchHitKind::transcript;
}

} // namespace

MeetingSearchHit searchHit(const MeetingQuestionPassage& passage)
{
    MeetingSearchHit hit;
    // Only the meeting's UUID is put in upper case; the passage id is appended unchanged.
    hit.id = passage.meetingID.toString(QUuid::WithoutBraces).toUpper() + u":ask:"_qs + passage.id;
    hit.meetingID = passage.meetingID;
    hit.meetingTitle = passage.meetingTitle;
    hit.startedAt = passage.date.toDateTime();
    hit.kind = hitKind(passage.kind);
    hit.text = passage.text;
    hit.snippet = passage.text;
    if (!passage.speaker.isEmpty())
        hit.detail = passage.speaker;
    // The check for an empty list must come before first(), which requires an element.
    if (passage.kind == MeetingQuestionPassage::Kind::transcript && !passage.segmentIDs.isEmpty())
        hit.targetID = passage.segmentIDs.first();
    hit.segmentIDs = passage.segmentIDs;
    hit.timestamp = passage.start;
    return hit;
}

} // namespace korvel
