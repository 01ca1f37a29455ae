#pragma once
// The models of the playback row, the progress slider, the meeting map and the now-playing
// bar. The store-level state (`MeetingPlaybackModel`, `MeetingNowPlayingModel`) never watches
// the playback clock; only `MeetingPlaybackTime` does, so a clock tick reaches nothing but the
// time texts, the slider and the playhead.

#include "Meetings/Detail/Playback/MeetingMapGeometry.h"
#include "Meetings/Detail/Playback/MeetingMapMarksModel.h"
#include "Meetings/Views/MeetingStoreView.h"

#include <optional>

namespace korvel {

// One meeting's playback controls: the row, the slider's range, the map's marks and presses.
class MeetingPlaybackModel : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasMeeting READ hasMeeting NOTIFY changed)
    Q_PROPERTY(bool hasAudio READ hasAudio NOTIFY changed)
    Q_PROPERTY(bool showsMap READ showsMap NOTIFY changed)
    Q_PROPERTY(QString noAudioText READ noAudioText NOTIFY changed)
    Q_PROPERTY(bool controlsEnabled READ controlsEnabled NOTIFY changed)
    Q_PROPERTY(bool mapEnabled READ mapEnabled NOTIFY changed)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY changed)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY changed)
    Q_PROPERTY(double duration READ duration NOTIFY changed)
    Q_PROPERTY(double sliderMaximum READ sliderMaximum NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    Q_PROPERTY(QString mapHelp READ mapHelp NOTIFY changed)
    // The map's marks, changed row by row with the meeting.
    Q_PROPERTY(korvel::MeetingMapMarksModel* marks READ marks CONSTANT)
    Q_PROPERTY(bool scrubbing READ scrubbing NOTIFY scrubbingChanged)
public:
    explicit MeetingPlaybackModel(QObject* parent = nullptr);

    bool hasMeeting() const { return meeting() != nullptr; }
    bool hasAudio() const;
    bool showsMap() const;
    QString noAudioText() const;
    bool controlsEnabled() const;
    bool mapEnabled() const;
    bool isPlaying() const;
    QString playSymbol() const;
    QString playLabel() const;
    double duration() const;
    double sliderMaximum() const;
    QString durationText() const;
    QString mapHelp() const;
    MeetingMapMarksModel* marks() { return &m_marks; }
    bool scrubbing() const { return m_press && m_press->scrubbing(); }

    // The play/pause button.
    Q_INVOKABLE void play();
    // The slider: positions playback without starting it.
    Q_INVOKABLE void seekTo(double time);
    // A mark's button: plays from the mark.
    Q_INVOKABLE void playFrom(double time);
    // One accessibility step of the map: +1 or −1 times 15 s from the current time.
    Q_INVOKABLE void step(int direction);
    // A press on the bar, in bar coordinates.
    Q_INVOKABLE void pressBegan(double x);
    Q_INVOKABLE void pressMoved(double x, double width);
    Q_INVOKABLE void pressEnded(double x, double width);
    // Map geometry for the views.
    Q_INVOKABLE double markX(double time, double width) const;
    Q_INVOKABLE double hoverTime(double x, double width) const;
    Q_INVOKABLE QString hoverText(double hoverTime) const;

signals:
    void scrubbingChanged();

private:
    void watchPlayback();
    void seek(const MeetingMapSeek& seek);
    void refreshMarks();

    std::optional<MeetingMapPress> m_press;
    QList<QMetaObject::Connection> m_playbackConnections;
    MeetingMapMarksModel m_marks{this};
};

// The current time of one meeting (the clock's while it owns the playhead, else 0), for the
// views that show a position.
class MeetingPlaybackTime : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double time READ time NOTIFY timeChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeChanged)
    // The slider's value: never past the meeting's length.
    Q_PROPERTY(double position READ position NOTIFY timeChanged)
    // "4:05 / 1:05:00".
    Q_PROPERTY(QString progressText READ progressText NOTIFY timeChanged)
    // The playhead shows for the meeting that owns it, playing or paused.
    Q_PROPERTY(bool ownsPlayhead READ ownsPlayhead NOTIFY timeChanged)
public:
    explicit MeetingPlaybackTime(QObject* parent = nullptr);

    double time() const;
    QString timeText() const;
    double position() const;
    QString progressText() const;
    bool ownsPlayhead() const;
    Q_INVOKABLE double playheadX(double width) const;

signals:
    void timeChanged();

private:
    void watchClock();

    QList<QMetaObject::Connection> m_clockConnections;
};

// The now-playing bar: the meeting whose playhead is set, while its record is in the library.
class MeetingNowPlayingModel : public MeetingStoreView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString meetingId READ meetingId NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY changed)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY changed)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY changed)
    Q_PROPERTY(QString stopLabel READ stopLabel CONSTANT)
public:
    explicit MeetingNowPlayingModel(QObject* parent = nullptr);

    bool shown() const { return meeting() != nullptr; }
    QString meetingId() const;
    QString title() const;
    bool isPlaying() const;
    QString playSymbol() const;
    QString playLabel() const;
    QString stopLabel() const;

    Q_INVOKABLE void play();
    Q_INVOKABLE void stop();

private:
    const MeetingRecord* meeting() const;
    void watchPlayback();

    QList<QMetaObject::Connection> m_playbackConnections;
};

} // namespace korvel
