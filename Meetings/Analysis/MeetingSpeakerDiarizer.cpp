/*
 * Installs a speaker model, checks its files and runs it over a recording to tell voices apart.
 * install fetches the files into a temporary folder next to the target and swaps it in once each
 * has the expected size and hash. process insists on an installed model, verifies it, loads the
 * engine and turns its segments into spans with numbered speakers. isInstalled compares sizes
 * alone, while verifyFiles hashes the contents, so process relies on both.
 */
#include "Meetings/Analysis/MeetingSpeakerDiarizer.h"

#include "Core/AtomicFile.h"
#include "Core/KorvelError.h"
#include "Core/RegularFile.h"
#include "Core/Uuid.h"
#include "Platform/LanguageModel/BlockingHttpExchange.h"
#include "Platform/StandardLocations.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>

namespace korvel {

namespace {

// Applies to each file's request, not to the download as a whole.
constexpr int kRequestTimeoutSeconds = 180;
constexpr double kMinimumSpeakingSeconds = 2.0;
// Leaves room for the work after the engine, so that process reports 1.0 only once the spans are
// ready.
constexpr double kEngineProgressCap = 0.95;

using Error = MeetingSpeakerDiarizerError;

std::int64_t totalSize(const std::vector<SpeakerModelFile>& files)
{
    std::int64_t total = 0;
    for (const SpeakerModelFile& file : files)
        total += file.size;
    return total;
}

// The body of a GET answered with 200 and at most `size` + 1 bytes long, or nullopt for any
// other answer. Transport failures and the time limit throw KorvelError.
std::optional<QByteArray> fetch(const QUrl& url, std::int64_t size, const CancellationToken& token)
{
    HttpRequest request;
    request.url = url;
    request.timeLimit = seconds(kRequestTimeoutSeconds);
    // For an expected 1000 bytes, a body of 1001 still arrives and fails the size check in
    // install; a longer one ends as tooLarge. Both become invalidDownload.
    request.maximumBodyBytes = size + 1;
    request.direct = false;
    HttpExchange exchange = performHttp(request, token);
    switch (exchange.outcome) {
    case HttpExchange::Outcome::answered:
        if (exchange.status != 200)
            return std::nullopt;
        return std::move(exchange.body);
    case HttpExchange::Outcome::tooLarge:
        // An unsuitable answer gives nullopt, which install reports as a bad download; transport
        // trouble throws below and so keeps its own message.
        return std::nullopt;
    case HttpExchange::Outcome::timedOut:
        throw KorvelError(QCoreApplication::translate("MeetingSpeakerDiarizer", "The speaker model download timed out."));
    case HttpExchange::Outcome::unreachable:
    case HttpExchange::Outcome::failed:
        break;
    }
    throw KorvelError(exchange.problem.isEmpty()
                          ? QCoreApplication::translate("MeetingSpeakerDiarizer", "The speaker model download failed.")
                          : exchange.problem);
}

void removeFolder(const QString& path)
{
    // The result is ignored, since this also runs in a destructor during cleanup, where a leftover
    // folder must not hide the real error.
    QDir(path).removeRecursively();
}

} // namespace

QString errorMessage(MeetingSpeakerDiarizerError error)
{
    switch (error) {
    case Error::modelsMissing:
        return QCoreApplication::translate("MeetingSpeakerDiarizer",
                                           "Download the speaker model to distinguish voices in this meeting.");
    case Error::invalidDownload:
        return QCoreApplication::translate("MeetingSpeakerDiarizer",
                                           "The speaker model could not be verified. Please download it again.");
    case Error::noDownloadAddress:
        return QCoreApplication::translate(
            "MeetingSpeakerDiarizer", "No download address is set for the speaker model, so it cannot be installed.");
    }
    return {};
}

MeetingSpeakerDiarizer::MeetingSpeakerDiarizer(SpeakerEngineKind engine, QString directory, QUrl baseURL)
    : m_engine(std::move(engine)),
      m_directory(directory.isEmpty() ? defaultDirectory(m_engine) : std::move(directory)),
      m_baseURL(std::move(baseURL))
{
}

QString MeetingSpeakerDiarizer::defaultDirectory(const SpeakerEngineKind& engine)
{
    // With the revision in the name, a new revision gets a folder of its own and counts as not
    // installed until it is fetched.
    return QDir(applicationSupportPath())
        .filePath(QStringLiteral("MeetingModels/%1-%2").arg(engine.name, engine.revision));
}

bool MeetingSpeakerDiarizer::isInstalled() const
{
    const QDir folder(m_directory);
    for (const SpeakerModelFile& file : m_engine.files) {
        const QFileInfo info(folder.filePath(file.name));
        // A file with the right size but changed contents passes here; verifyFiles is what catches
        // it.
        if (!info.isFile() || info.size() != file.size)
            return false;
    }
    return true;
}

QByteArray MeetingSpeakerDiarizer::digest(const QByteArray& bytes)
{
    // toHex gives lower-case digits and the comparison is exact, so the expected hashes must be in
    // lower case too.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

void MeetingSpeakerDiarizer::verifyFiles(const CancellationToken& token) const
{
    const QDir folder(m_directory);
    for (const SpeakerModelFile& file : m_engine.files) {
        // Looked at between files, so a cancel waits for the file being hashed.
        token.throwIfCancelled();
        RegularFileDescriptor opened(folder.filePath(file.name));
        QFile input;
        if (!opened.handOverTo(input))
            throw KorvelError(opened.reason());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        // Mapping avoids copying a large model into a buffer. An empty file cannot be mapped and a
        // mapping can fail; both cases read through the device instead.
        if (uchar* mapped = input.size() > 0 ? input.map(0, input.size()) : nullptr) {
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(mapped), input.size()));
        } else if (!hash.addData(&input)) {
            throw KorvelError(input.errorString());
        }
        // Wrong contents give invalidDownload, whereas a file that cannot be read gives
        // KorvelError with the reason.
        if (hash.result().toHex() != file.sha256)
            throw Failure<Error>(Error::invalidDownload);
    }
}

