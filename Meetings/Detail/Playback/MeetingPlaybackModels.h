#pragma once
// The models of the playback row, the progress slider, the meeting map and the now-playing
// bar. The store-level state (`MeetingPlaybackModel`, `MeetingNowPlayingModel`) never watches
// the playback clock; only `MeetingPlaybackTime` does, so a clock tick reaches nothing but the
// time texts, the slider and the playhead. Each model reads its properties again after the
// store changed and notifies only those that moved: a recording's second or a clock tick
// re-evaluates no binding whose value stays.

#include "Core/PropertyNotifier.h"
#include "Meetings/Detail/Playback/MeetingMapGeometry.h"
#include "Meetings/Detail/Playback/MeetingMapMarksModel.h"
#include "Meetings/Views/MeetingStoreView.h"

#include <optional>

namespace korvel {

// One meeting's playback controls: the row, the slider's range, the map's marks and presses.
class MeetingPlaybackModel : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    // Each group of properties has its own signal, emitted only when one of its values moved.
    Q_PROPERTY(bool hasMeeting READ hasMeeting NOTIFY audioChanged)
    Q_PROPERTY(bool hasAudio READ hasAudio NOTIFY audioChanged)
    Q_PROPERTY(bool showsMap READ showsMap NOTIFY audioChanged)
    Q_PROPERTY(QString noAudioText READ noAudioText NOTIFY audioChanged)
    Q_PROPERTY(bool controlsEnabled READ controlsEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool mapEnabled READ mapEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString mapHelp READ mapHelp NOTIFY enabledChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY playingChanged)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY playingChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(double sliderMaximum READ sliderMaximum NOTIFY durationChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY durationChanged)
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
    void audioChanged();
    void enabledChanged();
    void playingChanged();
    void durationChanged();
    void scrubbingChanged();

private:
    void watchPlayback();
    void seek(const MeetingMapSeek& seek);
    void refreshMarks();

    PropertyNotifier m_notifier{this, {"scrubbingChanged"}};
    std::optional<MeetingMapPress> m_press;
    QList<QMetaObject::Connection> m_playbackConnections;
    MeetingMapMarksModel m_marks{this};
};

// The current time of one meeting (the clock's while it owns the playhead, else 0), for the
// views that show a position.
class MeetingPlaybackTime : public MeetingRecordView {
    Q_OBJECT
    QML_ELEMENT
    // The time and the slider's value move with every clock tick, the texts once a second.
    Q_PROPERTY(double time READ time NOTIFY timeChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY timeTextChanged)
    // The slider's value: never past the meeting's length.
    Q_PROPERTY(double position READ position NOTIFY timeChanged)
    // "4:05 / 1:05:00".
    Q_PROPERTY(QString progressText READ progressText NOTIFY timeTextChanged)
    // The playhead shows for the meeting that owns it, playing or paused.
    Q_PROPERTY(bool ownsPlayhead READ ownsPlayhead NOTIFY ownsPlayheadChanged)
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
    void timeTextChanged();
    void ownsPlayheadChanged();

private:
    void watchClock();

    PropertyNotifier m_notifier{this};
    QList<QMetaObject::Connection> m_clockConnections;
};

// The now-playing bar: the meeting whose playhead is set, while its record is in the library.
class MeetingNowPlayingModel : public MeetingStoreView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY meetingChanged)
    Q_PROPERTY(QString meetingId READ meetingId NOTIFY meetingChanged)
    Q_PROPERTY(QString title READ title NOTIFY meetingChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(QString playSymbol READ playSymbol NOTIFY playingChanged)
    Q_PROPERTY(QString playLabel READ playLabel NOTIFY playingChanged)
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

signals:
    void meetingChanged();
    void playingChanged();

private:
    const MeetingRecord* meeting() const;
    void watchPlayback();

    PropertyNotifier m_notifier{this};
    QList<QMetaObject::Connection> m_playbackConnections;
};

} // namespace korvel
