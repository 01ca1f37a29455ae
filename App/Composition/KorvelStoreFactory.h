/*
 * Answers the StoreFactory interface for the running application. The make functions give their
 * caller a new object to own, while languageModel(), linkOpener() and meetingSpeakerEngine()
 * return objects that are kept elsewhere.
 */
#pragma once
// Creates the application's stores on the backends of `PlatformServices`.

#include "App/Model/StoreFactory.h"

#include <QPointer>

namespace korvel {

class PlatformServices;

class KorvelStoreFactory final : public StoreFactory {
public:
    // Stores that need timed work receive this scheduler through the base class; the shared Qt one
    // serves when none is given.
    explicit KorvelStoreFactory(PlatformServices& services, Scheduler& scheduler = QtScheduler::shared());

    std::unique_ptr<CalculatorStore> makeCalculator() override;
    std::unique_ptr<NotesStore> makeNotes() override;
    std::unique_ptr<RemindersStore> makeReminders(UserDefaults& defaults) override;
    std::unique_ptr<CalendarStore> makeCalendar(UserDefaults& defaults, ReferenceDate now) override;
    std::unique_ptr<RecorderStore> makeRecorder() override;
    std::unique_ptr<MediaStore> makeMedia() override;
    std::unique_ptr<FileTrayStore> makeFileTray() override;
    std::unique_ptr<ClipboardStore> makeClipboard() override;
    // The reminders store has to be made first and to live on, since the meeting store is given
    // its address.
    std::unique_ptr<MeetingStore> makeMeetings(UserDefaults& defaults, RemindersStore& reminders) override;
    std::unique_ptr<MeetingRecordingPreferences> makeMeetingRecording(UserDefaults& defaults) override;
    std::unique_ptr<MeetingScheduledRecordingController>
    makeMeetingSchedule(MeetingStore& meetings, MeetingRecordingPreferences& preferences) override;
    std::unique_ptr<MeetingNotesAvailability> makeMeetingNotesAvailability() override;
    std::unique_ptr<MeetingDetailServices> makeMeetingDetailServices() override;
    std::shared_ptr<LanguageModelClient> languageModel() override;
    // Null until makeMeetings has run, and null again once the setting is destroyed.
    QObject* meetingSpeakerEngine() const override { return m_speakerEngine; }
    LinkOpener& linkOpener() override;

private:
    PlatformServices& m_services;
    QPointer<QObject> m_speakerEngine;
};

} // namespace korvel
