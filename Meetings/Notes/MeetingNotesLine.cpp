/*
 * Basic operations on numbered lines: a range check, lookup by number, speaker comparison and the
 * prompt form.
 */
#include "Meetings/Notes/MeetingNotesLine.h"

namespace korvel::MeetingNotesPipeline {

bool Line::partsLieWithinTokens() const
{
    for (const Part& part : parts) {
        // An empty range is accepted, and a line without parts passes.
        if (part.tokens.lower < 0 || part.tokens.upper < part.tokens.lower || part.tokens.upper > tokens.size())
            return false;
    }
    return true;
}

LineMap lineMap(const QList<Line>& lines)
{
    LineMap map;
    map.reserve(lines.size());
    // A repeated number would replace the earlier line, so numbers must be unique.
    for (const Line& line : lines)
        map.insert(line.number, line);
    return map;
}

bool sameSpeaker(const Line& a, const Line& b) { return a.speakerID == b.speakerID && a.track == b.track; }

QString promptText(const Line& line)
{
    return u'[' + QString::number(line.number) + u"] "_qs + (line.isMarked ? u"★ "_qs : QString()) + line.label
        + u": "_qs + line.text;
}

} // namespace korvel::MeetingNotesPipeline
