/*
 * Turns the helper's snapshots into the state the media panel reads. Each snapshot passes through
 * apply(), which replaces the track fields, corrects the position for the snapshot's age and then
 * tells the views; a failure takes the same path with a default snapshot. Between snapshots a
 * timer moves the position on from m_lastProgressUpdate, which is reset whenever the position is
 * set, so no stretch of time counts twice. Artwork is decoded on a worker, and a revision check
 * decides whether the result is still wanted.
 */
#include "Modules/Media/SystemMediaStore.h"

#include "Modules/Media/MediaSpectrumStore.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace korvel {

namespace {

// A number from the helper as a position, duration or rate: finite and not negative.
double usable(double value)
{
    // NaN and infinity become 0 just as negative numbers do, so later sums and divisions start
    // from finite values.
    return std::isfinite(value) && value > 0 ? value : 0;
}

// A sum of usable numbers that overflowed, brought back to the largest finite one.
double finite(double value)
{
    // Only infinity is changed here. A NaN would pass through, so the operands of the sum must not
    // be NaN.
    return std::min(value, std::numeric_limits<double>::max());
}

// What the worker hands back. It keeps its defaults when the text is not valid Base64, and the
// null image and neutral palette then clear the artwork on show.
struct DecodedArtwork {
    QImage image;
    MediaSpectrumPalette palette = MediaArtworkPalette::neutral;
};

} // namespace

QString SystemMediaStore::waitingMessage()
{
    return QCoreApplication::translate("SystemMediaStore", "Play something and it will appear here.");
}

std::optional<QByteArray> SystemMediaStore::decodeBase64(const QString& text)
{
    // Qt's decoder accepts what this one refuses (white space, missing padding).
    if (text.size() % 4 != 0)
        return std::nullopt;
    // At most two trailing signs count as padding, and an "=" before them fails the alphabet test:
    // "QUI=" decodes to "AB", while "Q=I=" is refused.
    const qsizetype padding = text.endsWith(QLatin1String("==")) ? 2 : text.endsWith(QLatin1Char('=')) ? 1 : 0;
    for (qsizetype i = 0; i < text.size() - padding; ++i) {
        const char16_t c = text.at(i).unicode();
        const bool inAlphabet = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
                                || c == u'+' || c == u'/';
        if (!inAlphabet)
            return std::nullopt;
    }
    // Every character is known to be ASCII by now, so toLatin1() loses nothing.
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(*result);
}

SystemMediaStore::SystemMediaStore(std::unique_ptr<MediaHelperConnection> connection,
                                   std::unique_ptr<MediaSpectrumStore> spectrum, Clock& clock, Scheduler& scheduler,
                                   QObject* parent)
    : MediaPanelStore(parent),
      m_connection(std::move(connection)),
      m_spectrum(std::move(spectrum)),
      m_clock(clock),
      m_scheduler(scheduler),
      m_statusMessage(waitingMessage()),
      m_lastProgressUpdate(clock.now())
{
    // The callbacks are in place before the delayed start, so the first snapshot already has a
    // receiver.
    m_connection->setCallbacks([this](const MediaSnapshot& snapshot) { apply(snapshot); },
                               [this](const QString& message) { fail(message); });
    m_helperStart = m_scheduler.after(seconds(kHelperStartDelaySeconds), [this] { m_connection->start(); });
}

SystemMediaStore::~SystemMediaStore()
{
    m_progressTimer.cancel();
    // Cancelled before stop(), so a start that is still waiting cannot launch the helper
    // afterwards.
    m_helperStart.cancel();
    m_connection->stop();
}

void SystemMediaStore::apply(const MediaSnapshot& snapshot)
{
    const bool wasPlaying = m_isPlaying;
    // The comparisons come first because the assignments below overwrite the old values. Title,
    // artist and source bundle identify a track; a different album or duration alone counts only
    // as changed details.
    const bool trackChanged = snapshot.title != m_trackTitle || snapshot.artist != m_trackArtist
                              || snapshot.bundleIdentifier != m_sourceBundleIdentifier;

    const bool titleChanged = snapshot.title != m_trackTitle;
    const bool sourceChanged = snapshot.sourceName != m_sourceName;
    const bool detailsChanged = snapshot.artist != m_trackArtist || snapshot.album != m_trackAlbum
                                || usable(snapshot.duration) != m_trackDuration;
    m_isPlaying = snapshot.playing;
    m_trackTitle = snapshot.title;
    m_trackArtist = snapshot.artist;
    m_trackAlbum = snapshot.album;
    m_sourceName = snapshot.sourceName;
    m_sourceBundleIdentifier = snapshot.bundleIdentifier;
    m_trackDuration = usable(snapshot.duration);
    m_playbackRate = usable(snapshot.playbackRate);

    const ReferenceDate now = m_clock.now();
    // The snapshot describes the moment of its timestamp, and a playing track has moved on since.
    // With 50 s elapsed, a rate of 1.5 and a timestamp 4 s old, the position is 50 + 4 × 1.5 = 56
    // s. A timestamp of 0, or one ahead of the clock, gives an age of 0.
    double age = 0;
    if (snapshot.timestampEpoch > 0 && std::isfinite(snapshot.timestampEpoch))
        age = std::max(0.0, now.unixSeconds() - snapshot.timestampEpoch);
    const double advance = m_isPlaying ? age * m_playbackRate : 0;
    double elapsed = finite(usable(snapshot.elapsedTime) + advance);
    // An unknown duration is held as 0 and must not cap the position.
    if (m_trackDuration > 0)
        elapsed = std::min(elapsed, m_trackDuration);
    setElapsedTime(elapsed);
    m_lastProgressUpdate = now;

    if (trackChanged || snapshot.artwork != m_artworkData)
        updateArtwork(snapshot.artwork);
    updateProgress();
    setStatusMessage(m_trackTitle.isEmpty() ? waitingMessage() : QString());

    // The timer is touched only when playing starts or stops, so snapshots that arrive during
    // playback do not keep restarting it.
    if (wasPlaying != m_isPlaying) {
        // The elapsed time advances on its own only while something plays.
        if (m_isPlaying)
            m_progressTimer = m_scheduler.every(seconds(kProgressIntervalSeconds), [this] { advanceProgress(); });
        else
            m_progressTimer.cancel();
        emit isPlayingChanged();
    }
    if (titleChanged)
        emit trackTitleChanged();
    if (sourceChanged)
        emit sourceNameChanged();
    // The local trackChanged hides the signal of the same name, hence the this-> below.
    if (titleChanged || detailsChanged)
        emit this->trackChanged();
    if (wasPlaying != m_isPlaying)
        updateSpectrum();
}

