#pragma once
// The recordings folder read into recordings, and the texts a search matches besides the
// transcript index.

#include "Modules/Recorder/RecorderRecording.h"

#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <QUuid>

#include <functional>
#include <vector>

namespace korvel {

class Clock;

// Creates the folder when missing, readable by the owner alone. Throws KorvelError with the
// system's reason.
void makeRecordingsDirectory(const QString& directory);

// Every "<UUID>.m4a" in `directory` (either letter case in the name and the extension),
// newest first. Sidecars without audio and other names are skipped. The date is the file's
// birth time, else its modification time, else now; `duration` gives an audio file's
// length. Throws KorvelError when the folder cannot be made or listed.
std::vector<RecorderRecording> loadRecorderLibrary(const QString& directory,
                                                   const std::function<double(const QFileInfo&)>& duration,
                                                   const Clock& clock);

// The list once the library read at start arrives: `current`, what was recorded since (kept
// as it is), with the `loaded` recordings that are neither among it nor in `excluded`; newest
// first, equal dates in that order.
std::vector<RecorderRecording> mergeLoadedRecordings(std::vector<RecorderRecording> current,
                                                     std::vector<RecorderRecording> loaded, const QSet<QUuid>& excluded);

// The recording is listed for the trimmed, non-empty `query`: its id is among
// `transcriptHits`, or its date in the locale's full date and short time (in `zone`), its
// ISO calendar date in UTC or its file name contains the query, ignoring case and
// diacritics.
bool recorderRecordingMatches(const RecorderRecording& recording, const QString& query,
                              const QSet<QUuid>& transcriptHits, const QTimeZone& zone = QTimeZone::systemTimeZone());

} // namespace korvel
