/*
 * Gives the model stores whose answers a test can set and whose incoming calls it can inspect.
 * Setters are tied to the signals of the store interface, so the model hears of a change as it
 * would from a real store; calls from the model are counted, collected or logged. The factory owns
 * the fakes until the matching make call moves them out, and keeps references so the test can
 * still reach them. The recorder and the schedule controller write to the factory's own log, so
 * the factory has to outlive their use.
 */
#pragma once
// Stores the tests drive by hand, handed to the model through a factory. The factory makes
// every fake up front so a test can set their state before the model is built, and it logs
// creations and speech configuration in one list so their order can be checked.

#include "App/Model/StoreFactory.h"
#include "Meetings/Detail/Common/MeetingDetailServices.h"
#include "Meetings/Detail/Common/MeetingNotesAvailability.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Meetings/Recording/MeetingScheduledRecordingController.h"
#include "Meetings/Store/MeetingStore.h"
#include "Platform/LanguageModel/HttpLanguageModelClient.h"
#include "tests/Platform/Email/RecordingLinks.h"
#include "tests/support/FakeMeetingStore.h"
#include "tests/support/ScriptedSaveFileChooser.h"
#include "Modules/Calculator/CalculatorStore.h"
#include "Modules/Calendar/CalendarStore.h"
#include "Modules/Clipboard/ClipboardStore.h"
#include "Modules/FileTray/FileTrayStore.h"
#include "Modules/Media/MediaStore.h"
#include "Modules/Notes/NotesStore.h"
#include "Modules/Recorder/RecorderStore.h"
#include "Modules/Reminders/RemindersStore.h"
#include "App/Rail/Activity/DockActivity.h"

#include <QMimeData>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace korvel::test {

// The shell only holds the calculator store and hands it to the module's view.
class FakeCalculatorStore final : public CalculatorStore {};

// The local language model is off, and its settings never open.
class FakeNotesAvailability final : public MeetingNotesAvailability {
public:
    MeetingIntelligence state() const override { return MeetingIntelligence::notEnabled; }
    QString serverAddress() const override { return {}; }
    void openSettings() override {}
};

// Each state is independent: stopRecording and togglePauseRecording only write to the log, so
// isRecording and isPaused keep their values until the test changes them. A test of a complete
// stop has to call setRecording(false) itself.
class FakeRecorderStore final : public RecorderStore {
public:
    explicit FakeRecorderStore(QStringList& log) : m_log(log) {}
    int recordingCount() const override { return recordings; }
    bool isRecording() const override { return recording; }
    bool isStartingRecording() const override { return starting; }
    bool isTranscribing() const override { return transcribing; }
    bool isPaused() const override { return paused; }
    double elapsedTime() const override { return elapsed; }
    void configure(const QString& language, bool autoTranscribe) override
    {
        // A call with "en" and true leaves "recorder.configure en on", so a test can check the
        // arguments as well as the place among the store creations.
        m_log << QStringLiteral("recorder.configure %1 %2").arg(language, autoTranscribe ? "on" : "off");
    }
    void stopRecording() override { m_log << QStringLiteral("recorder.stop"); }
    void togglePauseRecording() override { m_log << QStringLiteral("recorder.togglePause"); }
    void setRecordings(int n) { assign(this, recordings, n, &RecorderStore::recordingsChanged); }
    void setRecording(bool v) { assign(this, recording, v, &RecorderStore::isRecordingChanged); }
    void setStarting(bool v) { assign(this, starting, v, &RecorderStore::isStartingRecordingChanged); }
    void setTranscribing(bool v) { assign(this, transcribing, v, &RecorderStore::isTranscribingChanged); }
    void setPaused(bool v) { assign(this, paused, v, &RecorderStore::isPausedChanged); }
    void setElapsed(double s) { assign(this, elapsed, s, &RecorderStore::elapsedTimeChanged); }

    int recordings = 0;
    bool recording = false;
    bool starting = false;
    bool transcribing = false;
    bool paused = false;
    double elapsed = 0;

private:
    QStringList& m_log;
};