void SystemMediaStore::fail(const QString& message)
{
    // apply() sets a status message of its own, so the failure's message has to come second.
    apply(MediaSnapshot{});
    setStatusMessage(message);
}

void SystemMediaStore::advanceProgress()
{
    const ReferenceDate now = m_clock.now();
    if (m_isPlaying && m_trackDuration > 0) {
        // The time really passed is used, not a fixed 0.5 s, so a late tick catches up. A clock
        // that was set back adds nothing.
        const double advance = std::max(0.0, now.secondsSince(m_lastProgressUpdate)) * m_playbackRate;
        setElapsedTime(std::min(m_trackDuration, m_elapsedTime + advance));
        updateProgress();
    }
    // Moved on even when the position did not advance, so that this time is not added by a later
    // tick.
    m_lastProgressUpdate = now;
}

void SystemMediaStore::updateProgress()
{
    double progress = 0;
    if (m_trackDuration > 0)
        progress = std::clamp(m_elapsedTime / m_trackDuration, 0.0, 1.0);
    if (!std::isfinite(progress))
        progress = 0;
    if (progress != m_progress) {
        m_progress = progress;
        emit progressChanged();
    }
}

void SystemMediaStore::updateArtwork(const QString& text)
{
    m_artworkData = text;
    // Advanced for empty text too: a decode still under way becomes stale and cannot bring an
    // image back after the artwork was cleared.
    const RevisionCounter::Revision revision = m_artworkDecodes.advance();
    if (text.isEmpty()) {
        setArtwork({}, MediaArtworkPalette::neutral);
        return;
    }
    // Base64, the image and its palette are worked out off the main thread; a newer
    // artwork makes the result stale.
    m_artworkWorker.run(
        [text] {
            DecodedArtwork decoded;
            if (const std::optional<QByteArray> bytes = decodeBase64(text)) {
                decoded.image = MediaArtworkPalette::decodeImage(*bytes);
                decoded.palette = MediaArtworkPalette::extract(decoded.image);
            }
            return decoded;
        },
        this,
        [this, revision](Outcome<DecodedArtwork> outcome) {
            if (!m_artworkDecodes.isCurrent(revision) || !outcome.ok())
                return;
            setArtwork(std::move(outcome.get().image), outcome.get().palette);
        });
}

void SystemMediaStore::setArtwork(QImage image, const MediaSpectrumPalette& palette)
{
    // Going from no image to no image is no change and leaves the revision alone.
    if (!image.isNull() || !m_artwork.isNull()) {
        m_artwork = std::move(image);
        m_artworkRevision += 1;
        emit artworkChanged();
    }
    if (palette != m_palette) {
        m_palette = palette;
        emit spectrumPaletteChanged();
    }
}

void SystemMediaStore::setElapsedTime(double seconds)
{
    if (seconds != m_elapsedTime) {
        m_elapsedTime = seconds;
        emit elapsedTimeChanged();
    }
}

void SystemMediaStore::setStatusMessage(const QString& message)
{
    if (message != m_statusMessage) {
        m_statusMessage = message;
        emit statusMessageChanged();
    }
}

void SystemMediaStore::updateSpectrum()
{
    if (m_isSpectrumVisible && m_isPlaying)
        m_spectrum->start();
    else
        m_spectrum->stop();
}

void SystemMediaStore::setSpectrumVisible(bool visible)
{
    if (visible == m_isSpectrumVisible)
        return;
    m_isSpectrumVisible = visible;
    updateSpectrum();
}

void SystemMediaStore::seek(double fraction, bool playing)
{
    if (!(m_trackDuration > 0))
        return;
    // A fraction of 0.25 in a 200 s track gives 50 s, and 1.4 is held to 200 s. Negative numbers
    // and NaN fail the comparison and give 0.
    const double position = (fraction > 0 ? std::min(fraction, 1.0) : 0.0) * m_trackDuration;
    m_connection->send(QStringLiteral("seek"), position, playing);
    // The new position shows at once, without waiting for the helper's next snapshot, and the next
    // tick counts from here.
    setElapsedTime(position);
    updateProgress();
    m_lastProgressUpdate = m_clock.now();
}

void SystemMediaStore::send(const QString& command)
{
    m_connection->send(command);
}

} // namespace korvel

#include "moc_SystemMediaStore.cpp"