QUrl MeetingSpeakerDiarizer::fileURL(const SpeakerModelFile& file) const
{
    QString base = m_baseURL.toString();
    // A base with or without a final slash leads to the same address: "m" and "m/" both give "m/",
    // then the revision, a slash and the file name.
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return QUrl(base + m_engine.revision + QLatin1Char('/') + file.name);
}

void MeetingSpeakerDiarizer::install(const Progress& progress, const CancellationToken& token)
{
    if (isInstalled()) {
        try {
            verifyFiles(token);
            progress(1.0);
            return;
        } catch (const Cancelled&) {
            // Without this handler the catch-all below would take a cancel for a damaged file and
            // go on to download.
            throw;
        } catch (...) {
            // A file failed its check: everything is fetched again.
        }
    }
    // Checked only now, so a model that is already installed and verified needs no address.
    const QString scheme = m_baseURL.scheme();
    if (m_baseURL.isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw Failure<Error>(Error::noDownloadAddress);

    const QFileInfo target(m_directory);
    // The temporary folder shares the target's parent, which normally keeps both on one file
    // system, where a folder can be moved by a plain rename.
    const QDir parent = target.absoluteDir();
    const QString temporaryPath = parent.filePath(newUuidString());
    if (!QDir().mkpath(temporaryPath))
        throw KorvelError(QCoreApplication::translate("MeetingSpeakerDiarizer", "Couldn't create the folder %1.")
                              .arg(temporaryPath));
    // Clears the partial download on every exit from here on. After a successful swap the path no
    // longer exists, so nothing is left to remove.
    struct RemoveOnExit {
        QString path;
        ~RemoveOnExit() { removeFolder(path); }
    } cleanup{temporaryPath};

    const QDir temporary(temporaryPath);
    // At least 1, so files that are all empty do not cause a division by zero.
    const double total = double(std::max<std::int64_t>(totalSize(m_engine.files), 1));
    std::int64_t done = 0;
    for (const SpeakerModelFile& file : m_engine.files) {
        token.throwIfCancelled();
        const std::optional<QByteArray> body = fetch(fileURL(file), file.size, token);
        token.throwIfCancelled();
        // The size is compared first, so a body of the wrong length is not hashed. A body is
        // written to disk only after both checks.
        if (!body || body->size() != file.size || digest(*body) != file.sha256)
            throw Failure<Error>(Error::invalidDownload);
        const QString path = temporary.filePath(file.name);
        // A file name may contain subfolders, which must exist before the write.
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            throw KorvelError(QCoreApplication::translate("MeetingSpeakerDiarizer", "Couldn't create the folder %1.")
                                  .arg(QFileInfo(path).absolutePath()));
        writeFileAtomically(path, *body);
        done += file.size;
        // For files of 300 and 100 bytes this reports 0.75, then 1.0; the last step is set
        // outright and does not depend on rounding.
        progress(done == totalSize(m_engine.files) ? 1.0 : double(done) / total);
    }

    // The old folder steps aside under a sibling name, the new one takes its place, and
    // only then is the old one removed; a failed rename puts the old one back.
    const QString targetPath = target.absoluteFilePath();
    const QString previousPath = parent.filePath(newUuidString());
    const bool hadPrevious = QFileInfo::exists(targetPath);
    // A folder with contents cannot be renamed over, so the old one has to move first.
    if (hadPrevious && !QDir().rename(targetPath, previousPath))
        throw KorvelError(QCoreApplication::translate("MeetingSpeakerDiarizer", "Couldn't replace the folder %1.")
                              .arg(targetPath));
    if (!QDir().rename(temporaryPath, targetPath)) {
        if (hadPrevious)
            QDir().rename(previousPath, targetPath);
        throw KorvelError(QCoreApplication::translate("MeetingSpeakerDiarizer", "Couldn't replace the folder %1.")
                              .arg(targetPath));
    }
    if (hadPrevious)
        removeFolder(previousPath);
}

QList<MeetingSpeakerSpan> MeetingSpeakerDiarizer::process(const QString& audioPath, std::optional<int> maxSpeakers,
                                                          const Progress& progress, const CancellationToken& token)
{
    // This cheap test comes before the hashing, so an absent model is reported as modelsMissing
    // and not as a read error.
    if (!isInstalled())
        throw Failure<Error>(Error::modelsMissing);
    token.throwIfCancelled();
    // Must precede the load, so that files with a wrong hash stop here and do not reach the
    // engine.
    verifyFiles(token);
    const std::unique_ptr<DiarizationEngine> engine = m_engine.load(m_directory);
    token.throwIfCancelled();
    // A limit of zero or less is treated as no limit given.
    if (maxSpeakers && *maxSpeakers <= 0)
        maxSpeakers.reset();
    std::vector<DiarizationSegment> segments = engine->process(
        audioPath, maxSpeakers,
        [&progress](std::int64_t done, std::int64_t total) { progress(engineFraction(done, total)); }, token);
    // Covers a cancel that the engine did not act on: its result is then discarded.
    token.throwIfCancelled();
    QList<MeetingSpeakerSpan> spans = spansFromSegments(std::move(segments));
    progress(1.0);
    return spans;
}

double MeetingSpeakerDiarizer::engineFraction(std::int64_t done, std::int64_t total)
{
    // 50 of 200 gives 0.25 × 0.95 = 0.2375. A total of 0 is taken as 1, and the clamp holds counts
    // beyond the total at the cap.
    const double fraction = double(done) / double(std::max<std::int64_t>(total, 1)) * kEngineProgressCap;
    return std::clamp(fraction, 0.0, kEngineProgressCap);
}

QList<MeetingSpeakerSpan> MeetingSpeakerDiarizer::spansFromSegments(std::vector<DiarizationSegment> segments)
{
    // Must come before the sort: a NaN start would break the ordering that stable_sort requires.
    std::erase_if(segments, [](const DiarizationSegment& segment) {
        return !std::isfinite(segment.start) || !std::isfinite(segment.end) || !(segment.start < segment.end);
    });
    std::stable_sort(segments.begin(), segments.end(),
                     [](const DiarizationSegment& a, const DiarizationSegment& b) { return a.start < b.start; });
    // Totals are complete before any label is judged. Two turns of 1.2 and 0.9 seconds add up to
    // 2.1 and both stay; a single turn of 1.5 is dropped.
    std::map<QString, double> totals;
    for (const DiarizationSegment& segment : segments)
        totals[segment.label] += double(segment.end - segment.start);
    std::map<QString, QString> ids;
    QList<MeetingSpeakerSpan> spans;
    for (const DiarizationSegment& segment : segments) {
        if (totals[segment.label] < kMinimumSpeakingSeconds)
            continue;
        // The new entry already counts in ids.size(), so numbering starts at 1 and follows first
        // appearance. If B speaks 3 seconds, then A 1, then C 4, B is speaker-1 and C is
        // speaker-2; A takes no number.
        auto [it, added] = ids.try_emplace(segment.label);
        if (added)
            it->second = QStringLiteral("speaker-%1").arg(ids.size());
        spans.append({it->second, double(segment.start), double(segment.end)});
    }
    return spans;
}

} // namespace korvel
