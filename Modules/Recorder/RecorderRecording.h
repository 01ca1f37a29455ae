#pragma once
// One voice recording of the library: its audio file and what its sidecars hold.

#include "Core/ReferenceDate.h"
#include "Modules/Recorder/RecorderTranscriptDocument.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace korvel {

struct RecorderRecording {
    QUuid id; // also the audio file's base name
    QString path; // the audio file, as found on disk (its extension's case kept)
    ReferenceDate date;
    double duration = 0; // seconds
    std::optional<QString> transcript; // trimmed, never empty
    std::optional<std::vector<RecorderTranscriptSegment>> segments;

    RecorderTranscriptDocument transcriptDocument() const { return {transcript.value_or(QString()), segments}; }

    bool operator==(const RecorderRecording&) const = default;
};

} // namespace korvel
