#pragma once
// The meetings store as the application builds it: the records shared by every part, the
// recording, the call offers, the list, the analysis queue, playback and the action items,
// wired to each other; and what concerns them all, updating and quitting.

#include "Core/Clock.h"
#include "Meetings/Repository/MeetingRepository.h"
#include "Meetings/Store/MeetingActionReminders.h"
#include "Meetings/Store/MeetingAnalysisQueue.h"
#include "Meetings/Store/MeetingCallWatcher.h"
#include "Meetings/Store/MeetingPlayer.h"
#include "Meetings/Store/MeetingRecordKeeper.h"
#include "Meetings/Store/MeetingRecorder.h"
#include "Meetings/Store/MeetingStore.h"
#include "Meetings/Store/MeetingStoreServices.h"
#include "Meetings/Store/SavedMeetingList.h"

#include <QUrl>

#include <functional>
#include <memory>

namespace korvel {

// The library folder: `defaultMeetingLibraryDirectory()`, with "Korvel Sandbox" in place
// of "Korvel" for the sandbox desktop file name "app.korvel.sandbox".
QString meetingStoreLibraryDirectory(const QString& desktopFileName);

class AudioPlaybackOutput;
class RemindersStore;
class UserDefaults;

struct MeetingStoreParts {
    std::shared_ptr<MeetingCaptureControl> capture;
    std::unique_ptr<MeetingAnalysisService> analyzer; // none: nothing is ever ready

    QString directory; // the library folder
    MeetingRepository::TrashItem trashItem = {}; // the desktop Trash when empty
    const Clock& clock;
    Scheduler& scheduler;
    // Builds the live transcript on first use, on the capture; none (NoMeetingLiveTranscript)
    // when empty.
    std::function<std::unique_ptr<MeetingLiveTranscript>(std::shared_ptr<MeetingCaptureControl>,
                                                         MeetingLiveTranscript::Publish)>
        makeLive = {};
    // Names the vocabulary has learned for these attendees; none when empty.
    std::function<QStringList(const QStringList& attendees)> vocabularyNames = {};
    // Opens a meeting link through the shell's opener, as LinkOpener::open() does.
    std::function<bool(const QUrl&, std::function<void(LinkFailure)>)> openLink = {};
    // The user's account name for speaker naming; the passwd full name, read once, when empty.
    std::function<QString()> accountName = {};
    // The locale of "auto"; QLocale::system().name() when empty.
    std::function<QString()> systemLocale = {};
    // The standard user defaults, home of the learned vocabulary; none: nothing is learned.
    UserDefaults* defaults = nullptr;
    // Keeps linked reminders in step with their action items; none: never connected.
    RemindersStore* reminders = nullptr;
    // Where meeting playback sounds; none: nothing can be played.
    std::shared_ptr<AudioPlaybackOutput> playbackOutput = {};
};

class MeetingHub final : public MeetingStore {
    Q_OBJECT
public:
    explicit MeetingHub(MeetingStoreParts parts, QObject* parent = nullptr);
    ~MeetingHub() override;

    MeetingRecorder& recording() override { return *m_recording; }
    MeetingCallWatcher& callWatch() override { return *m_calls; }
    SavedMeetingList& list() override { return *m_list; }
    MeetingAnalysisQueue& processing() override { return *m_processing; }
    MeetingPlayer& playback() override { return *m_player; }
    MeetingActionReminders& actions() override { return *m_actions; }
    // The records every part shares, with their saves.
    MeetingRecordKeeper& recordKeeper() { return *m_records; }

    bool isBusyForUpdate() const override;
    // Stops everything and calls `done` once every write has reached the disk.
    void prepareToQuit(std::function<void()> done) override;

private:
    void busyMayHaveChanged();

    // First: the parts below keep references to it, and its queued saves finish last.
    std::unique_ptr<MeetingRecordKeeper> m_records;
    std::unique_ptr<MeetingAnalysisQueue> m_processing;
    std::unique_ptr<MeetingRecorder> m_recording;
    std::unique_ptr<MeetingCallWatcher> m_calls;
    std::unique_ptr<MeetingPlayer> m_player;
    std::unique_ptr<SavedMeetingList> m_list;
    std::unique_ptr<MeetingActionReminders> m_actions;
    bool m_wasBusyForUpdate = false;
};

} // namespace korvel