// `connected` and `connection` are separate answers that nothing here keeps in step, so a test
// that needs both sets both. Requests from the model change neither; they are only counted or kept
// with the date they carried.
class FakeCalendarStore final : public CalendarStore {
public:
    bool isConnected() const override { return connected; }
    const CalendarConnectionState& connectionState() const override { return connection; }
    void connectCalendar() override { ++connectRequests; }
    void openCalendarSettings() override { ++settingsOpenings; }
    void setConnectionState(CalendarConnectionState value)
    {
        // Stored before the signal, so a listener that reads connectionState() sees the new state.
        // The signal goes out on every call, even when the state is the same as before.
        connection = std::move(value);
        emit connectionStateChanged();
    }
    void refreshAuthorizationAndEvents(ReferenceDate now) override { refreshes.push_back(now); }
    void focus(const CalendarEventFocus& event, ReferenceDate now) override { focuses.push_back({event, now}); }
    std::optional<CalendarUpcomingEvent> nextEvent() const override { return next; }
    bool updateCurrentDate(ReferenceDate now) override
    {
        // The date is recorded whatever the answer. The answer is not worked out from the dates:
        // two dates a week apart still return false until the test sets dayChanges.
        currentDates.push_back(now);
        return dayChanges;
    }
    void reloadSelectedDayEvents() override { ++dayReloads; }
    void reloadUpcomingEvent(ReferenceDate now) override { upcomingReloads.push_back(now); }
    void setNextEvent(std::optional<CalendarUpcomingEvent> event) { assign(this, next, std::move(event), &CalendarStore::nextEventChanged); }

    bool connected = false;
    CalendarConnectionState connection;
    int connectRequests = 0;
    int settingsOpenings = 0;
    std::optional<CalendarUpcomingEvent> next;
    // What updateCurrentDate answers.
    bool dayChanges = false;
    std::vector<ReferenceDate> currentDates;
    int dayReloads = 0;
    std::vector<ReferenceDate> upcomingReloads;
    std::vector<ReferenceDate> refreshes;
    std::vector<std::pair<CalendarEventFocus, ReferenceDate>> focuses;
};

// reminders() returns a reference to `items`, so a list held across setReminders shows the new
// content and iterators into it must not be kept. A refresh is only counted; it loads nothing and
// leaves the connection state alone.
class FakeRemindersStore final : public RemindersStore {
public:
    void refreshAuthorizationAndReminders() override { ++refreshes; }
    const std::vector<Reminder>& reminders() const override { return items; }
    RemindersConnectionState connectionState() const override { return connection; }
    bool isLoading() const override { return loading; }
    std::vector<ReminderList> writableLists() const override { return writable; }
    void setReminders(std::vector<Reminder> value) { assign(this, items, std::move(value), &RemindersStore::remindersChanged); }
    void setConnectionState(RemindersConnectionState value)
    {
        assign(this, connection, value, &RemindersStore::connectionStateChanged);
    }
    void setLoading(bool value) { assign(this, loading, value, &RemindersStore::isLoadingChanged); }

    int refreshes = 0;
    std::vector<Reminder> items;
    RemindersConnectionState connection = RemindersConnectionState::disconnected;
    bool loading = false;
    std::vector<ReminderList> writable;
};

class FakeClipboardStore final : public ClipboardStore {
public:
    int count() const override { return entries; }
    int captureRevision() const override { return captures; }
    void copy(const ClipboardEntry&, std::function<void(bool)> done) override
    {
        // Reports success on a later turn of the event loop, after copy has returned, so a test
        // has to process events before it checks the result. With this store as the context
        // object, Qt drops the call if the store is destroyed first.
        if (done)
            QMetaObject::invokeMethod(this, [done] { done(true); }, Qt::QueuedConnection);
    }
    QString errorMessage() const override { return error; }
    void setErrorMessage(const QString& message) override { assign(this, error, message, &ClipboardStore::errorMessageChanged); }
    void setCount(int n) { assign(this, entries, n, &ClipboardStore::countChanged); }
    // A capture that added an entry.
    void capture()
    {
        // The revision goes first: with 3 entries, a listener on captureRevisionChanged still
        // reads a count of 3, and the count becomes 4 afterwards. setCount alone leaves the
        // revision as it is.
        ++captures;
        emit captureRevisionChanged();
        setCount(entries + 1);
    }
    int entries = 0;
    int captures = 0;
    QString error;
};

