/*
 * Lists the recordings folder as a library, merges a fresh listing into one already held, and
 * tests a recording against a search. The folder is the index: a clip's id is its file name, its
 * date comes from the file's times, and its transcript is looked up by its path. Loading and
 * merging both end in the same newest-first sort. A folder that cannot be made or read throws, so
 * an empty result means that no file qualified.
 */
#include "Modules/Recorder/RecorderLibrary.h"

#include "Core/Clock.h"
#include "Core/KorvelError.h"
#include "Core/PrivateFolder.h"
#include "Core/Locale/DateFormatting.h"
#include "Core/Text/TextFolding.h"
#include "Core/Uuid.h"
#include "Modules/Recorder/RecorderTranscriptFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace korvel {

namespace {

// Newest first; equal dates keep their order.
void sortNewestFirst(std::vector<RecorderRecording>& recordings)
{
    std::stable_sort(recordings.begin(), recordings.end(),
                     [](const auto& a, const auto& b) { return a.date.seconds > b.date.seconds; });
}

} // namespace

void makeRecordingsDirectory(const QString& directory)
{
    // The clips are the user's voice: their folder is the owner's alone.
    errno = 0;
    if (!createPrivateFolder(directory)) {
        // Copied at once, since later calls may overwrite errno.
        const int error = errno;
        throw KorvelError(systemErrorDescription(error));
    }
}

std::vector<RecorderRecording> loadRecorderLibrary(const QString& directory,
                                                   const std::function<double(const QFileInfo&)>& duration,
                                                   const Clock& clock)
{
    makeRecordingsDirectory(directory);
    QDir folder(directory);
    // An unreadable folder would otherwise list as empty and pass for a library without clips.
    if (!folder.isReadable())
        throw KorvelError(QStringLiteral("Permission denied"));
    std::vector<RecorderRecording> recordings;
    const auto entries = folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : entries) {
        // The suffix counts in either letter case, and the base name runs to the last dot, so
        // "x.y.m4a" is tested as "x.y" below.
        if (file.suffix().toLower() != QLatin1String("m4a") || file.completeBaseName().isEmpty())
            continue;
        const auto id = parseUuid(file.completeBaseName(), false);
        if (!id)
            continue;
        RecorderRecording recording;
        recording.id = *id;
        recording.path = file.absoluteFilePath();
        const QDateTime born = file.birthTime();
        const QDateTime modified = file.lastModified();
        // Creation time is preferred because rewriting a file moves its modification time; not
        // every file system records it, hence the two fallbacks.
        recording.date = born.isValid()       ? ReferenceDate::fromDateTime(born)
                         : modified.isValid() ? ReferenceDate::fromDateTime(modified)
                                              : clock.now();
        recording.duration = duration(file);
        StoredRecorderTranscript stored = readRecorderTranscript(recording.path);
        if (!stored.transcript.isEmpty())
            recording.transcript = stored.transcript;
        recording.segments = std::move(stored.segments);
        recordings.push_back(std::move(recording));
    }
    sortNewestFirst(recordings);
    return recordings;
}

std::vector<RecorderRecording> mergeLoadedRecordings(std::vector<RecorderRecording> current,
                                                     std::vector<RecorderRecording> loaded, const QSet<QUuid>& excluded)
{
    // Seeded with the excluded ids, so a loaded clip with one of them stays out; entries already
    // in `current` are not filtered by it.
    QSet<QUuid> listed = excluded;
    for (const RecorderRecording& recording : current)
        listed.insert(recording.id);
    for (RecorderRecording& recording : loaded)
        if (!listed.contains(recording.id)) {
            // Marked as listed so that a second loaded clip with the same id, such as one
            // differing only in suffix case, is dropped.
            listed.insert(recording.id);
            current.push_back(std::move(recording));
        }
    // Loaded clips were appended, so on equal dates the current ones stay ahead.
    sortNewestFirst(current);
    return current;
}

bool recorderRecordingMatches(const RecorderRecording& recording, const QString& query,
                              const QSet<QUuid>& transcriptHits, const QTimeZone& zone)
{
    if (transcriptHits.contains(recording.id))
        return true;
    // The query is folded but not trimmed; an empty one is contained in any text and so matches
    // every recording.
    const QString folded = foldedCaseAndDiacritics(query);
    const auto holds = [&](const QString& text) { return foldedCaseAndDiacritics(text).contains(folded); };
    // A query like "2024-03" finds recordings by numeric date, taken in UTC, while the spelled-out
    // date uses `zone`.
    return holds(formatDate(recording.date, DateStyle::fullStyle, DateStyle::shortStyle, QLocale(), zone))
        || holds(recording.date.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd")))
        || holds(QFileInfo(recording.path).fileName());
}

} // namespace korvel
