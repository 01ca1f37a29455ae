#pragma once
// A stretch of a meeting's audio in which one voice speaks, and how voice separation fails.

#include <QString>

namespace korvel {

struct MeetingSpeakerSpan {
    QString speakerID; // "speaker-" followed by a number counted from 1
    double start = 0;  // seconds from the start of the processed file
    double end = 0;    // seconds, greater than start

    bool operator==(const MeetingSpeakerSpan&) const = default;
};

enum class MeetingSpeakerDiarizerError {
    modelsMissing,     // a model file is missing or of the wrong size
    invalidDownload,   // a model file failed its check
    noDownloadAddress, // the engine needs files and no download address is set
};

QString errorMessage(MeetingSpeakerDiarizerError error);

} // namespace korvel