class FakeFileTrayStore final : public FileTrayStore {
public:
    int fileCount() const override { return files; }
    int additionRevision() const override { return additions; }
    bool accept(const QMimeData& providers) override
    {
        // Only records the drop: neither the file count nor the revision moves, so a test that
        // wants the files to appear calls add itself. Refused drops are counted too, and
        // acceptedUrls holds the URLs of the last call, accepted or not.
        ++acceptCalls;
        acceptedUrls = providers.urls();
        return accepts;
    }
    void setFiles(int n) { assign(this, files, n, &FileTrayStore::filesChanged); }
    // Files dropped into the tray.
    void add(int n)
    {
        // The count goes first here, so a listener on additionRevisionChanged already reads the
        // new total. With 2 files, add(3) gives 5 files but raises the revision by one, since it
        // counts additions and not files.
        setFiles(files + n);
        ++additions;
        emit additionRevisionChanged();
    }
    int files = 0;
    int additions = 0;
    bool accepts = true;
    int acceptCalls = 0;
    QList<QUrl> acceptedUrls;
};

// A base class because bases are built in the order they are listed, and before members: the
// folder exists when NotesStore receives its path, and is removed only after NotesStore is
// destroyed. As a member of TemporaryNotesStore it would be built too late and removed too early.
struct TemporaryFolder {
    QTemporaryDir folder;
};

// The real notes store, on a file in a folder of its own that goes with it.
class TemporaryNotesStore final : private TemporaryFolder, public NotesStore {
public:
    TemporaryNotesStore() : NotesStore(folder.filePath(QStringLiteral("notes.json"))) {}
};

class FakeMediaStore final : public MediaStore {
public:
    bool isPlaying() const override { return playing; }
    QString trackTitle() const override { return title; }
    QString sourceName() const override { return source; }
    double elapsedTime() const override { return elapsed; }
    MediaSpectrumStore* spectrum() const override { return spectrumStore; }
    QList<QColor> spectrumPalette() const override { return palette; }
    QImage artwork() const override { return image; }
    void setSpectrumVisible(bool visible) override { spectrumVisible = visible; }
    void setPlaying(bool v) { assign(this, playing, v, &MediaStore::isPlayingChanged); }
    void setArtwork(QImage v, QList<QColor> colors)
    {
        // artworkChanged goes out before the palette is replaced, so a listener on it sees the new
        // image with the old colors. The image is not compared, so setting the same one again
        // emits again.
        image = std::move(v);
        emit artworkChanged();
        assign(this, palette, std::move(colors), &MediaStore::spectrumPaletteChanged);
    }
    void setTitle(QString v) { assign(this, title, std::move(v), &MediaStore::trackTitleChanged); }
    void setSource(QString v) { assign(this, source, std::move(v), &MediaStore::sourceNameChanged); }
    void setElapsed(double s) { assign(this, elapsed, s, &MediaStore::elapsedTimeChanged); }

    bool playing = false;
    QString title;
    QString source;
    double elapsed = 0;
    bool spectrumVisible = false;
    QImage image;
    QList<QColor> palette;
    // Set before the model is built; the fake keeps no spectrum of its own.
    MediaSpectrumStore* spectrumStore = nullptr;
};

// Records what the rail asks of the activity model; shows nothing.
class FakeDockActivity final : public DockActivity {
public:
    const DockGlyphs& glyphs() const override { return m_glyphs; }
    QString peekID() const override { return peek; }
    QString noticeID() const override { return {}; }
    QStringList dueReminderIDs() const override { return {}; }
    bool isDraggingFiles() const override { return draggingFiles; }
    void setDraggingFiles(bool v) override { draggingFiles = v; }
    bool isPeekHovered() const override { return peekHovered; }
    void setPeekHovered(bool v) override { peekHovered = v; }
    // The gate is stored, not consulted; a test calls it to learn whether a reminder may be
    // presented. It is empty until this setter has run, and calling an empty std::function throws.
    void setCanPresentReminder(std::function<bool()> g) override { gate = std::move(g); }
    void setPeek(QString id) { assign(this, peek, std::move(id), &DockActivity::peekIDChanged); }
    void acknowledgeNotice(const QString& moduleID) override { acknowledged << moduleID; }
    void dismissPeek(const QString&) override {}
    void restorePeek(const QString&) override {}
    bool canManagePeek(const QString&) const override { return false; }
    bool isPeekDismissed(const QString&) const override { return false; }
    QStringList acknowledged;
    QString peek;
    bool draggingFiles = false;
    bool peekHovered = false;
    std::function<bool()> gate;

private:
    DockGlyphs m_glyphs;
};

