#pragma once
// A voice recording's transcript: the whole text and its timed segments and words, with
// the pure look-ups that follow playback and find a search hit. Nothing is cached.

#include <QString>

#include <optional>
#include <vector>

namespace korvel {

struct RecorderTranscriptWord {
    QString text; // as the recogniser delivered it, spaces included
    double start = 0; // seconds from the start of the audio file
    double end = 0;

    bool operator==(const RecorderTranscriptWord&) const = default;
};

struct RecorderTranscriptSegment {
    QString text; // trimmed
    double start = 0; // seconds
    double end = 0;
    std::optional<std::vector<RecorderTranscriptWord>> words; // absent when no word had a time range

    // Finite, not negative, and starting before it ends.
    bool hasValidTiming() const;

    bool operator==(const RecorderTranscriptSegment&) const = default;
};

// A hit: an index into timedSegments() and where playback should start.
struct RecorderTranscriptMatch {
    int segmentIndex = 0;
    double time = 0;

    bool operator==(const RecorderTranscriptMatch&) const = default;
};

struct RecorderTranscriptDocument {
    QString text; // the segment texts joined with single spaces
    std::optional<std::vector<RecorderTranscriptSegment>> segments; // absent when only text is known

    // The segments with valid timing and non-blank text, in stored order.
    std::vector<RecorderTranscriptSegment> timedSegments() const;
    // The first timed segment with start <= time < end; nullopt in a gap or outside.
    std::optional<int> activeSegment(double time) const;
    // The first timed segment holding the whole query, else the one holding the most of its
    // words (the earlier one on a tie); nullopt for a blank query or no hit.
    std::optional<RecorderTranscriptMatch> match(const QString& query) const;

    bool operator==(const RecorderTranscriptDocument&) const = default;
};

} // namespace korvel
