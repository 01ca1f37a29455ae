#pragma once
// What a merge of two findings of one action takes from the one that is not its base.

#include <QString>

namespace korvel::MeetingNotesPipeline {

// Gives `result` the owner, due text and owner's speaker it lacks from `other`, and appends
// the segment ids of `other` it lacks. Serves any action with these fields (a candidate, an
// action item).
template <typename Action>
void takeMissingDetails(Action& result, const Action& other)
{
    if (!result.owner)
        result.owner = other.owner;
    if (!result.dueText)
        result.dueText = other.dueText;
    if (!result.ownerSpeakerID)
        result.ownerSpeakerID = other.ownerSpeakerID;
    for (const QString& id : other.segmentIDs) {
        if (!result.segmentIDs.contains(id))
            result.segmentIDs.append(id);
    }
}

} // namespace korvel::MeetingNotesPipeline
