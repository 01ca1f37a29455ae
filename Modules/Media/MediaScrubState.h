#pragma once
// The media view's scrubber (`MediaScrubState` in QML). Idle, the fraction follows the
// store's progress; while dragged it follows the finger alone, and the elapsed label follows
// it; the release asks for one seek to the fraction with the playing state the drag began with.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvel {

class MediaScrubState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The store's progress, 0 to 1.
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    // What the slider shows.
    Q_PROPERTY(double fraction READ fraction NOTIFY fractionChanged)
    Q_PROPERTY(bool isScrubbing READ isScrubbing NOTIFY isScrubbingChanged)
public:
    using QObject::QObject;

    double progress() const { return m_progress; }
    void setProgress(double progress);
    double fraction() const { return m_fraction; }
    bool isScrubbing() const { return m_isScrubbing; }
    bool wasPlayingBeforeScrub() const { return m_wasPlayingBeforeScrub; }

    // A drag began while the store was (or wasn't) playing.
    Q_INVOKABLE void begin(bool isPlaying);
    // The finger is at `fraction`.
    Q_INVOKABLE void move(double fraction);
    // The drag ended: one seekRequested, then idle.
    Q_INVOKABLE void end();
    // The elapsed label: the finger's place in the track while scrubbing, else `elapsed`.
    Q_INVOKABLE QString elapsedText(double duration, double elapsed) const;

signals:
    void progressChanged();
    void fractionChanged();
    void isScrubbingChanged();
    void seekRequested(double fraction, bool playing);

private:
    void setFraction(double fraction);

    double m_progress = 0;
    double m_fraction = 0;
    bool m_isScrubbing = false;
    bool m_wasPlayingBeforeScrub = false;
};

} // namespace korvel
