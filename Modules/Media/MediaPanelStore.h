#pragma once
// What the media panel uses of the now-playing store besides what the shell does: the track's
// artist and length, the position, the artwork as the panel shows it, the status line and the
// transport.

#include "Modules/Media/MediaStore.h"

#include <QImage>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class MediaPanelStore : public MediaStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application's store factory.")
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(QString trackTitle READ trackTitle NOTIFY trackTitleChanged)
    Q_PROPERTY(QString trackArtist READ trackArtist NOTIFY trackChanged)
    Q_PROPERTY(QString sourceName READ sourceName NOTIFY sourceNameChanged)
    Q_PROPERTY(double elapsedTime READ elapsedTime NOTIFY elapsedTimeChanged)
    Q_PROPERTY(double trackDuration READ trackDuration NOTIFY trackChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QImage artwork READ artwork NOTIFY artworkChanged)
    Q_PROPERTY(bool hasArtwork READ hasArtwork NOTIFY artworkChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
public:
    using MediaStore::MediaStore;

    // The current track's artist; empty when unknown.
    virtual QString trackArtist() const = 0;
    // The current track's length in seconds; 0 while unknown.
    virtual double trackDuration() const = 0;
    // The played share of the track, 0…1.
    virtual double progress() const = 0;
    bool hasArtwork() const { return !artwork().isNull(); }
    // What the panel says instead of a track: waiting for one, or why the helper failed;
    // empty while a track is known.
    virtual QString statusMessage() const = 0;
    // Seeks to `fraction` of the duration (clamped to 0…1); ignored while the duration is unknown.
    Q_INVOKABLE virtual void seek(double fraction, bool playing) = 0;
    // A transport command: "previous", "toggle" or "next".
    Q_INVOKABLE virtual void send(const QString& command) = 0;

signals:
    void trackChanged();
    void progressChanged();
    void statusMessageChanged();
};

} // namespace korvel
