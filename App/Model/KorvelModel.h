#pragma once
// The one shared model: owns the preferences, every module store, the module catalogue,
// the live-activity model and the clipboard-paste callback; derives the modules the rail
// shows and which of them hold content, and wires the stores to each other (the voice
// recorder and a meeting recording exclude each other, the recorder follows the running
// meeting, both take their speech language from the preferences). Main thread only.

#include "App/Model/StoreFactory.h"
#include "Core/Clock.h"
#include "Shared/Catalog/KorvelModule.h"
#include "Shared/Catalog/KorvletDescriptor.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

class KorvelAgendaHooks;
class KorvelPreferences;
class LanguageModelClient;
class MeetingDetailServices;
class MeetingNotesAvailability;
struct ClipboardEntry;
struct RemindersMeetingHooks;

class KorvelModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList modulesWithContent READ modulesWithContent NOTIFY changed)
public:
    // Pastes a history entry into the previously active application for the rail with this id.
    using ClipboardPaste = std::function<void(const ClipboardEntry& entry, const QString& railID)>;

    // Builds every store through `factory`.
    KorvelModel(UserDefaults& defaults, std::unique_ptr<StoreFactory> factory,
                const Clock& clock = SystemClock::shared(), QObject* parent = nullptr);
    ~KorvelModel() override;

    KorvelPreferences& preferences() const { return *m_preferences; }
    UserDefaults& defaults() const { return m_defaults; }
    const Clock& clock() const { return m_clock; }
    CalculatorStore& calculator() const { return *m_calculator; }
    NotesStore& notes() const { return *m_notes; }
    RemindersStore& reminders() const { return *m_reminders; }
    CalendarStore& calendar() const { return *m_calendar; }
    RecorderStore& recorder() const { return *m_recorder; }
    MeetingStore& meetings() const { return *m_meetings; }
    MeetingRecordingPreferences& meetingRecording() const { return *m_meetingRecording; }
    MediaStore& media() const { return *m_media; }
    FileTrayStore& tray() const { return *m_tray; }
    ClipboardStore& clipboard() const { return *m_clipboard; }
    // Created on first use, then the same object for the model's life.
    MeetingScheduledRecordingController& meetingSchedule();
    MeetingNotesAvailability& meetingNotesAvailability();
    // The ways out of every meeting detail view: clipboard, mail composer, save dialog.
    MeetingDetailServices& meetingDetailServices();
    // Which speaker engine the meeting analysis runs, for the settings; null without one.
    QObject* meetingSpeakerEngine() const { return m_factory->meetingSpeakerEngine(); }
    // The application's one local language model client.
    std::shared_ptr<LanguageModelClient> languageModel();
    DockActivity& activity();

    const ClipboardPaste& pasteClipboardEntry() const { return m_pasteClipboardEntry; }
    void setPasteClipboardEntry(ClipboardPaste paste) { m_pasteClipboardEntry = std::move(paste); }
    // The reminders view's meeting title and open-notes hooks, from the meeting action item
    // that links to a reminder.
    RemindersMeetingHooks remindersMeetingHooks() const;
    // The agenda view's meeting hooks (card, join, search, featured brief); created on first use.
    KorvelAgendaHooks& agendaHooks();

    // All eight modules in catalogue order, with their catalogue accents.
    const std::vector<KorvelModule>& catalog() const { return m_catalog; }
    std::vector<KorvletDescriptor> descriptors() const;
    // The enabled modules in the user's order, each with the accent the user sees;
    // recomputed on every read.
    std::vector<KorvelModule> modules() const;
    // Ids of modules that hold something to show, in the order recorder, clipboard, files, notes.
    QStringList modulesWithContent() const { return m_modulesWithContent; }

    // The module that shows the running meeting recording: the agenda (focused on the
    // meeting's event) for a calendar meeting, else the capture module while it is enabled;
    // nullopt without a recording or when the destination is `unless`.
    std::optional<QString> meetingRecordingDestination(const std::optional<QString>& unless);

signals:
    // The modules, their colours or surface, or modulesWithContent changed.
    void changed();

private:
    // Appends a catalogue row; a duplicate id is a programming error and stops the process.
    void registerModule(KorvelModule module);
    void configureSpeech(const QString& language, bool autoTranscribe);
    void installGuards();
    void linkMeetingToRecorder();
    void subscribeToPreferences();
    void subscribeToContent();
    QStringList currentContent() const;

    std::unique_ptr<StoreFactory> m_factory;
    UserDefaults& m_defaults;
    const Clock& m_clock;
    QStringList m_modulesWithContent;
    std::unique_ptr<KorvelPreferences> m_preferences;
    std::unique_ptr<CalculatorStore> m_calculator;
    std::unique_ptr<NotesStore> m_notes;
    std::unique_ptr<RemindersStore> m_reminders;
    std::unique_ptr<CalendarStore> m_calendar;
    std::unique_ptr<RecorderStore> m_recorder;
    std::unique_ptr<MeetingStore> m_meetings;
    std::unique_ptr<MeetingRecordingPreferences> m_meetingRecording;
    std::unique_ptr<MeetingScheduledRecordingController> m_meetingSchedule;
    std::unique_ptr<MeetingNotesAvailability> m_meetingNotesAvailability;
    std::unique_ptr<MeetingDetailServices> m_meetingDetailServices;
    std::unique_ptr<MediaStore> m_media;
    std::unique_ptr<FileTrayStore> m_tray;
    std::unique_ptr<ClipboardStore> m_clipboard;
    ClipboardPaste m_pasteClipboardEntry;
    std::unique_ptr<DockActivity> m_activity;
    std::unique_ptr<KorvelAgendaHooks> m_agendaHooks;
    std::vector<KorvelModule> m_catalog;
    // Each handle keeps one pipeline alive; destroying it cancels the pipeline.
    std::unique_ptr<QObject> m_contentSubscription;
    std::unique_ptr<QObject> m_preferencesSubscription;
    std::unique_ptr<QObject> m_recorderPreferencesSubscription;
    std::unique_ptr<QObject> m_meetingSubscription;
};

} // namespace korvel