// Both queries answer "none" inside the call, before they return, and ignore the QObject they are
// given. Starting and stopping go to the same log as the store creations, so "schedule.start" can
// be checked to come after "schedule".
class FakeScheduleController final : public MeetingScheduledRecordingController {
public:
    explicit FakeScheduleController(QStringList& log) : m_log(log) {}
    void start() override { m_log << QStringLiteral("schedule.start"); }
    void stop() override { m_log << QStringLiteral("schedule.stop"); }
    std::optional<QString> statusMessage() const override { return std::nullopt; }
    bool hasPendingStart(ReferenceDate) const override { return false; }
    void endDate(const MeetingEventContext&, QObject*, std::function<void(std::optional<ReferenceDate>)> done) override
    {
        done(std::nullopt);
    }
    void ongoingEvent(ReferenceDate, double, QObject*,
                      std::function<void(std::optional<std::pair<MeetingEventContext, ReferenceDate>>)> done) override
    {
        done(std::nullopt);
    }

private:
    QStringList& m_log;
};

// The meeting detail views' clipboard and mail composer: what they were handed.
struct RecordingDetailOutlets final : ClipboardWriter, EmailComposer {
    // Replaces what was written before, while compose appends, so `drafts` keeps every draft in
    // order.
    void write(const QList<ClipboardRepresentation>& representations) override { clipboard = representations; }
    void compose(const EmailDraft& draft) override { drafts.append(draft); }
    QString clipboardText() const
    {
        // The first plain-text representation wins, whatever other types were written beside it.
        // An empty result means there was none, or that its data was empty.
        for (const ClipboardRepresentation& r : clipboard)
            if (r.type == kPlainTextMimeType)
                return QString::fromUtf8(r.data);
        return {};
    }
    QList<ClipboardRepresentation> clipboard;
    QList<EmailDraft> drafts;
};

// Each prepared fake can be handed out once: the make call moves it out, and a second call would
// return a null pointer. The public references stay valid through the move, because only ownership
// changes hands, but they end with the store, so they must not be used after its new owner has
// destroyed it. When another store is handed out instead, the fake stays in the factory and its
// reference still answers, though the model never reaches it.
class FakeStoreFactory final : public StoreFactory {
public:
    // `feedback` and `scheduler` reach the live-activity model when the factory builds the real one.
    explicit FakeStoreFactory(KorvelFeedback* feedback = nullptr, Scheduler& scheduler = QtScheduler::shared())
        : StoreFactory(feedback, scheduler),
          m_recorder(std::make_unique<FakeRecorderStore>(log)),
          m_meetings(std::make_unique<FakeMeetingStore>(log)),
          m_calendar(std::make_unique<FakeCalendarStore>()),
          m_reminders(std::make_unique<FakeRemindersStore>()),
          m_clipboard(std::make_unique<FakeClipboardStore>()),
          m_tray(std::make_unique<FakeFileTrayStore>()),
          m_notes(std::make_unique<TemporaryNotesStore>()),
          m_media(std::make_unique<FakeMediaStore>()),
          m_activity(std::make_unique<FakeDockActivity>()),
          recorder(*m_recorder), meetings(*m_meetings), calendar(*m_calendar), reminders(*m_reminders),
          clipboard(*m_clipboard), tray(*m_tray), notes(*m_notes), media(*m_media), activity(*m_activity)
    {
    }

