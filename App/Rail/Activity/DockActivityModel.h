#pragma once
// The live-activity model: turns the module stores into the glyphs, the peek, the notice and
// the due reminders the rails show. It follows one source per module (`DockActivitySources.h`,
// which watch the stores and drop repeats), ticks on the scheduler (expiring notices,
// reloading the calendar every 30 s, presenting due reminders): once a second while a value it
// shows changes by the second or something falls due within 30 s, else every 30 s. It decides
// which module peeks and holds the notice; the calendar glyph (`RailAgenda.h`), the playback's
// qualification (`RailMediaQualifier.h`) and the user's dismissals (`RailPeekDismissals.h`)
// are kept beside it. Main thread only.

#include "Core/Clock.h"
#include "Core/ReferenceDate.h"
#include "Meetings/CallDetection/MeetingDetectedCall.h"
#include "Modules/Reminders/RemindersStore.h"
#include "App/Rail/Activity/DockActivity.h"
#include "App/Rail/Activity/DockActivitySettings.h"
#include "App/Rail/Activity/DockActivitySources.h"
#include "App/Rail/Activity/RailAgenda.h"
#include "App/Rail/Activity/RailMediaQualifier.h"
#include "App/Rail/Activity/RailPeekDismissals.h"
#include "App/Rail/Activity/ReminderAlertState.h"

#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

class CalendarStore;
class ClipboardStore;
class FileTrayStore;
class MediaStore;
class MeetingStore;
class RecorderStore;

// The stores the model reads; without a reminders store there is no reminder input.
struct DockActivityStores {
    CalendarStore& calendar;
    RecorderStore& recorder;
    MeetingStore& meetings;
    MediaStore& media;
    FileTrayStore& tray;
    ClipboardStore& clipboard;
    RemindersStore* reminders = nullptr;
};

class DockActivityModel final : public DockActivity {
    Q_OBJECT
public:
    // `playMeetingChime` plays the user's meeting chime at the user's volume. `alerts` records
    // the presented reminder alarms; without it nothing is presented.
    DockActivityModel(DockActivityStores stores, std::unique_ptr<DockActivitySettings> settings,
                      std::function<void()> playMeetingChime, std::unique_ptr<ReminderAlertState> alerts,
                      const Clock& clock, Scheduler& scheduler, QObject* parent = nullptr);
    ~DockActivityModel() override;

    const DockGlyphs& glyphs() const override { return m_glyphs; }
    QString peekID() const override { return m_peekID; }
    QString noticeID() const override { return m_noticeID; }
    QStringList dueReminderIDs() const override { return m_dueReminderIDs; }
    bool isDraggingFiles() const override { return m_isDraggingFiles; }
    void setDraggingFiles(bool dragging) override;
    bool isPeekHovered() const override { return m_isPeekHovered; }
    void setPeekHovered(bool hovered) override;
    void setCanPresentReminder(std::function<bool()> gate) override { m_canPresentReminder = std::move(gate); }

    void acknowledgeNotice(const QString& moduleID) override;
    void dismissPeek(const QString& moduleID) override;
    void restorePeek(const QString& moduleID) override;
    bool canManagePeek(const QString& moduleID) const override;
    bool isPeekDismissed(const QString& moduleID) const override;

    // One tick of the timer; public for the benchmark.
    void tick(ReferenceDate now);

private:
    void subscribe();
    ReferenceDate now() const { return m_clock.now(); }
    void setGlyph(const DockGlyphActivity& glyph, const QString& moduleID);
    void setNotice(const QString& moduleID, std::optional<ReferenceDate> until);
    void setPeek(const QString& moduleID);
    void setDueReminderIDs(QStringList ids);

    // Inputs.
    void reminderInput(const std::vector<ReminderDueSnapshot>& snapshots, bool isLoading);
    void recorderActivity(const DockVoiceRecording& activity);
    void countInput(int count, const QString& moduleID);
    void playbackStopped();
    void playbackChanged(const DockMediaPlayback& playback);
    void preferencesChanged();

    // Agenda.
    void nextEventInput();
    void updateCalendar(ReferenceDate now);
    void setMeetingRecording(std::optional<QUuid> id, double elapsed, bool isPaused);
    void setMeetingAttention(std::optional<MeetingDetectedCall> callOffer, std::optional<ReferenceDate> stopDeadline);

    // Reminders.
    void updateReminderAlarms(std::vector<ReminderDueSnapshot> snapshots, ReferenceDate now);
    void updateReminders(ReferenceDate now);

    // Peek and notice arbitration.
    bool isEnabled(const QString& moduleID) const { return m_settings->isEnabled(moduleID); }
    bool allowsPeek(const QString& moduleID) const { return m_settings->allowsPeek(moduleID); }
    bool isPersistent(const QString& moduleID) const { return m_settings->peeksPersistently(moduleID); }
    void announce(const QString& moduleID);
    void clearNotice(const QString& moduleID);
    void updatePeek(ReferenceDate now);
    // Sets the tick's interval for what is shown and due at `now`.
    void pace(ReferenceDate now);
    bool needsSecondTicks(ReferenceDate now) const;
    QString choosePeek() const;
    RailPeekShowing showing() const;

    CalendarStore& m_calendar;
    QPointer<MeetingStore> m_meetings;
    std::unique_ptr<DockActivitySettings> m_settings;
    std::function<void()> m_playMeetingChime;
    std::unique_ptr<ReminderAlertState> m_reminderAlertState;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    RailAgenda m_agenda;
    RailMediaQualifier m_mediaQualifier;
    RailPeekDismissals m_dismissals;

    QString m_peekID;
    DockGlyphs m_glyphs;
    QString m_noticeID;
    QStringList m_dueReminderIDs;
    std::function<bool()> m_canPresentReminder = [] { return false; };
    std::vector<ReminderDueSnapshot> m_reminderSnapshots;
    bool m_reminderSourceIsLoading = false;
    QStringList m_persistentNotices;
    TimerHandle m_timer;
    Duration m_tickInterval{0};
    std::optional<ReferenceDate> m_noticeUntil;
    bool m_isRecording = false;
    bool m_isDraggingFiles = false;
    bool m_isPeekHovered = false;
    std::optional<ReferenceDate> m_lastCalendarRefresh;

    // The inputs, one per module; no reminders source without a reminders store.
    std::unique_ptr<DockReminderSource> m_reminderSource;
    DockRecorderSource m_recorderSource;
    DockMeetingSource m_meetingSource;
    DockMediaSource m_mediaSource;
    DockCountSource m_fileSource;
    DockCountSource m_clipboardSource;
};

} // namespace korvel
