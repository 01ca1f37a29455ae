#pragma once
// Creates the stores the shared model owns. Stores that do not exist yet are placeholders
// that hold nothing; tests hand the model their own factory.

#include "Core/ReferenceDate.h"

#include <memory>

namespace korvel {

class CalculatorStore;
class CalendarStore;
class ClipboardStore;
class DockActivity;
class FileTrayStore;
class KorvelModel;
class MediaStore;
class MeetingRecordingPreferences;
class MeetingScheduledRecordingController;
class MeetingStore;
class NotesStore;
class RecorderStore;
class RemindersStore;
class UserDefaults;

class KorvelStoreFactory {
public:
    virtual ~KorvelStoreFactory() = default;

    virtual std::unique_ptr<CalculatorStore> makeCalculator();
    virtual std::unique_ptr<NotesStore> makeNotes();
    virtual std::unique_ptr<RemindersStore> makeReminders();
    virtual std::unique_ptr<CalendarStore> makeCalendar(ReferenceDate now);
    virtual std::unique_ptr<RecorderStore> makeRecorder();
    virtual std::unique_ptr<MediaStore> makeMedia();
    virtual std::unique_ptr<FileTrayStore> makeFileTray();
    virtual std::unique_ptr<ClipboardStore> makeClipboard();
    virtual std::unique_ptr<MeetingStore> makeMeetings(RemindersStore& reminders);
    virtual std::unique_ptr<MeetingRecordingPreferences> makeMeetingRecording(UserDefaults& defaults);
    virtual std::unique_ptr<MeetingScheduledRecordingController>
    makeMeetingSchedule(MeetingStore& meetings, MeetingRecordingPreferences& preferences);
    // The live-activity model reads the model's stores and preferences.
    virtual std::unique_ptr<DockActivity> makeActivity(KorvelModel& model);
};

} // namespace korvel
