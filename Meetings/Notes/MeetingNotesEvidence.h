#pragma once
// Verifying a quote the language model copied from numbered lines: finding it word for
// word in the cited lines or near them, and the segments the matched words came from.

#include "Meetings/Notes/MeetingNotesLine.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel::MeetingNotesPipeline {

struct Evidence {
    QStringList segmentIDs; // where the matched words come from, each once, first reached first
    QList<int> lines;       // lines holding matched words, ascending
    int line = 0;           // the line of the first matched word
    IndexRange tokens;      // in `line`: the first matched word to the last one in that line

    bool operator==(const Evidence&) const = default;
};

// Finds `quote` in the cited lines (all of it, or at least 5 words and 60 % of it), then in
// them and their neighbours alike, and with `anywhere`, for quotes of 4 words or more,
// complete in any other allowed line, nearest first. Lines outside `allowed` or missing
// from `lines` are never read; nullopt when the quote is shorter than 8 characters, no
// cited line is allowed, or the words are not found.
std::optional<Evidence> evidence(const QList<int>& cited, const QString& quote, const QSet<int>& allowed,
                                 const LineMap& lines, bool anywhere);

// The range in `haystack` of the longest run of words that also occurs as a run in
// `needle`; the earliest-ending one among equals; nullopt when no word is shared.
std::optional<IndexRange> longestRun(const QStringList& needle, const QStringList& haystack);

} // namespace korvel::MeetingNotesPipeline
