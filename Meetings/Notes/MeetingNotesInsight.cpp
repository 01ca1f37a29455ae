/*
 * Turns a drafted item into an insight only after its quote has been found in the transcript
 * lines.
 */
#include "Meetings/Notes/MeetingNotesInsight.h"

#include "Core/Uuid.h"
#include "Meetings/Notes/MeetingNotesCitations.h"
#include "Meetings/Notes/MeetingNotesEvidence.h"

namespace korvel::MeetingNotesPipeline {

std::optional<MeetingInsight> insight(const MeetingNotesDraft::Item& item, const QSet<int>& allowed,
                                      const LineMap& lines)
{
    const QString text = withoutCitations(item.text);
    if (text.isEmpty())
        return std::nullopt;
    // `false` confines the search to the cited lines and their neighbours; a quote found further
    // away would not support the citation.
    const std::optional<Evidence> found = evidence(item.lines, item.quote, allowed, lines, false);
    if (!found)
        return std::nullopt;
    return MeetingInsight{newUuidString(), text, found->segmentIDs};
}

} // namespace korvel::MeetingNotesPipeline
