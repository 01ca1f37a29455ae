/*
 * Matches bookmark times to transcript lines. Each finite time is given to `lineFor`, which picks
 * a line by its place in time; `markedLines` may then move the mark back to a longer line, and
 * keeps one time per line.
 */
#include "Meetings/Notes/MeetingNotesMarkedLines.h"

#include <algorithm>
#include <cmath>

namespace korvel::MeetingNotesPipeline {
namespace {

constexpr double kPauseBefore = 20;      // seconds a bookmark may follow a line's end
constexpr double kPauseAfter = 5;        // seconds a bookmark may precede a line's start
constexpr double kSubstantialReach = 15; // seconds back to a longer line
constexpr qsizetype kShortLineTokens = 5;

const Line* lineFor(const QList<Line>& lines, double time)
{
    // The passes go from best to weakest: a line being spoken at that time, then one that ended up
    // to 20 seconds before, then one starting within 5 seconds.
    for (const Line& line : lines) {
        if (line.start <= time && time <= line.end)
            return &line;
    }
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->end < time && time - line->end <= kPauseBefore)
            return &*line;
    }
    for (const Line& line : lines) {
        if (line.start > time && line.start - time <= kPauseAfter)
            return &line;
    }
    return nullptr;
}

} // namespace

QMap<int, double> markedLines(const QList<Line>& lines, const QList<double>& bookmarks)
{
    QList<double> times;
    std::copy_if(bookmarks.begin(), bookmarks.end(), std::back_inserter(times),
                 [](double time) { return std::isfinite(time); });
    // In ascending order, the first time stored for a line is its earliest bookmark.
    std::sort(times.begin(), times.end());

    QMap<int, double> marked;
    for (const double time : times) {
        const Line* chosen = lineFor(lines, time);
        if (!chosen)
            continue;
        // A bookmark at 100 s on a 3-token line moves to the nearest earlier line of more than 5
        // tokens if that one ended at 85 s or later.
        if (chosen->tokens.size() <= kShortLineTokens) {
            const int shortNumber = chosen->number;
            const auto longer = std::find_if(lines.rbegin(), lines.rend(), [&](const Line& line) {
                return line.number < shortNumber && line.tokens.size() > kShortLineTokens;
            });
            if (longer != lines.rend() && time - longer->end <= kSubstantialReach)
                chosen = &*longer;
        }
        if (!marked.contains(chosen->number))
            marked.insert(chosen->number, time);
    }
    return marked;
}

} // namespace korvel::MeetingNotesPipeline
