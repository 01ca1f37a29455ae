#pragma once
// The speaker model and voice separation: the folder of model files, the check that they
// are in place, their download and verification, and the engine run that turns an audio
// file into speaker spans. Operations block their caller; `isInstalled` answers at any
// time, also while a download runs.

#include "Core/Cancellation.h"
#include "Meetings/Analysis/DiarizationEngine.h"
#include "Meetings/Analysis/MeetingSpeakerDiarizerError.h"
#include "Meetings/Transcript/MeetingTimedText.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace korvel {

class MeetingSpeakerDiarizer {
public:
    using DiarizerError = MeetingSpeakerDiarizerError;
    using Progress = std::function<void(double)>; // 0 to 1, called on the working thread

    // `directory` empty: the default folder (see defaultDirectory). `baseURL` is where the
    // engine's files are served: <base>/<revision>/<file name>. Creates nothing on disk.
    explicit MeetingSpeakerDiarizer(SpeakerEngineKind engine, QString directory = {}, QUrl baseURL = {});

    // "MeetingModels/<engine>-<revision>" in the application support folder.
    static QString defaultDirectory(const SpeakerEngineKind& engine);

    const QString& directory() const { return m_directory; }
    const SpeakerEngineKind& engine() const { return m_engine; }
    const QUrl& baseURL() const { return m_baseURL; }

    // Every file present with exactly its expected size; digests are not read.
    bool isInstalled() const;
    // Returns when the folder holds every file with verified size and digest; downloads all
    // of them again unless it already did. Progress once per file, ending at exactly 1.
    void install(const Progress& progress, const CancellationToken& token = {});
    // The file's speaker spans ordered by start; `maxSpeakers` above 0 caps the voices.
    QList<MeetingSpeakerSpan> process(const QString& audioPath, std::optional<int> maxSpeakers,
                                      const Progress& progress, const CancellationToken& token = {});

    // The engine's segments as spans: finite, non-empty segments, stably sorted by start;
    // voices under 2 s in total dropped; numbered by first appearance.
    static QList<MeetingSpeakerSpan> spansFromSegments(std::vector<DiarizationSegment> segments);
    // Engine progress as a fraction: done / max(total, 1) × 0.95, at most 0.95.
    static double engineFraction(std::int64_t done, std::int64_t total);
    // SHA-256 as 64 lowercase hexadecimal digits.
    static QByteArray digest(const QByteArray& bytes);

private:
    void verifyFiles(const CancellationToken& token) const;
    QUrl fileURL(const SpeakerModelFile& file) const;

    SpeakerEngineKind m_engine;
    QString m_directory;
    QUrl m_baseURL;
};

} // namespace korvel
