#pragma once
// A cited passage as a hit of the meeting search window, so the window opens it like any
// search result.

#include "Meetings/Questions/MeetingQuestionPassage.h"
#include "Meetings/Search/MeetingSearchHit.h"

namespace korvel {

// The passage field by field; its id is "<MEETING-UUID>:ask:<passage id>", which the search
// index's own hits never carry. A transcript passage targets its first segment; nothing
// else targets a segment. The owner and completion are not carried.
MeetingSearchHit searchHit(const MeetingQuestionPassage& passage);

} // namespace korvel
