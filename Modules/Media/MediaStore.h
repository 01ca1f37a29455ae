#pragma once
// What the shell and the rails use of the now-playing store.

#include <QObject>
#include <QString>

namespace korvel {

class MediaStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The system player is playing.
    virtual bool isPlaying() const = 0;
    // Title of the current track; empty when nothing is loaded.
    virtual QString trackTitle() const = 0;
    // Display name of the playing application; empty when unknown.
    virtual QString sourceName() const = 0;
    // Playback position in seconds; it comes from the player and may be any value.
    virtual double elapsedTime() const = 0;
    // A rail shows the media module: the spectrum runs only while it is visible.
    virtual void setSpectrumVisible(bool visible) = 0;

signals:
    void isPlayingChanged();
    void trackTitleChanged();
    void sourceNameChanged();
    void elapsedTimeChanged();
};

} // namespace korvel
