#pragma once
// A recording's transcript beside its audio file: "<name>.json" holds the document,
// "<name>.txt" a plain copy of its text (UTF-8, no byte-order mark, no final newline).

#include "Core/Json.h"
#include "Modules/Recorder/RecorderTranscriptDocument.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace korvel {

QString recorderTranscriptJsonPath(const QString& audioPath);
QString recorderTranscriptTextPath(const QString& audioPath);
// True for the name of either file of a clip the library lists ("<UUID>.m4a").
bool isRecorderTranscriptFileName(QStringView name);

// "segments" and "words" are left out when absent.
Json toJson(const RecorderTranscriptDocument& document);
// Missing or null "segments" and "words" read as absent and extra keys are ignored; a
// missing or mistyped "text", "start" or "end" throws JsonDecodeError.
RecorderTranscriptDocument recorderTranscriptDocumentFromJson(const Json& value);

// Writes both files atomically. Throws KorvelError.
void writeRecorderTranscript(const RecorderTranscriptDocument& document, const QString& audioPath);

// What a recording's sidecars hold, as the library shows it.
struct StoredRecorderTranscript {
    QString transcript; // trimmed; empty when there is none
    std::optional<std::vector<RecorderTranscriptSegment>> segments; // from a readable JSON file only

    bool operator==(const StoredRecorderTranscript&) const = default;
};
// The JSON file when it reads, otherwise the text file's text without segments.
StoredRecorderTranscript readRecorderTranscript(const QString& audioPath);

} // namespace korvel
