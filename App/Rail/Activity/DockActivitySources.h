#pragma once
// The live-activity model's inputs, one per module: each watches its store, drops repeated
// values and delivers its value once when started, then on each change. Main thread only.

#include "App/Rail/Activity/DockActivity.h"
#include "App/Rail/Activity/ReminderDueSnapshot.h"
#include "Core/Clock.h"
#include "Core/ReferenceDate.h"
#include "Meetings/CallDetection/MeetingDetectedCall.h"
#include "Modules/Reminders/RemindersStore.h"

#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace korvel {

class MediaStore;
class MeetingStore;
class RecorderStore;

// The voice recording, in whole seconds.
struct DockVoiceRecording {
    bool isRecording = false;
    bool isPaused = false;
    int elapsed = 0;
    bool operator==(const DockVoiceRecording&) const = default;
};

// What the media module plays.
struct DockMediaPlayback {
    bool isPlaying = false;
    QString title;
    QString source;
    bool operator==(const DockMediaPlayback&) const = default;
};

// The reminders' alarms (none unless connected) and whether the store is loading; a repeated
// connection state is dropped, every change of the list or the loading passes.
class DockReminderSource : public QObject {
    Q_OBJECT
public:
    DockReminderSource(RemindersStore& store, QObject* parent = nullptr);
    void start();

signals:
    void changed(const std::vector<ReminderDueSnapshot>& snapshots, bool isLoading);

private:
    void deliver();

    RemindersStore& m_store;
    std::optional<RemindersConnectionState> m_lastConnectionState;
};

// The voice recording, repeats dropped.
class DockRecorderSource : public QObject {
    Q_OBJECT
public:
    DockRecorderSource(RecorderStore& store, QObject* parent = nullptr);
    void start();

signals:
    void changed(const DockVoiceRecording& recording);

private:
    RecorderStore& m_store;
    std::optional<DockVoiceRecording> m_last;
};

// The meeting recording, and what asks for attention while one may start or end: the call
// offer and the deadline of a pending automatic stop.
class DockMeetingSource : public QObject {
    Q_OBJECT
public:
    DockMeetingSource(MeetingStore& store, QObject* parent = nullptr);
    void start();

signals:
    void recordingChanged(std::optional<QUuid> id, double elapsed, bool isPaused);
    void attentionChanged(std::optional<MeetingDetectedCall> callOffer, std::optional<ReferenceDate> stopDeadline);

private:
    MeetingStore& m_store;
};

// The media module: its glyph (repeats dropped), the end of playback (only a change to not
// playing passes) and the playback itself (repeats dropped, then debounced; the first value
// arrives after the debounce too).
class DockMediaSource : public QObject {
    Q_OBJECT
public:
    DockMediaSource(MediaStore& store, Scheduler& scheduler, QObject* parent = nullptr);
    void start();

signals:
    void glyphChanged(const DockGlyphActivity& glyph);
    void stopped();
    void playbackChanged(const DockMediaPlayback& playback);

private:
    MediaStore& m_store;
    Scheduler& m_scheduler;
    std::optional<DockGlyphActivity> m_lastGlyph;
    std::optional<bool> m_lastIsPlaying;
    std::optional<DockMediaPlayback> m_lastPlayback;
    TimerHandle m_debounce;
};

// A module's count (repeats dropped) and its revision: a raised revision announces the
// module, the value at start does not.
class DockCountSource : public QObject {
    Q_OBJECT
public:
    template <class Store>
    DockCountSource(Store& store, int (Store::*count)() const, void (Store::*countChanged)(),
                    void (Store::*revisionChanged)(), QObject* parent = nullptr)
        : QObject(parent), m_count([&store, count] { return (store.*count)(); })
    {
        m_connect = [this, &store, countChanged, revisionChanged] {
            connect(&store, countChanged, this, &DockCountSource::deliver);
            deliver();
            connect(&store, revisionChanged, this, &DockCountSource::announced);
        };
    }
    void start() { m_connect(); }

signals:
    void countChanged(int count);
    void announced();

private:
    void deliver();

    std::function<int()> m_count;
    std::function<void()> m_connect;
    std::optional<int> m_last;
};

} // namespace korvel
