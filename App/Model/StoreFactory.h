#pragma once
// What the shared model builds its stores with: the application's factory picks the real
// backends, tests hand the model their own.

#include "Core/Clock.h"
#include "Core/ReferenceDate.h"

#include <memory>

class QObject;

namespace korvel {

class CalculatorStore;
class CalendarStore;
class ClipboardStore;
class DockActivity;
class FileTrayStore;
class KorvelFeedback;
class KorvelModel;
class LanguageModelClient;
class LinkOpener;
class MediaStore;
class MeetingDetailServices;
class MeetingNotesAvailability;
class MeetingRecordingPreferences;
class MeetingScheduledRecordingController;
class MeetingStore;
class NotesStore;
class RecorderStore;
class RemindersStore;
class UserDefaults;

class StoreFactory {
public:
    // The activity model plays the meeting chime through `feedback` (none without it) and
    // times itself on `scheduler`.
    explicit StoreFactory(KorvelFeedback* feedback = nullptr, Scheduler& scheduler = QtScheduler::shared())
        : m_feedback(feedback), m_scheduler(scheduler)
    {
    }
    virtual ~StoreFactory() = default;

    virtual std::unique_ptr<CalculatorStore> makeCalculator() = 0;
    virtual std::unique_ptr<NotesStore> makeNotes() = 0;
    // The reminders read the folder named in `defaults`.
    virtual std::unique_ptr<RemindersStore> makeReminders(UserDefaults& defaults) = 0;
    // The agenda reads the calendar folder named in `defaults`.
    virtual std::unique_ptr<CalendarStore> makeCalendar(UserDefaults& defaults, ReferenceDate now) = 0;
    virtual std::unique_ptr<RecorderStore> makeRecorder() = 0;
    virtual std::unique_ptr<MediaStore> makeMedia() = 0;
    virtual std::unique_ptr<FileTrayStore> makeFileTray() = 0;
    virtual std::unique_ptr<ClipboardStore> makeClipboard() = 0;
    // The meetings learn spellings into `defaults` and complete linked reminders in `reminders`;
    // the live transcript reads its setting from `defaults`.
    virtual std::unique_ptr<MeetingStore> makeMeetings(UserDefaults& defaults, RemindersStore& reminders) = 0;
    virtual std::unique_ptr<MeetingRecordingPreferences> makeMeetingRecording(UserDefaults& defaults) = 0;
    virtual std::unique_ptr<MeetingScheduledRecordingController>
    makeMeetingSchedule(MeetingStore& meetings, MeetingRecordingPreferences& preferences) = 0;
    // Whether the local language model can write meeting notes, and the way to its settings,
    // for the meeting views.
    virtual std::unique_ptr<MeetingNotesAvailability> makeMeetingNotesAvailability() = 0;
    // The clipboard, mail composer and save dialog that meeting detail views use.
    virtual std::unique_ptr<MeetingDetailServices> makeMeetingDetailServices() = 0;
    // The one local language model client of the application: its probe of the server is
    // shared by the meeting analysis, the meeting views, the settings and the questions.
    virtual std::shared_ptr<LanguageModelClient> languageModel() = 0;
    // Which speaker engine the meeting analysis runs and why the other is unavailable (a
    // `MeetingSpeakerEngineSetting`), once makeMeetings() made it; null otherwise.
    virtual QObject* meetingSpeakerEngine() const { return nullptr; }
    // The one way out for the links the views open.
    virtual LinkOpener& linkOpener() = 0;
    // The live-activity model reads the model's stores and preferences; it records the
    // presented reminder alarms in the model's user defaults.
    virtual std::unique_ptr<DockActivity> makeActivity(KorvelModel& model);

protected:
    Scheduler& scheduler() const { return m_scheduler; }

private:
    KorvelFeedback* m_feedback;
    Scheduler& m_scheduler;
};

} // namespace korvel
