#pragma once
// The now-playing store: what the system plays, as the helper reports it, with the position
// advanced between reports every 0.5 s, the artwork and its palette, seeking, and the
// spectrum run while the media panel is visible and something plays.

#include "Core/Clock.h"
#include "Core/Revision.h"
#include "Core/SerialWorker.h"
#include "Modules/Media/MediaHelperConnection.h"
#include "Modules/Media/MediaSpectrumStore.h"
#include "Modules/Media/MediaPanelStore.h"
#include "Rendering/Media/MediaArtworkPalette.h"

#include <QImage>

#include <memory>

namespace korvel {

class SystemMediaStore final : public MediaPanelStore {
    Q_OBJECT
    Q_PROPERTY(QString trackAlbum READ trackAlbum NOTIFY trackChanged)
    Q_PROPERTY(int artworkRevision READ artworkRevision NOTIFY artworkChanged)
public:
    static constexpr double kProgressIntervalSeconds = 0.5;
    // The helper (an interpreter loading the bridge library) starts this long after the store,
    // so that it does not compete with Korvel's own start for the processor.
    static constexpr double kHelperStartDelaySeconds = 1;

    // Starts the helper through `connection` after kHelperStartDelaySeconds; `spectrum` is started and stopped
    // only by this store.
    SystemMediaStore(std::unique_ptr<MediaHelperConnection> connection, std::unique_ptr<MediaSpectrumStore> spectrum,
                     Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);
    ~SystemMediaStore() override;

    bool isPlaying() const override { return m_isPlaying; }
    QString trackTitle() const override { return m_trackTitle; }
    QString trackArtist() const override { return m_trackArtist; }
    QString trackAlbum() const { return m_trackAlbum; }
    QString sourceName() const override { return m_sourceName; }
    double elapsedTime() const override { return m_elapsedTime; }
    double trackDuration() const override { return m_trackDuration; }
    double progress() const override { return m_progress; }
    QImage artwork() const override { return m_artwork; }
    // Changes with every new artwork, for views to reload the image.
    int artworkRevision() const { return m_artworkRevision; }
    QList<QColor> spectrumPalette() const override { return MediaArtworkPalette::toColors(m_palette); }
    const MediaSpectrumPalette& palette() const { return m_palette; }
    QString statusMessage() const override { return m_statusMessage; }
    MediaSpectrumStore* spectrum() const override { return m_spectrum.get(); }
    bool isSpectrumVisible() const { return m_isSpectrumVisible; }

    void setSpectrumVisible(bool visible) override;
    void seek(double fraction, bool playing) override;
    void send(const QString& command) override;

    static QString waitingMessage();
    // Text that isn't strict Base64 (standard alphabet, "=" padding, nothing else): nullopt.
    static std::optional<QByteArray> decodeBase64(const QString& text);

private:
    void apply(const MediaSnapshot& snapshot);
    void fail(const QString& message);
    void advanceProgress();
    void updateProgress();
    void updateArtwork(const QString& text);
    void setArtwork(QImage image, const MediaSpectrumPalette& palette);
    void setElapsedTime(double seconds);
    void setStatusMessage(const QString& message);
    void updateSpectrum();

    std::unique_ptr<MediaHelperConnection> m_connection;
    std::unique_ptr<MediaSpectrumStore> m_spectrum;
    Clock& m_clock;
    Scheduler& m_scheduler;

    bool m_isPlaying = false;
    QString m_trackTitle;
    QString m_trackArtist;
    QString m_trackAlbum;
    QString m_sourceName;
    double m_elapsedTime = 0;
    double m_trackDuration = 0;
    double m_progress = 0;
    QImage m_artwork;
    int m_artworkRevision = 0;
    MediaSpectrumPalette m_palette = MediaArtworkPalette::neutral;
    QString m_statusMessage;

    QString m_sourceBundleIdentifier;
    QString m_artworkData;
    RevisionCounter m_artworkDecodes; // only the newest artwork's result is applied
    ReferenceDate m_lastProgressUpdate;
    double m_playbackRate = 0;
    bool m_isSpectrumVisible = false;
    TimerHandle m_progressTimer;
    TimerHandle m_helperStart;
    // Decodes artwork and extracts its palette.
    SerialWorker m_artworkWorker{QStringLiteral("app.korvel.media-artwork")};
};

} // namespace korvel
