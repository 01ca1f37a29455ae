#pragma once
// Creates the stores the shared model owns; tests hand the model their own factory.

#include "Core/Clock.h"
#include "Core/ReferenceDate.h"

#include <QPointer>

#include <memory>

namespace korvel {

class CalculatorStore;
class CalendarStore;
class ClipboardStore;
class DockActivity;
class FileTrayStore;
class KorvelFeedback;
class KorvelModel;
class MediaStore;
class MeetingDetailServices;
class MeetingRecordingPreferences;
class MeetingNotesAvailability;
class MeetingScheduledRecordingController;
class MeetingStore;
class NotesStore;
class LanguageModelClient;
class LinkOpener;
class RecorderStore;
class RemindersStore;
class UserDefaults;

class KorvelStoreFactory {
public:
    // The activity model plays the meeting chime through `feedback` (none without it) and
    // times itself on `scheduler`.
    explicit KorvelStoreFactory(KorvelFeedback* feedback = nullptr, Scheduler& scheduler = QtScheduler::shared())
        : m_feedback(feedback), m_scheduler(scheduler)
    {
    }
    virtual ~KorvelStoreFactory() = default;

    virtual std::unique_ptr<CalculatorStore> makeCalculator();
    virtual std::unique_ptr<NotesStore> makeNotes();
    // The reminders read the folder named in `defaults`.
    virtual std::unique_ptr<RemindersStore> makeReminders(UserDefaults& defaults);
    // The agenda reads the calendar folder named in `defaults`.
    virtual std::unique_ptr<CalendarStore> makeCalendar(UserDefaults& defaults, ReferenceDate now);
    virtual std::unique_ptr<RecorderStore> makeRecorder();
    virtual std::unique_ptr<MediaStore> makeMedia();
    virtual std::unique_ptr<FileTrayStore> makeFileTray();
    virtual std::unique_ptr<ClipboardStore> makeClipboard();
    // The meetings learn spellings into `defaults` and complete linked reminders in `reminders`;
    // the live transcript reads its setting from `defaults`.
    virtual std::unique_ptr<MeetingStore> makeMeetings(UserDefaults& defaults, RemindersStore& reminders);
    virtual std::unique_ptr<MeetingRecordingPreferences> makeMeetingRecording(UserDefaults& defaults);
    virtual std::unique_ptr<MeetingScheduledRecordingController>
    makeMeetingSchedule(MeetingStore& meetings, MeetingRecordingPreferences& preferences);
    // Whether the local language model can write meeting notes, and the way to its settings,
    // for the meeting views.
    virtual std::unique_ptr<MeetingNotesAvailability> makeMeetingNotesAvailability();
    // The clipboard, mail composer and save dialog that meeting detail views use.
    virtual std::unique_ptr<MeetingDetailServices> makeMeetingDetailServices();
    // The one local language model client of the application: its probe of the server is
    // shared by the meeting analysis, the meeting views, the settings and the questions.
    std::shared_ptr<LanguageModelClient> languageModel();
    // Which speaker engine the meeting analysis runs and why the other is unavailable (a
    // `MeetingSpeakerEngineSetting`), once makeMeetings() made it; null otherwise.
    QObject* meetingSpeakerEngine() const { return m_speakerEngine; }
    // The one way out for the links the views open (the desktop's handlers).
    virtual LinkOpener& linkOpener();
    // The live-activity model reads the model's stores and preferences; it records the
    // presented reminder alarms in the model's user defaults.
    virtual std::unique_ptr<DockActivity> makeActivity(KorvelModel& model);

private:
    KorvelFeedback* m_feedback;
    Scheduler& m_scheduler;
    std::shared_ptr<LanguageModelClient> m_languageModel;
    QPointer<QObject> m_speakerEngine;
    std::shared_ptr<LinkOpener> m_links;
};

} // namespace korvel
