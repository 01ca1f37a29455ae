#pragma once
// A point, decision or marked moment the language model wrote, kept only when its quote
// is found in the lines it cites.

#include "Meetings/Model/MeetingSummary.h"
#include "Meetings/Notes/MeetingNotesDraft.h"
#include "Meetings/Notes/MeetingNotesLine.h"

#include <QSet>

#include <optional>

namespace korvel::MeetingNotesPipeline {

// The item as an insight with a fresh id, its text without citation marks and the segments
// its verified quote comes from; nullopt when the text is empty or the quote not found in
// the cited lines or their neighbours.
std::optional<MeetingInsight> insight(const MeetingNotesDraft::Item& item, const QSet<int>& allowed,
                                      const LineMap& lines);

} // namespace korvel::MeetingNotesPipeline
