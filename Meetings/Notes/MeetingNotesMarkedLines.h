#pragma once
// The lines the user's bookmarks mark.

#include "Meetings/Notes/MeetingNotesLine.h"

#include <QList>
#include <QMap>

namespace korvel::MeetingNotesPipeline {

// Line number → the bookmark time (seconds) that marked it. A bookmark marks the line it
// falls in, else the line that ended at most 20 s before it, else the line that starts at
// most 5 s after it; a line of at most 5 words gives way to the last longer line before it
// when that ended at most 15 s before the bookmark. The earlier bookmark keeps a line.
// Times that are not finite mark nothing.
QMap<int, double> markedLines(const QList<Line>& lines, const QList<double>& bookmarks);

} // namespace korvel::MeetingNotesPipeline
