#pragma once
// What a speech module hears: text whose runs carry the audio time they were heard in.

#include <QString>

#include <optional>
#include <vector>

namespace korvel {

// A span of audio in seconds from the first sample the module was given.
struct SpeechTimeRange {
    double start = 0;
    double duration = 0;
    double end() const { return start + duration; }
    bool operator==(const SpeechTimeRange&) const = default;
};

// One run of recognised text; `range` is absent when the recogniser gave no time for it.
struct SpeechRun {
    QString text;
    std::optional<SpeechTimeRange> range;
    bool operator==(const SpeechRun&) const = default;
};

// Recognised text as runs; the plain text is the runs joined as they are.
struct SpeechAttributedText {
    std::vector<SpeechRun> runs;
    QString plainText() const;
    bool operator==(const SpeechAttributedText&) const = default;
};

// One result of a module: final results are never revised; a volatile one is replaced by
// a later result over the same span.
struct SpeechResult {
    SpeechAttributedText text;
    SpeechTimeRange range;
    bool isFinal = false;
    bool operator==(const SpeechResult&) const = default;
};

} // namespace korvel
