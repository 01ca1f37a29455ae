#pragma once
// What the shell, the rails and the activity model use of the now-playing store.

#include "Modules/Media/MediaSpectrumStore.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

namespace korvel {

class MediaStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(korvel::MediaSpectrumStore* spectrum READ spectrum CONSTANT)
    Q_PROPERTY(QList<QColor> spectrumPalette READ spectrumPalette NOTIFY spectrumPaletteChanged)
public:
    using QObject::QObject;

    // The system player is playing.
    virtual bool isPlaying() const = 0;
    // Title of the current track; empty when nothing is loaded.
    virtual QString trackTitle() const = 0;
    // Display name of the playing application; empty when unknown.
    virtual QString sourceName() const = 0;
    // Playback position in seconds; finite and not negative.
    virtual double elapsedTime() const = 0;
    // The system-audio spectrum the rail's backdrop draws; none when there is no spectrum.
    virtual MediaSpectrumStore* spectrum() const = 0;
    // Four colours for the spectrum, drawn from the artwork.
    virtual QList<QColor> spectrumPalette() const = 0;
    // The decoded artwork of the current track; null when there is none.
    virtual QImage artwork() const = 0;
    // Whether the spectrum is on screen: a shown rail window has the media panel open. The
    // spectrum runs only then, and only while something plays.
    virtual void setSpectrumVisible(bool visible) = 0;

signals:
    void isPlayingChanged();
    void trackTitleChanged();
    void sourceNameChanged();
    void elapsedTimeChanged();
    void spectrumPaletteChanged();
    void artworkChanged();
};

} // namespace korvel