    std::unique_ptr<CalculatorStore> makeCalculator() override
    {
        log << "calculator";
        // Moved out on the first call; a later call falls back to a new fake. The log entry is the
        // same either way, so checks of the order do not depend on which was given.
        if (calculatorInstead)
            return std::move(calculatorInstead);
        return std::make_unique<FakeCalculatorStore>();
    }
    std::unique_ptr<NotesStore> makeNotes() override { return made("notes", std::move(m_notes)); }
    std::unique_ptr<RemindersStore> makeReminders(UserDefaults&) override { return made("reminders", std::move(m_reminders)); }
    std::unique_ptr<CalendarStore> makeCalendar(UserDefaults&, ReferenceDate) override { return made("calendar", std::move(m_calendar)); }
    std::unique_ptr<RecorderStore> makeRecorder() override { return made("recorder", std::move(m_recorder)); }
    std::unique_ptr<MediaStore> makeMedia() override { return made("media", std::move(m_media)); }
    std::unique_ptr<FileTrayStore> makeFileTray() override { return made("tray", std::move(m_tray)); }
    std::unique_ptr<ClipboardStore> makeClipboard() override
    {
        if (clipboardInstead)
            return made("clipboard", std::move(clipboardInstead));
        return made("clipboard", std::move(m_clipboard));
    }
    std::unique_ptr<MeetingStore> makeMeetings(UserDefaults&, RemindersStore& remindersStore) override
    {
        if (meetingsInstead)
            return made("meetings", std::move(meetingsInstead));
        // Has to come before the move below, which leaves m_meetings empty. A store given through
        // meetingsInstead returns earlier, so remindersGiven is not set then.
        m_meetings->remindersGiven = &remindersStore;
        return made("meetings", std::move(m_meetings));
    }
    std::unique_ptr<MeetingRecordingPreferences> makeMeetingRecording(UserDefaults& defaults) override
    {
        log << "meetingRecording";
        return std::make_unique<MeetingRecordingPreferences>(defaults);
    }
    std::unique_ptr<MeetingScheduledRecordingController> makeMeetingSchedule(MeetingStore&,
                                                                             MeetingRecordingPreferences&) override
    {
        log << "schedule";
        return std::make_unique<FakeScheduleController>(log);
    }
    std::unique_ptr<MeetingNotesAvailability> makeMeetingNotesAvailability() override
    {
        return std::make_unique<FakeNotesAvailability>();
    }
    std::unique_ptr<MeetingDetailServices> makeMeetingDetailServices() override
    {
        // The same outlets object is passed twice, as it implements both the clipboard and the
        // composer interface; a test reads both from detailOutlets.
        return std::make_unique<MeetingDetailServices>(detailOutlets, detailOutlets, saveFile);
    }
    LinkOpener& linkOpener() override { return links; }
    std::shared_ptr<LanguageModelClient> languageModel() override
    {
        // Made on first use and then shared, so every caller gets the same client. This is the
        // real HTTP client, not a fake.
        if (!m_languageModel)
            m_languageModel = std::make_shared<HttpLanguageModelClient>();
        return m_languageModel;
    }
    std::unique_ptr<DockActivity> makeActivity(KorvelModel& model) override
    {
        // The flag has to be set before the model asks for its activity. The fake then stays here,
        // and `activity` refers to an object that the real activity model does not update.
        if (buildsActivity) {
            log << "activity";
            return StoreFactory::makeActivity(model);
        }
        return made("activity", std::move(m_activity));
    }

    QStringList log;
    RecordingDetailOutlets detailOutlets;
    ScriptedSaveFileChooser saveFile;
    RecordingLinks links;
    // Build the real live-activity model on the fakes instead of FakeDockActivity.
    bool buildsActivity = false;
    // Handed out instead of the fakes when set: the real stores, for views that need them.
    std::unique_ptr<CalculatorStore> calculatorInstead;
    std::unique_ptr<ClipboardStore> clipboardInstead;
    std::unique_ptr<MeetingStore> meetingsInstead;

private:
    template <typename T>
    std::unique_ptr<T> made(const char* name, std::unique_ptr<T> store)
    {
        // Logged when the store is asked for, not when the constructor built the fake, so the log
        // shows the model's order of creation, for example "recorder" ahead of "recorder.configure
        // en on".
        log << QString::fromLatin1(name);
        return store;
    }

    // These stand before the references below because members are built in declaration order; a
    // reference placed earlier would be bound through a pointer that is not yet set.
    std::unique_ptr<FakeRecorderStore> m_recorder;
    std::unique_ptr<FakeMeetingStore> m_meetings;
    std::unique_ptr<FakeCalendarStore> m_calendar;
    std::unique_ptr<FakeRemindersStore> m_reminders;
    std::unique_ptr<FakeClipboardStore> m_clipboard;
    std::unique_ptr<FakeFileTrayStore> m_tray;
    std::unique_ptr<TemporaryNotesStore> m_notes;
    std::unique_ptr<FakeMediaStore> m_media;
    std::unique_ptr<FakeDockActivity> m_activity;
    std::shared_ptr<LanguageModelClient> m_languageModel;

public:
    // The fakes, reachable after the model has taken ownership.
    FakeRecorderStore& recorder;
    FakeMeetingStore& meetings;
    FakeCalendarStore& calendar;
    FakeRemindersStore& reminders;
    FakeClipboardStore& clipboard;
    FakeFileTrayStore& tray;
    TemporaryNotesStore& notes;
    FakeMediaStore& media;
    FakeDockActivity& activity;
};

} // namespace korvel::test
