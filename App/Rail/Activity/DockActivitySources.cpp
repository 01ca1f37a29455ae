/*
 * Turns the signals of the module stores into a few activity signals for the live-activity model.
 * The start() methods here connect to the store, then run their handlers once by hand to deliver
 * the current state, so listeners must be connected beforehand. The recorder, media and count
 * handlers remember their last value and drop repeats; the meeting handlers pass every change on.
 */
#include "App/Rail/Activity/DockActivitySources.h"

#include "App/Rail/Activity/ReminderAlarmSnapshot.h"
#include "App/Rail/Activity/WholeSeconds.h"
#include "Meetings/Store/MeetingStore.h"
#include "Modules/Media/MediaStore.h"
#include "Modules/Recorder/RecorderStore.h"

#include <chrono>

namespace korvel {

namespace {

using namespace std::chrono_literals;

constexpr Duration kPlaybackDebounce = 100ms;

} // namespace

DockReminderSource::DockReminderSource(RemindersStore& store, QObject* parent) : QObject(parent), m_store(store) {}

void DockReminderSource::start()
{
    auto connection = [this] {
        const RemindersConnectionState state = m_store.connectionState();
        if (m_lastConnectionState == state)
            return;
        m_lastConnectionState = state;
        deliver();
    };
    connect(&m_store, &RemindersStore::remindersChanged, this, &DockReminderSource::deliver);
    connect(&m_store, &RemindersStore::connectionStateChanged, this, connection);
    connect(&m_store, &RemindersStore::isLoadingChanged, this, &DockReminderSource::deliver);
    connection();
}

void DockReminderSource::deliver()
{
    std::vector<ReminderDueSnapshot> snapshots;
    // Without a connection the list goes out empty, whatever the store still holds, which makes
    // the model idle the badge and end the reminder notice. A reminder that yields no snapshot is
    // left out.
    if (m_store.connectionState() == RemindersConnectionState::connected) {
        for (const Reminder& reminder : m_store.reminders()) {
            if (std::optional<ReminderDueSnapshot> snapshot = reminderAlarmSnapshot(reminder))
                snapshots.push_back(std::move(*snapshot));
        }
    }
    emit changed(snapshots, m_store.isLoading());
}

DockRecorderSource::DockRecorderSource(RecorderStore& store, QObject* parent) : QObject(parent), m_store(store) {}

void DockRecorderSource::start()
{
    auto recording = [this] {
        // Elapsed time is reduced to whole seconds before the comparison, so changes that give the
        // same second send nothing.
        const DockVoiceRecording recording{m_store.isRecording(), m_store.isPaused(), wholeSeconds(m_store.elapsedTime())};
        if (m_last == recording)
            return;
        m_last = recording;
        emit changed(recording);
    };
    connect(&m_store, &RecorderStore::isRecordingChanged, this, recording);
    connect(&m_store, &RecorderStore::isPausedChanged, this, recording);
    connect(&m_store, &RecorderStore::elapsedTimeChanged, this, recording);
    recording();
}

DockMeetingSource::DockMeetingSource(MeetingStore& store, QObject* parent) : QObject(parent), m_store(store) {}

void DockMeetingSource::start()
{
    MeetingRecordingControl* control = &m_store.recording();
    // A change of one value sends all three, so a pause arrives together with its meeting id and
    // elapsed time.
    auto recording = [this, control] {
        emit recordingChanged(control->activeMeetingID(), control->elapsed(), control->isPaused());
    };
    connect(control, &MeetingRecordingControl::activeMeetingIDChanged, this, recording);
    connect(control, &MeetingRecordingControl::elapsedChanged, this, recording);
    connect(control, &MeetingRecordingControl::isPausedChanged, this, recording);
    recording();

    MeetingCallWatch* calls = &m_store.callWatch();
    auto attention = [this, calls] {
        // Only the deadline of the countdown is passed on, and it is empty when none runs.
        const std::optional<MeetingAutoStopCountdown> countdown = calls->autoStopCountdown();
        emit attentionChanged(calls->callOffer(),
                              countdown ? std::optional<ReferenceDate>(countdown->deadline) : std::nullopt);
    };
    connect(calls, &MeetingCallWatch::callOfferChanged, this, attention);
    connect(calls, &MeetingCallWatch::autoStopCountdownChanged, this, attention);
    attention();
}

DockMediaSource::DockMediaSource(MediaStore& store, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_store(store), m_scheduler(scheduler)
{
}

void DockMediaSource::start()
{
    auto glyph = [this] {
        // Without a title the glyph is idle even while something plays.
        const DockGlyphActivity glyph = m_store.trackTitle().isEmpty()
            ? DockGlyphActivity::idle()
            : DockGlyphActivity::media(m_store.isPlaying(), wholeSeconds(m_store.elapsedTime()));
        if (m_lastGlyph == glyph)
            return;
        m_lastGlyph = glyph;
        emit glyphChanged(glyph);
    };
    connect(&m_store, &MediaStore::isPlayingChanged, this, glyph);
    connect(&m_store, &MediaStore::trackTitleChanged, this, glyph);
    connect(&m_store, &MediaStore::elapsedTimeChanged, this, glyph);
    glyph();

    auto ended = [this] {
        const bool playing = m_store.isPlaying();
        if (m_lastIsPlaying == playing)
            return;
        m_lastIsPlaying = playing;
        if (!playing)
            emit stopped();
    };
    // Connected after the glyph handler; Qt calls slots in connection order, so on a stop the
    // glyph changes before stopped() goes out.
    connect(&m_store, &MediaStore::isPlayingChanged, this, ended);
    ended();

    auto playback = [this] {
        const DockMediaPlayback playback{m_store.isPlaying(), m_store.trackTitle(), m_store.sourceName()};
        if (m_lastPlayback == playback)
            return;
        // Remembers the last playback seen, not the last one sent: a switch from A to B and back
        // within 100 ms still sends A. The timer captures the playback by value, so its signal
        // carries the state that started it.
        m_lastPlayback = playback;
        m_debounce = m_scheduler.after(kPlaybackDebounce, [this, playback] { emit playbackChanged(playback); });
    };
    connect(&m_store, &MediaStore::isPlayingChanged, this, playback);
    connect(&m_store, &MediaStore::trackTitleChanged, this, playback);
    connect(&m_store, &MediaStore::sourceNameChanged, this, playback);
    playback();
}

void DockCountSource::deliver()
{
    const int count = m_count();
    // Rises and falls are sent alike: after 2, another 2 sends nothing, while 3 or 1 does.
    if (m_last == count)
        return;
    m_last = count;
    emit countChanged(count);
}

} // namespace korvel

#include "moc_DockActivitySources.cpp"
