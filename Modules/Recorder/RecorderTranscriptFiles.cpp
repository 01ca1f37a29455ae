/*
 * Saves a transcript as two files beside the audio and reads it back. Writing goes from document
 * to Json to bytes and reading the other way, with the text file as the fallback when the JSON
 * cannot be opened, parsed or decoded. Decoding errors travel up through the nested helpers as
 * JsonDecodeError and are caught in readRecorderTranscript(). Both paths derive from the audio
 * path alone, so a renamed audio file no longer finds its sidecars.
 */
#include "Modules/Recorder/RecorderTranscriptFiles.h"

#include "Core/AtomicFile.h"
#include "Core/Uuid.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace korvel {

namespace {

// The path functions pick by position: 0 is the document, 1 the plain text.
// isRecorderTranscriptFileName() accepts whatever is listed.
constexpr const char* kSidecarExtensions[] = {"json", "txt"};

QString sidecarPath(const QString& audioPath, const char* extension)
{
    const QFileInfo audio(audioPath);
    // completeBaseName() cuts at the last dot, so "a.b.m4a" gives "a.b.json".
    return audio.path() + QLatin1Char('/') + audio.completeBaseName() + QLatin1Char('.') + QLatin1String(extension);
}

Json wordToJson(const RecorderTranscriptWord& word)
{
    return Json{{"text", toStdString(word.text)}, {"start", word.start}, {"end", word.end}};
}

Json segmentToJson(const RecorderTranscriptSegment& segment)
{
    Json object{{"text", toStdString(segment.text)}, {"start", segment.start}, {"end", segment.end}};
    // An empty word list is written as [], an absent one not at all, and segmentFromJson() keeps
    // the two apart.
    if (segment.words) {
        Json words = Json::array();
        for (const auto& word : *segment.words)
            words.push_back(wordToJson(word));
        object["words"] = std::move(words);
    }
    return object;
}

// An array under `key`; nullopt when absent or null.
const Json* optionalArray(const Json& object, const char* key)
{
    if (json::presence(object, key) != json::Presence::Present)
        return nullptr;
    const Json& value = object.at(key);
    if (!value.is_array())
        throw JsonDecodeError(key, "expected an array");
    // Points into `object`, so it must not outlive it.
    return &value;
}

RecorderTranscriptSegment segmentFromJson(const Json& object)
{
    RecorderTranscriptSegment segment{json::requiredString(object, "text"), json::requiredNumber(object, "start"),
                                      json::requiredNumber(object, "end"), std::nullopt};
    if (const Json* words = optionalArray(object, "words")) {
        segment.words.emplace();
        for (const Json& word : *words)
            segment.words->push_back({json::requiredString(word, "text"), json::requiredNumber(word, "start"),
                                      json::requiredNumber(word, "end")});
    }
    return segment;
}

std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

QString recorderTranscriptJsonPath(const QString& audioPath) { return sidecarPath(audioPath, kSidecarExtensions[0]); }

QString recorderTranscriptTextPath(const QString& audioPath) { return sidecarPath(audioPath, kSidecarExtensions[1]); }

bool isRecorderTranscriptFileName(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QStringView extension = name.sliced(dot + 1);
    // The comparison is case-sensitive, so "JSON" is refused. The part before the last dot must
    // parse as a UUID, so "notes.txt" is refused too.
    return std::any_of(std::begin(kSidecarExtensions), std::end(kSidecarExtensions),
                       [&](const char* sidecar) { return extension == QLatin1String(sidecar); })
        && parseUuid(name.first(dot).toString(), false).has_value();
}

Json toJson(const RecorderTranscriptDocument& document)
{
    Json object{{"text", toStdString(document.text)}};
    if (document.segments) {
        Json segments = Json::array();
        for (const auto& segment : *document.segments)
            segments.push_back(segmentToJson(segment));
        object["segments"] = std::move(segments);
    }
    return object;
}

RecorderTranscriptDocument recorderTranscriptDocumentFromJson(const Json& value)
{
    RecorderTranscriptDocument document{json::requiredString(value, "text"), std::nullopt};
    if (const Json* segments = optionalArray(value, "segments")) {
        document.segments.emplace();
        for (const Json& segment : *segments)
            document.segments->push_back(segmentFromJson(segment));
    }
    return document;
}

void writeRecorderTranscript(const RecorderTranscriptDocument& document, const QString& audioPath)
{
    // With the JSON written first, a throw from the second write still leaves the new document for
    // readRecorderTranscript(), which prefers it; a throw from the first leaves the text file
    // untouched.
    writeFileAtomically(recorderTranscriptJsonPath(audioPath), serializeJson(toJson(document)), FileAccess::ownerOnly);
    writeFileAtomically(recorderTranscriptTextPath(audioPath), document.text.toUtf8(), FileAccess::ownerOnly);
}

StoredRecorderTranscript readRecorderTranscript(const QString& audioPath)
{
    StoredRecorderTranscript stored;
    std::optional<RecorderTranscriptDocument> document;
    if (const auto bytes = readWholeFile(recorderTranscriptJsonPath(audioPath))) {
        if (const auto json = parseJson(*bytes)) {
            try {
                // A throw comes before the assignment, so `document` stays empty and the text file
                // is tried.
                document = recorderTranscriptDocumentFromJson(*json);
            } catch (const JsonDecodeError&) {
                // Unreadable: the text file stands in.
            }
        }
    }
    // A document that decodes wins even when its text is empty; the text file is not consulted
    // then. Its segments are passed on as stored.
    if (document) {
        stored.transcript = document->text.trimmed();
        stored.segments = std::move(document->segments);
    } else if (const auto text = readWholeFile(recorderTranscriptTextPath(audioPath))) {
        stored.transcript = QString::fromUtf8(*text).trimmed();
    }
    return stored;
}

} // namespace korvel
