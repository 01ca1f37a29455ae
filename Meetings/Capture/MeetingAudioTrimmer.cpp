#include "Meetings/Capture/MeetingAudioTrimmer.h"

#include "Core/DurableRename.h"
#include "Core/Uuid.h"
#include "Platform/AudioFile/AudioFile.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <unistd.h>
#include <vector>

namespace korvel {

namespace {

// ".<name>-trim-<UUID>.caf" beside the track, with a new UUID on every call.
QString hiddenSibling(const QString& url)
{
    const QFileInfo info(url);
    return info.path() + QStringLiteral("/.") + info.completeBaseName() + QStringLiteral("-trim-") + newUuidString()
        + QStringLiteral(".caf");
}

// What replaces a track (its cut copy, or its backup put back) is on disk before the rename,
// and the track's folder after: a power cut brings back neither the uncut track nor a
// half-written one.
bool replaceFile(const QString& from, const QString& to)
{
    return flushToDisk(from) && renameDurably(from, to);
}

// A second name for the track's bytes, so that a failed meeting cut can put them back.
bool keepBackup(const QString& url, const QString& backup)
{
    if (::link(QFile::encodeName(url).constData(), QFile::encodeName(backup).constData()) == 0)
        return true;
    return QFile::copy(url, backup);
}

// Removes the files it holds when it goes out of scope; removal errors are ignored.
class RemoveOnExit {
public:
    RemoveOnExit() = default;
    RemoveOnExit(const RemoveOnExit&) = delete;
    RemoveOnExit& operator=(const RemoveOnExit&) = delete;
    ~RemoveOnExit()
    {
        for (const QString& path : m_paths)
            QFile::remove(path);
    }
    QString add(QString path) { return m_paths.emplace_back(std::move(path)); }

private:
    std::vector<QString> m_paths;
};

enum class Copy { unchanged, written, belowOneFrame, failed };

// Writes the first `duration` seconds of `url` to `copyUrl` and checks the result.
Copy writeCutCopy(const QString& url, double duration, const QString& copyUrl)
{
    int status = 0;
    auto reader = AudioFileReader::open(url, status);
    if (!reader)
        return Copy::failed;
    const AudioFileSettings settings = reader->settings();
    if (!std::isfinite(duration) || !(settings.sampleRate > 0) || settings.channels < 1)
        return Copy::failed;
    const double target = std::round(duration * settings.sampleRate);
    if (double(reader->frameCount()) <= target)
        return Copy::unchanged;
    if (target < 1)
        return Copy::belowOneFrame;

    std::vector<float> buffer;
    try {
        buffer.resize(size_t(MeetingAudioTrimmer::kChunkFrames) * size_t(settings.channels));
    } catch (const std::bad_alloc&) {
        return Copy::failed;
    }
    auto writer = AudioFileWriter::create(copyUrl, settings, status);
    if (!writer)
        return Copy::failed;
    const auto targetFrames = std::int64_t(target);
    for (std::int64_t remaining = targetFrames; remaining >= 1;) {
        const std::int64_t got =
            reader->read(buffer.data(), std::min<std::int64_t>(remaining, MeetingAudioTrimmer::kChunkFrames));
        if (got <= 0 || writer->write(buffer.data(), got) != 0)
            return Copy::failed;
        remaining -= got;
    }
    if (writer->close() != 0)
        return Copy::failed;
    reader.reset();

    auto check = AudioFileReader::open(copyUrl, status);
    if (!check || check->frameCount() != targetFrames || check->settings().sampleRate != settings.sampleRate
        || check->settings().channels != settings.channels)
        return Copy::failed;
    return Copy::written;
}

} // namespace

MeetingAudioTrimmer::Outcome MeetingAudioTrimmer::trim(const QString& url, double duration)
{
    RemoveOnExit cleanup;
    const QString copyUrl = cleanup.add(hiddenSibling(url));
    switch (writeCutCopy(url, duration, copyUrl)) {
    case Copy::unchanged:
        return Outcome::unchanged;
    case Copy::written:
        return replaceFile(copyUrl, url) ? Outcome::trimmed : Outcome::failed;
    case Copy::belowOneFrame:
    case Copy::failed:
        break;
    }
    return Outcome::failed;
}

MeetingAudioTrimmer::MeetingCut MeetingAudioTrimmer::trimTracks(const TrackFile& microphone, const TrackFile& system,
                                                                 double cutoff)
{
    struct Plan {
        const TrackFile* file;
        TrackCut* cut;
        QString copyUrl;
        QString backupUrl;
    };
    MeetingCut result;
    const MeetingCut failed{true, TrackCut::unchanged, TrackCut::unchanged};
    if (!std::isfinite(cutoff) || cutoff <= 0)
        return failed;

    // First write and check every cut copy; nothing on disk changes yet.
    RemoveOnExit cleanup;
    std::vector<Plan> plans;
    for (auto [file, cut] : {std::pair{&microphone, &result.microphone}, std::pair{&system, &result.system}}) {
        if (file->url.isEmpty())
            continue;
        Plan plan{file, cut, cleanup.add(hiddenSibling(file->url)), {}};
        switch (writeCutCopy(file->url, cutoff - file->offset, plan.copyUrl)) {
        case Copy::unchanged:
            continue;
        case Copy::written:
            *cut = TrackCut::trimmed;
            break;
        case Copy::belowOneFrame:
            *cut = TrackCut::emptied;
            break;
        case Copy::failed:
            return failed;
        }
        plans.push_back(std::move(plan));
    }

    // Keep a second name for every track that changes, then change them; on a failure put
    // back what was already changed. A backup that cannot be put back stays on disk.
    for (Plan& plan : plans) {
        plan.backupUrl = hiddenSibling(plan.file->url);
        if (!keepBackup(plan.file->url, plan.backupUrl)) {
            for (const Plan& made : plans)
                if (!made.backupUrl.isEmpty())
                    QFile::remove(made.backupUrl);
            return failed;
        }
    }
    for (size_t i = 0; i < plans.size(); ++i) {
        const Plan& plan = plans[i];
        const bool done = *plan.cut == TrackCut::trimmed ? replaceFile(plan.copyUrl, plan.file->url)
                                                         : QFile::remove(plan.file->url);
        if (!done) {
            // Tracks before this one were changed and get their originals back; this one and
            // the rest are untouched, so their backups only go.
            for (size_t j = 0; j < i; ++j)
                replaceFile(plans[j].backupUrl, plans[j].file->url);
            for (size_t j = i; j < plans.size(); ++j)
                QFile::remove(plans[j].backupUrl);
            return failed;
        }
    }
    for (const Plan& plan : plans)
        QFile::remove(plan.backupUrl);
    return result;
}

} // namespace korvel
