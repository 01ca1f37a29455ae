/*
 * Builds ready-made sample objects for a gallery of views: real stores and models fed with sample
 * files, in-memory settings and scripted services in place of the system's own. A builder usually
 * takes a kind string that picks the state to show, and a kind it does not know falls through to a
 * default state. The calendar, notes, tray and reminder builders share one temporary folder and
 * one counter, which gives each store a path of its own. Settings that a store takes by reference
 * are kept in m_defaults or parented to this object. Builders whose stores work in the background
 * run the event loop before they return, so the caller gets a settled object.
 */
#include "tools/ViewGallery/GallerySamples.h"
#include "tools/ViewGallery/SampleAnswerer.h"
#include "tools/ViewGallery/SampleMeetingStore.h"

#include "App/Model/KorvelCatalog.h"
#include "Core/Clock.h"
#include "Core/KorvelError.h"
#include "Core/UserDefaults.h"
#include "Core/Uuid.h"
#include "Meetings/Brief/MeetingBrief.h"
#include "Meetings/Detail/ReminderReview/MeetingReminderReviewModel.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriptFeed.h"
#include "Meetings/Model/MeetingVocabulary.h"
#include "Meetings/Questions/MeetingAskModel.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"
#include "Meetings/Recording/MeetingScheduledRecordingController.h"
#include "Meetings/Search/MeetingSearchModel.h"
#include "Meetings/Views/MeetingIntelligenceSettingsModel.h"
#include "Modules/Calculator/CalculatorStoreModel.h"
#include "Modules/Calendar/CalendarEventPresentation.h"
#include "Modules/Calendar/LocalCalendarStore.h"
#include "Modules/Clipboard/ClipboardHistoryStore.h"
#include "Modules/FileTray/FileTrayDocumentStore.h"
#include "Modules/Media/MediaSpectrumCaptureError.h"
#include "Modules/Media/MediaSpectrumStore.h"
#include "Modules/Media/SystemMediaStore.h"
#include "Modules/Notes/NotesStore.h"
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Modules/Reminders/LocalRemindersStore.h"
#include "Modules/Reminders/RemindersViewModel.h"
#include "Onboarding/KorvelOnboardingGuide.h"
#include "Platform/AacAudio/VoiceAudio.h"
#include "Platform/Calendar/VdirCalendarSource.h"
#include "Platform/Calendar/VdirTodoSource.h"
#include "Platform/Calendar/VdirWatchThread.h"
#include "Platform/LanguageModel/LanguageModelClient.h"
#include "Rendering/Design/Tokens/DockColors.h"
#include "Settings/KorvelSettingsController.h"
#include "Settings/Korvlets/KorvelAppLanguage.h"
#include "Settings/Korvlets/KorvelDisplaySettingsModel.h"
#include "Settings/Pages/KorvelSpeechModelStatus.h"
#include "Shared/Catalog/KorvletDescriptor.h"
#include "Shared/LoginItem/KorvelLoginItemController.h"
#include "Shared/Preferences/KorvelDisplayPreferences.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "TestDoubles/FakeClipboard.h"
#include "TestDoubles/FakeMediaConnection.h"
#include "TestDoubles/NoSystemSleep.h"
#include "TestDoubles/NullUpdater.h"
#include "Updates/KorvelUpdateController.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlEngine>
#include <QTemporaryDir>

namespace korvel::gallery {

QVariant GallerySamples::calendar(int seconds, double progress, bool isPage) const
{
    return QVariant::fromValue(DockGlyphActivity::calendar(
        seconds, progress, isPage ? DockGlyphActivity::Phase::calendar : DockGlyphActivity::Phase::countdown));
}

QVariant GallerySamples::recording(int elapsed, bool isPaused) const
{
    return QVariant::fromValue(DockGlyphActivity::recording(elapsed, isPaused));
}

QVariant GallerySamples::stopCountdown(int seconds) const
{
    return QVariant::fromValue(DockGlyphActivity::stopCountdown(seconds));
}

QVariant GallerySamples::callDetected(const QString& appName) const
{
    return QVariant::fromValue(DockGlyphActivity::callDetected(appName));
}

QVariant GallerySamples::media(bool isPlaying, int elapsed) const
{
    return QVariant::fromValue(DockGlyphActivity::media(isPlaying, elapsed));
}

QVariant GallerySamples::badge(int count) const { return QVariant::fromValue(DockGlyphActivity::badge(count)); }

QVariant GallerySamples::idle() const { return QVariant::fromValue(DockGlyphActivity::idle()); }

// Keys are separated by spaces, so "1 2 + 3 =" enters five keys in that order. Empty parts are
// skipped, which makes doubled spaces harmless, and an empty string leaves a fresh calculator.
QObject* GallerySamples::calculatorStore(const QString& keys)
{
    auto* store = new CalculatorStoreModel(nullptr, this);
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts))
        store->enter(key);
    return store;
}

namespace {

// Asks nobody: the gallery's calendar folders are set in its settings.
class NoFolderChooser final : public FolderChooser {
public:
    void chooseFolder(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        // Answers inside the call itself, before chooseFolder returns. No value is the answer for
        // a folder that was not chosen.
        done(std::nullopt);
    }
};

// Converts to UTC first because the trailing Z declares the time to be UTC. The quotes keep T and
// Z as plain letters: noon UTC on 4 March 2026 becomes 20260304T120000Z.
QByteArray icsTime(const QDateTime& time) { return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1(); }

// An event, or a to-do when `component` says "VTODO".
void writeIcs(const QString& folder, const QByteArray& uid, const QByteArray& lines,
              const QByteArray& component = "VEVENT")
{
    // The file is named after the uid, so a second item with the same uid in the same folder
    // replaces the first.
    QFile file(folder + u'/' + QString::fromLatin1(uid) + QStringLiteral(".ics"));
    // A file that cannot be opened is left out without an error; the sample then simply lacks that
    // item.
    if (!file.open(QIODevice::WriteOnly))
        return;
    // The caller passes property lines that each end in a bare \n, the last one too, because END
    // follows directly after them. They are turned into the \r\n endings iCalendar asks for. A
    // backslash followed by n inside a description is two ordinary characters and is not touched.
    file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Korvel gallery//EN\r\nBEGIN:" + component + "\r\nUID:" + uid
               + "\r\nDTSTAMP:20260101T000000Z\r\n" + QByteArray(lines).replace("\n", "\r\n")
               + "END:" + component + "\r\nEND:VCALENDAR\r\n");
}

} // namespace

// Writes a calendar folder for the kind, points a store at it and waits until the store has read
// it. "today" and "past" get a full day of events, "finished" a single early one, "empty" a bare
// calendar, "disconnected" no folder setting, and "denied" a folder that does not exist.
QObject* GallerySamples::calendarStore(const QString& kind)
{
    // The counter is raised before use and shared with the notes, tray and reminder builders, so
    // two stores never read each other's files.
    const QString root = m_folder.filePath(QStringLiteral("calendars-%1").arg(++m_stores));
    const QString work = root + QStringLiteral("/work");
    QDir().mkpath(work);
    // The event times and the store both use UTC, so an event written for 09:30 falls on the same
    // day and hour whatever time zone the machine is in.
    const QTimeZone zone = QTimeZone::utc();
    // Only the date of this value is used; the hours come from the calls to at().
    const QDateTime noon = m_clock.now().toDateTime().toTimeZone(zone);
    // Day offsets count from the clock's date: at(-1, 9, 30) is 09:30 yesterday.
    const auto at = [&](int dayOffset, int hour, int minute) {
        return QDateTime(noon.date().addDays(dayOffset), QTime(hour, minute), zone);
    };
    // Writes an event with a start and a length. The end is the start plus minutes times 60
    // seconds, so 60 minutes from 11:30 ends at 12:30. Lines passed in extra must end in \n, like
    // the others.
    const auto timed = [&](const QByteArray& uid, const QByteArray& title, QDateTime start, int minutes,
                           const QByteArray& extra = {}) {
        writeIcs(work, uid,
                 "SUMMARY:" + title + "\nDTSTART:" + icsTime(start) + "\nDTEND:" + icsTime(start.addSecs(minutes * 60))
                     + "\n" + extra);
    };
    // The color and displayname files are how a vdir folder states its colour and title. Kinds
    // that should show no calendar content leave the folder without them.
    if (kind != u"empty" && kind != u"disconnected" && kind != u"denied") {
        QFile color(work + QStringLiteral("/color"));
        if (color.open(QIODevice::WriteOnly))
            color.write("#6f8cff\n");
        QFile name(work + QStringLiteral("/displayname"));
        if (name.open(QIODevice::WriteOnly))
            name.write("Work\n");
    }
    if (kind == u"today" || kind == u"past") {
        // "past" writes the same day as "today", moved back by one, and the store is later told to
        // select that day.
        const int day = kind == u"past" ? -1 : 0;
        // Bare dates make this an all-day event. The end date of such an event is exclusive in
        // iCalendar, so a one-day event ends on day + 1.
        writeIcs(work, "offsite", "SUMMARY:Team offsite\nDTSTART;VALUE=DATE:" + at(day, 0, 0).toString(QStringLiteral("yyyyMMdd")).toLatin1()
                                      + "\nDTEND;VALUE=DATE:" + at(day + 1, 0, 0).toString(QStringLiteral("yyyyMMdd")).toLatin1() + "\n");
        timed("standup", "Morning stand-up", at(day, 9, 30), 15, "LOCATION:https://meet.jit.si/korvel-standup\n");
        // The one event here with attendees, which eventWithAttendeesId looks for. One attendee
        // has no CN and so is known by mail address alone, and the \\n in the description reaches
        // the file as iCalendar's own escape for a line break.
        timed("design", "Design review: agenda views", at(day, 11, 30), 60,
              "LOCATION:Room 4, second floor\nURL:https://example.org/design-review\n"
              "ORGANIZER;CN=Ada Lovelace:mailto:ada@example.org\n"
              "ATTENDEE;CN=Ada Lovelace:mailto:ada@example.org\nATTENDEE:mailto:sam@example.org\n"
              "ATTENDEE;CN=Grace Hopper:mailto:grace@example.org\n"
              "DESCRIPTION:Walk through the week strip and the timeline.\\nBring the screenshots.\n");
        timed("lunch", "Lunch with Grace", at(day, 13, 0), 45);
    }
    // The only event of the day runs from 08:00 to 08:30, so it is over once the clock has passed
    // 08:30.
    if (kind == u"finished")
        timed("early", "Early sync", at(0, 8, 0), 30);

    // The store is handed a reference to these settings, so they must live on after this method
    // returns. Each set sits in its own unique_ptr, which keeps its address fixed when m_defaults
    // grows.
    MemoryUserDefaults& defaults = *m_defaults.emplace_back(std::make_unique<MemoryUserDefaults>());
    // "denied" names a folder that is never created, while "disconnected" sets no folder at all.
    // The other kinds name the root, one level above the calendar folder, not the calendar folder
    // itself.
    if (kind == u"denied")
        defaults.setString(QString::fromLatin1(kCalendarFolderKey), root + QStringLiteral("/missing"));
    else if (kind != u"disconnected")
        defaults.setString(QString::fromLatin1(kCalendarFolderKey), root);
    // File reading and watching use the real vdir classes; only the folder chooser and the sleep
    // notices are replaced. The same clock that dated the events also tells the store what today
    // is.
    auto* store = new LocalCalendarStore(
        CalendarStoreParts{std::make_unique<VdirCalendarSource>(),
                           std::make_unique<VdirWatchThread>(QStringLiteral("Calendar watch")),
                           std::make_unique<NoFolderChooser>(),
                           std::make_unique<NoSystemSleep>(), defaults, m_clock, m_scheduler, zone, Qt::Monday},
        m_clock.now(), this);
    // 86400 seconds is one day, which lands on the day the "past" events were written for.
    if (kind == u"past")
        store->selectDay(m_clock.now().addingSeconds(-86400));
    // The store reads its files on a worker; the page shows the day once they are read.
    QDeadlineTimer deadline(5000);
    // The store's results need the event loop to reach this thread, so sleeping here would not
    // help. Each pass handles pending events for about 50 ms at most, and after five seconds the
    // store is returned even if it is still loading.
    while (store->isLoading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return store;
}

// Returns the identity of the first timed event that has attendees, passing over all-day events.
// In the "today" sample that is the design review. The result is an empty string when no event
// matches or when the object is not a calendar store.
QString GallerySamples::eventWithAttendeesId(QObject* store) const
{
    const auto* calendar = qobject_cast<LocalCalendarStore*>(store);
    if (!calendar)
        return {};
    for (const CalendarEvent& event : calendar->events())
        if (!event.isAllDay && event.attendees.size() > 0)
            return eventIdentity(event);
    return {};
}

// Makes a notes store over its own JSON file. "library" fills it through the store's own create
// and update, "unsaved" does the same and then makes the next save fail, and "unreadable" puts
// other content in the file first. Other kinds give an empty library.
QObject* GallerySamples::notesStore(const QString& kind)
{
    const QString path = m_folder.filePath(QStringLiteral("notes-%1.json").arg(++m_stores));
    // The file has to be in place before the store is constructed with its path, so that the store
    // meets this content and not a missing file.
    if (kind == u"unreadable") {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("{}");
    }
    auto* store = new NotesStore(path, nullptr, m_clock, this);
    if (kind == u"library" || kind == u"unsaved") {
        // Listed from oldest to newest, so the clock only moves forward while the notes are made.
        // The second note has neither title nor body, to show how an empty note is listed.
        const struct {
            const char* title;
            const char* body;
            double hoursBefore;
        } notes[] = {
            {"Trip to Lisbon", "Book the tram tour.\nAsk Ana about the café near Alfama.", 400},
            {"", "", 200},
            {"Release checklist", "Tag the build, write the notes, tell the team in the channel before noon and "
                                  "check the mirrors once the upload is done.", 30},
            {"Gift ideas", "Pottery class\nA good notebook", 2},
        };
        for (const auto& note : notes) {
            // Sets the time the store will read for this note, counted back from one fixed moment:
            // 30 hours before 1772625600 is 1772517600. The clock is a member shared with the
            // other builders, and it is left at the last note's time, two hours before that
            // moment.
            m_clock.setNow(ReferenceDate::fromUnixSeconds(1772625600 - note.hoursBefore * 3600));
            // create may return no id; that note is then left out.
            const auto id = store->create();
            if (id)
                store->update(*id, QString::fromUtf8(note.title), QString::fromUtf8(note.body));
        }
    }
    // A folder that is not empty now stands where the file was, so the document can be neither
    // written nor moved into place there. The file has to go first, since mkpath cannot make a
    // folder over it. The update that follows triggers the failing save.
    if (kind == u"unsaved") {
        QFile::remove(path);
        QDir().mkpath(path + QStringLiteral("/blocker"));
        store->update(store->notes().front().id, std::nullopt, store->notes().front().body + QStringLiteral(" Pens."));
    }
    return store;
}

// Takes the front entry of the store's list. An empty library, or an object that is not a notes
// store, gives an empty string.
QString GallerySamples::newestNoteId(QObject* store) const
{
    const auto* notes = qobject_cast<NotesStore*>(store);
    return notes && !notes->notes().isEmpty() ? uuidString(notes->notes().front().id) : QString();
}

namespace {
// What a clipboard sample store needs for its life.
struct ClipboardSample {
    QTemporaryDir folder;
    // Starts three hours back to leave room for the copies. Five copies at 1500 seconds each use
    // up 7500 of the 10800 seconds, so the last entry is 55 minutes old and none lies in the
    // future.
    ManualClock clock{SystemClock::shared().now().addingSeconds(-3 * 3600)};
    // Built from the clock, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    ManualScheduler scheduler{clock};
    FakeClipboard clipboard;
};

// Draws a 640 by 400 picture, a diagonal gradient with a pale disc, and returns it encoded as PNG.
// The media, clipboard and file tray samples share it, so no image file has to be shipped with the
// gallery.
QByteArray samplePng()
{
    QImage image(640, 400, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 640, 400);
    gradient.setColorAt(0, QColor(255, 150, 90));
    gradient.setColorAt(1, QColor(70, 90, 200));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 240, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(460, 140), 60, 60);
    // The painter has to let go of the image before the image is encoded below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

namespace {
// A spectrum that starts and draws nothing, or one refused by the sound server.
class SampleSpectrumCapture final : public MediaSpectrumCapture {
public:
    explicit SampleSpectrumCapture(bool refuses) : m_refuses(refuses) {}
    void setOnFrame(FrameCallback) override {}
    // Reports the outcome within the call: a null exception pointer means the capture started, any
    // other carries the refusal. setOnFrame drops its callback, so no frame is ever delivered even
    // after a successful start.
    void start(StartCompletion completion) override
    {
        completion(m_refuses ? std::make_exception_ptr(MediaSpectrumCaptureFailure(
                                   SystemAudioTapFailure(SystemAudioTapFailure::Step::createTap, -6, AudioSystemFailure::Kind::failed)))
                             : nullptr);
    }
    void stop(std::function<void()> stopped) override
    {
        // The callback may be empty, and calling an empty std::function would throw.
        if (stopped)
            stopped();
    }

private:
    bool m_refuses;
};

// The clock and scheduler of one media store, kept together on the heap because the store needs
// them after mediaStore has returned. The scheduler is built from the clock and must come after
// it.
struct MediaSample {
    ManualClock clock{SystemClock::shared().now()};
    ManualScheduler scheduler{clock};
};
} // namespace

// Builds a media store and feeds it one snapshot through a fake connection. "waiting" gets no
// snapshot, "artwork" a complete track with a picture, and "paused" a long title, no artist and a
// refused spectrum. Other kinds give something playing that has no title.
QObject* GallerySamples::mediaStore(const QString& kind)
{
    auto* sample = new MediaSample;
    // The store takes ownership of the connection below. This plain pointer is kept so that the
    // snapshot can still be pushed through it while the store is alive.
    auto* connection = new FakeMediaConnection;
    const bool refuses = kind == u"paused";
    // The store gets a factory, which runs after this method may have returned; refuses is
    // therefore captured by value.
    auto spectrum = std::make_unique<MediaSpectrumStore>(
        [refuses] { return std::make_unique<SampleSpectrumCapture>(refuses); });
    auto* store = new SystemMediaStore(std::unique_ptr<MediaHelperConnection>(connection), std::move(spectrum),
                                       sample->clock, sample->scheduler, this);
    // destroyed is emitted from the QObject destructor, when the store's own members are already
    // gone, so nothing in the store can still use the clock or scheduler when the sample is
    // deleted.
    connect(store, &QObject::destroyed, [sample] { delete sample; });
    if (kind == u"waiting")
        return store;
    MediaSnapshot snapshot;
    snapshot.playing = kind != u"paused";
    snapshot.playbackRate = 1;
    // Stamped with the same clock the store was given, so the position starts out at exactly
    // elapsedTime.
    snapshot.timestampEpoch = sample->clock.now().unixSeconds();
    if (kind == u"artwork") {
        snapshot.title = QStringLiteral("Harbour Lights at Dawn");
        snapshot.artist = QStringLiteral("The Quiet Coast");
        snapshot.sourceName = QStringLiteral("Spotify");
        // 83 of 247 seconds, which is 1:23 of 4:07.
        snapshot.elapsedTime = 83;
        snapshot.duration = 247;
        snapshot.artwork = QString::fromLatin1(samplePng().toBase64());
    } else if (kind == u"paused") {
        // A title too long for its row, with artist and source left unset. The position is 1925 of
        // 3725 seconds, 32:05 of 1:02:05, so only the total passes one hour.
        snapshot.title = QStringLiteral("Episode 112: The long road to a quieter city, with a title too long to fit");
        snapshot.elapsedTime = 1925;
        snapshot.duration = 3725;
    }
    connection->snapshot(snapshot);
    // The spectrum is started only when it is going to be refused, because its error message is
    // what this kind shows.
    if (refuses)
        store->spectrum()->start();
    // The artwork is decoded and the spectrum refused in the background.
    QDeadlineTimer deadline(5000);
    // Only "artwork" and "paused" have something to wait for; with other kinds the condition is
    // false at once. The wait gives up after five seconds and returns the store as it is.
    while (!deadline.hasExpired() && ((kind == u"artwork" && !store->hasArtwork()) ||
                                      (refuses && store->spectrum()->errorMessage().isEmpty())))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return store;
}

// Builds a clipboard history over a fake clipboard and, when asked, copies five things into it: a
// long log, a picture, a file, a link and a text of several lines. They go through the store's
// normal path for a new copy, so the entries come out as real ones would.
QObject* GallerySamples::clipboardStore(bool withEntries)
{
    auto* sample = new ClipboardSample;
    // The one fake clipboard fills both clipboard parameters, so what the sample offers and what
    // the store puts back meet in the same object.
    auto* store = new ClipboardHistoryStore(sample->clipboard, sample->clipboard,
                                            {sample->clock, sample->scheduler, sample->folder.path()}, this);
    connect(store, &QObject::destroyed, [sample] { delete sample; });
    if (!withEntries)
        return store;
    // A long log: its row shows the beginning, cut with an ellipsis.
    QByteArray log;
    for (int line = 1; line <= 3000; ++line)
        log += "12:04:" + QByteArray::number(line % 60).rightJustified(2, '0') + " build step " + QByteArray::number(line)
               + " of 3000 finished without warnings\n";
    // Each inner list holds the representations of one copy, here one apiece. The copies are
    // offered in this order, so the text about the meeting is the most recent.
    const QList<QList<ClipboardRepresentation>> copies = {
        {{kPlainTextMimeType, log}},
        {{QStringLiteral("image/png"), samplePng()}},
        {{QStringLiteral("text/uri-list"), "file:///home/sam/Documents/Quarterly%20planning%20notes.odt\r\n"}},
        {{QStringLiteral("text/uri-list"), "https://example.org/articles/clipboard-history\r\n"}},
        {{kPlainTextMimeType, "Meeting moved to Thursday at 10:30.\nRoom 4B, bring the printed agenda and the "
                              "budget sheet.\nLunch afterwards <b>not</b> included.\nCall Ana if delayed.\n"
                              "Fifth line that stays hidden."}},
    };
    for (const auto& copy : copies) {
        // Moves time on by 25 minutes before each copy, which gives the entries distinct ages.
        sample->clock.advance(seconds(1500));
        sample->clipboard.offer(copy);
        // One copy must be finished before the next is offered, or the clipboard's content would
        // change while the store is still working on it. Waiting for more events lets the thread
        // sleep between them.
        while (!store->isIdle())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    for (const ClipboardEntry& entry : store->entries())
        if (entry.kind == ClipboardEntryKind::Link)
            store->toggleFavourite(entry);
    // Marking a favourite can give the store new work, so it is waited for once more before the
    // views read it.
    while (!store->isIdle())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return store;
}

// Settings without any korvlets: the catalog is empty and only the meeting sound is switched on.
// Use korvletsSettings or settingsPagesController when a page lists korvlets.
QObject* GallerySamples::settingsController()
{
    auto* defaults = new MemoryUserDefaults(this);
    auto* preferences = new KorvelPreferences(*defaults, this);
    preferences->update([](KorvelPreferencesValues& values) { values.meetingSoundEnabled = true; });
    return new KorvelSettingsController(preferences, {}, [] { return false; }, this);
}

// Settings over the real catalog with some choices already changed: notes first, calculator on,
// files off and a custom colour for media. With monochrome set, the icon style is switched as well
// while the custom colour stays stored.
QObject* GallerySamples::korvletsSettings(bool monochrome)
{
    auto* defaults = new MemoryUserDefaults(this);
    auto* preferences = new KorvelPreferences(*defaults, this);
    preferences->update([&](KorvelPreferencesValues& values) {
        // Relies on the default order containing "notes": indexOf gives -1 for a missing id, and
        // that is not a valid position to move from.
        values.orderedIDs.move(values.orderedIDs.indexOf(QStringLiteral("notes")), 0);
        values.enabledIDs.insert(QStringLiteral("calculator"));
        values.enabledIDs.erase(QStringLiteral("files"));
        // The components run from 0 to 1, not to 255, so a green of 0.45 is about 115 on the usual
        // scale.
        values.iconColors[QStringLiteral("media")] = PreferenceRGBA{1, 0.45, 0.7, 1};
        if (monochrome)
            values.iconStyle = IconStyle::monochrome;
    });
    std::vector<KorvletDescriptor> catalog;
    for (const KorvelModule& module : korvelCatalog())
        catalog.push_back(KorvletDescriptor::from(module));
    return new KorvelSettingsController(preferences, std::move(catalog), [] { return false; }, this);
}

QObject* GallerySamples::displaySettings()
{
    auto* defaults = new MemoryUserDefaults(this);
    auto* displays = new KorvelDisplayPreferences(*defaults, this);
    // Two connected displays, the second with a name far too long for a row. The last argument has
    // to be the id of a listed display; here it names the built-in one.
    displays->updateConnected({{QStringLiteral("BUILTIN"), QStringLiteral("Built-in Retina Display"), true},
                               {QStringLiteral("EXTERNAL"),
                                QStringLiteral("Studio Display (conference room, third floor, left of the window)"),
                                false}},
                              QStringLiteral("BUILTIN"));
    return new KorvelDisplaySettingsModel(*displays, this);
}

QObject* GallerySamples::appLanguage()
{
    auto* defaults = new MemoryUserDefaults(this);
    return new KorvelAppLanguage(*defaults, QStringLiteral("en"), QStringLiteral("en"), {}, {}, this);
}

namespace {

// An updater that can check, with both automatic settings on and a check behind it.
class SampleUpdater final : public Updater {
public:
    explicit SampleUpdater(ReferenceDate lastCheck) : m_lastCheck(lastCheck) {}
    bool canCheckForUpdates() const override { return true; }
    bool automaticallyChecksForUpdates() const override { return true; }
    bool automaticallyDownloadsUpdates() const override { return true; }
    std::optional<ReferenceDate> lastUpdateCheckDate() const override { return m_lastCheck; }
    // Both setters drop the value, so the getters above go on answering true after a switch is
    // flipped.
    void setAutomaticallyChecksForUpdates(bool) override {}
    void setAutomaticallyDownloadsUpdates(bool) override {}
    std::optional<QString> start() override { return std::nullopt; }
    void checkForUpdates() override {}

private:
    ReferenceDate m_lastCheck;
};

// A recorder that is always busy, so an install waits.
class BusyRecorder final : public RecorderStore {
public:
    using RecorderStore::RecorderStore;
    int recordingCount() const override { return 0; }
    // The one answer that differs from an idle recorder, and the one that holds an install back.
    bool isRecording() const override { return true; }
    bool isStartingRecording() const override { return false; }
    bool isTranscribing() const override { return false; }
    bool isPaused() const override { return false; }
    double elapsedTime() const override { return 0; }
    void configure(const QString&, bool) override {}
};

} // namespace

// "noFeed" gives a controller whose updater does nothing and that has no recorder. Other kinds get
// an updater that can check and a recorder that is always recording; "waiting" also asks for a
// relaunch, which the recorder then holds up.
QObject* GallerySamples::updateController(const QString& kind)
{
    auto* defaults = new MemoryUserDefaults(this);
    if (kind == QLatin1String("noFeed")) {
        auto* controller = new KorvelUpdateController(std::make_unique<NullUpdater>(*defaults), *defaults, nullptr,
                                                      nullptr, this);
        controller->start();
        return controller;
    }
    auto* recorder = new BusyRecorder(this);
    // 5400 seconds puts the last check an hour and a half before the clock's time.
    auto* controller = new KorvelUpdateController(std::make_unique<SampleUpdater>(m_clock.now().addingSeconds(-5400)),
                                                  *defaults, recorder, nullptr, this);
    controller->start();
    // Asked after start, while the recorder reports a recording. The relaunch handed over is an
    // empty function, so nothing restarts even if the controller later runs it.
    if (kind == QLatin1String("waiting"))
        controller->shouldPostponeRelaunch([] {});
    return controller;
}

// Builds a file tray in a data folder of its own. "files" adds a document, a picture, a folder and
// a file that is then deleted; "unsaved" adds one file while saving is blocked. Other kinds leave
// the tray empty.
QObject* GallerySamples::fileTrayStore(const QString& kind)
{
    const QString home = m_folder.filePath(QStringLiteral("tray-%1").arg(++m_stores));
    QDir().mkpath(home + QStringLiteral("/files/Holiday photos"));
    // The store is given no path and finds its data folder through this variable, so it must be
    // set before the store is constructed. It holds for the whole process and stays set after the
    // method returns.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/data")));
    auto* store = new FileTrayDocumentStore(this);
    // The store's file work runs on its worker: the samples wait for it, as a user would.
    const auto settle = [store] {
        // Each call gets a new limit of five seconds, so time spent in one wait is not taken from
        // the next.
        const QDeadlineTimer deadline(5000);
        while (!store->isIdle() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // Lets the store finish its first work on the empty data folder before anything is appended.
    settle();
    // Returns the file's URL whether or not the write succeeded, so it can be used directly in the
    // lists passed to append.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(home + QStringLiteral("/files/") + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    };
    if (kind == u"files") {
        // This file has to exist while it is appended and is removed only after the store has
        // settled. The tray then holds an entry whose file is gone.
        const QUrl gone = write(QStringLiteral("Old draft.txt"), "gone");
        // 184,000 filler bytes give the row a believable file size; the content is not a PDF.
        store->append({write(QStringLiteral("Quarterly report with a rather long name, final version.pdf"),
                             QByteArray(184'000, 'x')),
                       write(QStringLiteral("Sunset.png"), samplePng()),
                       QUrl::fromLocalFile(home + QStringLiteral("/files/Holiday photos")), gone});
        // Without this wait the file could be deleted while the worker is still reading it, and
        // the entry might never be made.
        settle();
        QFile::remove(gone.toLocalFile());
    } else if (kind == u"unsaved") {
        const QUrl notes = write(QStringLiteral("Notes.txt"), "notes");
        QDir().mkpath(store->persistencePath()); // a folder where the document goes: saving fails
        store->append({notes});
        settle();
    }
    return store;
}

// An index outside the list, a negative one included, or an object that is not a file tray gives
// an empty string.
QString GallerySamples::fileTrayId(QObject* store, int index) const
{
    auto* tray = qobject_cast<FileTrayDocumentStore*>(store);
    return tray && index >= 0 && index < tray->files().size() ? uuidString(tray->files()[index].id) : QString();
}

namespace {
// No microphone and no player: the views only show the library.
class SilentVoiceAudio final : public VoiceAudio {
public:
    // Answers at once, within the call, so a view that asks does not stay waiting.
    void requestMicrophone(std::function<void(MicrophoneAnswer)> answer) override { answer(MicrophoneAnswer::noMicrophone); }
    std::unique_ptr<AudioRecorder> makeRecorder(const QString&, std::function<void(AudioRecorderEvent)>) override
    {
        throw KorvelError(QStringLiteral("No microphone in the gallery"));
    }
    std::unique_ptr<AudioPlayer> makePlayer(const QString&, std::function<void()>) override
    {
        throw KorvelError(QStringLiteral("No player in the gallery"));
    }
    // The length depends on the path alone, as the sample clips hold no sound. The clip whose id
    // ends in 0001 lasts 48 seconds, and the others 125 seconds, or 2:05.
    double fileDuration(const QString& path) override { return path.contains(QLatin1String("0001")) ? 48 : 125; }
    std::unique_ptr<AudioSamples> openSamples(const QString&) override
    {
        throw KorvelError(QStringLiteral("No transcription in the gallery"));
    }
};

// Keeps the temporary folder of one recorder store. QTemporaryDir deletes its folder when
// destroyed, so this must live as long as the store does.
struct RecorderSample {
    QTemporaryDir folder;
};
} // namespace

// Builds a model and asks its question straight away; the answer comes from a SampleAnswerer made
// for the same kind. "unanswered" asks about something else than the other kinds do, and only
// "off" passes along meeting records.
QObject* GallerySamples::askModel(const QString& kind)
{
    auto* model = new MeetingAskModel(std::make_shared<SampleAnswerer>(kind), std::make_shared<NoLanguages>(), this);
    // Without a model the question's words are searched for in the sample meetings.
    const auto* store = kind == u"off" ? qobject_cast<MeetingStore*>(meetingStore(QStringLiteral("ready"))) : nullptr;
    model->ask(kind == QLatin1String("unanswered") ? QStringLiteral("What did we decide about the offsite?")
                                                    : QStringLiteral("Who sends the pricing memo, and when do prices rise?"),
               store ? store->list().records() : QList<MeetingRecord>(), QStringLiteral("en_US"));
    return model;
}

QObject* GallerySamples::meetingStore(const QString& kind)
{
    return new SampleMeetingStore(kind, m_clock.now(), this);
}

// Gives the model the store's records first and the query after them. An object that is not a
// meeting store leaves the model without records, but the query is still set.
QObject* GallerySamples::searchModel(QObject* store, const QString& query)
{
    auto* model = new MeetingSearchModel(QtScheduler::shared(), QString(), QTimeZone::systemTimeZone(), this);
    if (const auto* meetings = qobject_cast<MeetingStore*>(store))
        model->update(meetings->list().records());
    model->setQuery(query);
    return model;
}

// Sets up a reminders store, takes a meeting from the "detail" sample and joins them in a draft to
// be reviewed. "connected" has two lists and a due date, "disconnected" has no folder setting, and
// other kinds have a folder with no lists in it.
QObject* GallerySamples::meetingReminderReview(const QString& kind)
{
    const QString root = m_folder.filePath(QStringLiteral("reminders-%1").arg(++m_stores));
    QDir().mkpath(root);
    if (kind == u"connected") {
        // The folder names serve as list ids and the displayname files hold the titles shown.
        // "work" must keep its name, because the default list setting below refers to it.
        for (const auto& [folder, title] : {std::pair{"work", "Work"}, {"home", "Home"}}) {
            QDir().mkpath(root + u'/' + QLatin1String(folder));
            QFile name(root + u'/' + QLatin1String(folder) + QStringLiteral("/displayname"));
            if (name.open(QIODevice::WriteOnly))
                name.write(title);
        }
    }
    MemoryUserDefaults& defaults = *m_defaults.emplace_back(std::make_unique<MemoryUserDefaults>());
    if (kind != u"disconnected")
        defaults.setString(QString::fromLatin1(kRemindersFolderKey), root);
    // Set for every kind, even where no such list exists, so defaultListID is also asked in the
    // cases where the default cannot be found.
    defaults.setString(QString::fromLatin1(kRemindersDefaultListKey), QStringLiteral("work"));
    auto* reminders = new LocalRemindersStore(RemindersStoreParts{defaults, std::make_unique<NoFolderChooser>(),
                                                               std::make_unique<VdirTodoSource>(),
                                                               std::make_unique<VdirWatchThread>(QStringLiteral("Reminders watch"))},
                                           this);
    QDeadlineTimer deadline(5000);
    // The draft below reads defaultListID, so the lists have to be loaded first. The wait ends
    // after five seconds at the latest.
    while (!deadline.hasExpired() && reminders->isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    auto* meetings = new SampleMeetingStore(QStringLiteral("detail"), m_clock.now(), this);
    MeetingReminderDraft draft;
    // Takes the first meeting, so the "detail" sample must contain at least one.
    draft.meetingID = meetings->list().records().front().id;
    draft.actionID = QStringLiteral("a1");
    draft.title = QStringLiteral("Send the revised budget to Ana and Ben before the board meeting");
    draft.listID = reminders->defaultListID();
    // Two days and five hours ahead, 190,800 seconds. Without a connection the draft has no due
    // date.
    if (kind == u"connected")
        draft.dueDate = m_clock.now().addingSeconds(2 * 86400 + 5 * 3600);
    return new MeetingReminderReviewModel(meetings->actions(), *reminders, draft, kind == u"connected", m_clock, this);
}

// Builds one list with two open to-dos, waits for the store to read it, and then opens the view's
// composer with the given title in it.
QObject* GallerySamples::remindersView(const QString& composerTitle)
{
    const QString root = m_folder.filePath(QStringLiteral("reminders-%1").arg(++m_stores));
    QDir().mkpath(root + QStringLiteral("/errands"));
    QFile name(root + QStringLiteral("/errands/displayname"));
    if (name.open(QIODevice::WriteOnly))
        name.write("Errands");
    // To-dos are written like events but as VTODO, and with no date lines, so both reminders are
    // undated.
    writeIcs(root + QStringLiteral("/errands"), "venue", "SUMMARY:Call the venue\n", "VTODO");
    writeIcs(root + QStringLiteral("/errands"), "badges", "SUMMARY:Order the badges\n", "VTODO");
    MemoryUserDefaults& defaults = *m_defaults.emplace_back(std::make_unique<MemoryUserDefaults>());
    defaults.setString(QString::fromLatin1(kRemindersFolderKey), root);
    auto* reminders = new LocalRemindersStore(RemindersStoreParts{defaults, std::make_unique<NoFolderChooser>(),
                                                               std::make_unique<VdirTodoSource>(),
                                                               std::make_unique<VdirWatchThread>(QStringLiteral("Reminders watch"))},
                                           this);
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() && reminders->isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    auto* view = new RemindersViewModel(*reminders, RemindersMeetingHooks{}, this);
    // A single toggle on a view that was just made; a second one would undo it.
    view->toggleComposer();
    view->setComposerTitle(composerTitle);
    return view;
}

// The id comes without braces. An index outside the records, or an object that is not a meeting
// store, gives an empty string.
QString GallerySamples::meetingIdAt(QObject* store, int index) const
{
    const auto* meetings = qobject_cast<MeetingStore*>(store);
    if (!meetings || index < 0 || index >= meetings->list().records().size())
        return {};
    return meetings->list().records().at(index).id.toString(QUuid::WithoutBraces);
}

// "transcript" has neither points nor open actions, "full" has both, and other kinds such as
// "actions" have open actions only.
QVariant GallerySamples::meetingBrief(const QString& kind) const
{
    const auto item = [](const char* id, const char* text, std::optional<QString> owner, std::optional<QString> due) {
        MeetingActionItem action;
        action.id = QString::fromLatin1(id);
        action.text = QString::fromUtf8(text);
        action.owner = std::move(owner);
        action.dueText = std::move(due);
        return action;
    };
    MeetingBrief brief;
    brief.previous.id = QUuid::createUuid();
    // In days: 1 for "full", 8 for "actions" and 3 otherwise, so the kinds also show different
    // wordings for the age. It is counted back from the system's time, not from the gallery's
    // clock.
    const double daysAgo = kind == QStringLiteral("full") ? 1 : kind == QStringLiteral("actions") ? 8 : 3;
    brief.previous.startedAt = SystemClock::shared().now().addingSeconds(-daysAgo * 86400);
    if (kind == QStringLiteral("full")) {
        brief.points = {
            {QStringLiteral("o1"), QStringLiteral("The spring launch moves to 14 April so the store listing can be reviewed."), {}},
            {QStringLiteral("o2"), QStringLiteral("Marketing keeps the current plan; the budget stays as agreed."), {}},
            {QStringLiteral("o3"), QStringLiteral("Support wants the release notes a week before launch."), {}},
        };
    }
    if (kind != QStringLiteral("transcript")) {
        // The first action carries the previous meeting's id, the second a fresh one, so it
        // belongs to some other meeting. The second also has neither owner nor due text, to show a
        // row without them.
        brief.openActions = {
            {brief.previous.id, item("a1", "Send the revised launch numbers", QStringLiteral("Ana"), QStringLiteral("Friday")), QStringLiteral("Ana")},
            {QUuid::createUuid(), item("a2", "Book the review room for the store listing", std::nullopt, std::nullopt), std::nullopt},
        };
    }
    return QVariant::fromValue(brief);
}

QVariant GallerySamples::meetingEvent() const { return QVariant::fromValue(sampleEvent(m_clock.now())); }

// "on" and "override" switch automatic recording on and other kinds switch it off. "override" then
// exempts the one sample event, and "learned" stores corrected words beside the preferences.
QObject* GallerySamples::recordingPreferences(const QString& kind)
{
    MemoryUserDefaults& defaults = *m_defaults.emplace_back(std::make_unique<MemoryUserDefaults>());
    auto* preferences = new MeetingRecordingPreferences(defaults, this);
    preferences->setAutomaticallyRecordMeetings(kind == u"on" || kind == u"override");
    // meetingEvent builds its event from the same clock, so a view given both finds the override
    // on the event it shows.
    if (kind == u"override")
        preferences->setOverride(false, sampleEvent(m_clock.now()));
    if (kind == u"learned") {
        // Each pair is a phrase as it was heard and the spelling to use for it. The vocabulary is
        // saved into the same settings the preferences use, which is where a view with those
        // settings can load it.
        MeetingVocabulary vocabulary;
        vocabulary.learn(QStringLiteral("cooper netties"), QStringLiteral("Kubernetes"));
        vocabulary.learn(QStringLiteral("anya"), QStringLiteral("Anja Novak"));
        vocabulary.learn(QStringLiteral("north wind"), QStringLiteral("Northwind"));
        vocabulary.save(defaults);
    }
    return preferences;
}

namespace {

// A language model whose state never changes and which answers nothing.
class FixedLanguageModel final : public LanguageModelClient {
public:
    explicit FixedLanguageModel(LanguageModelState state) : m_state(state) {}
    Json chat(const LanguageModelChat&, const CancellationToken&) override { return Json::object(); }
    std::optional<int> tokenCount(const QString&, const CancellationToken&) override { return std::nullopt; }
    std::optional<int> contextSize() override { return std::nullopt; }
    LanguageModelState state() override { return m_state; }
    // A fresh look gives the same state as before, so a page that checks again stays in the state
    // being shown.
    LanguageModelState freshState() override { return m_state; }
    // Text for the page to show; this class opens no connection to it.
    QString probedEndpoint() override { return QStringLiteral("http://127.0.0.1:11434/v1"); }

private:
    LanguageModelState m_state;
};

// A recording scheduler that only carries a status message: start and stop do nothing and no start
// is ever pending. The two lookups that take a callback never call it, so a caller gets no answer
// from them.
class SampleScheduler final : public MeetingScheduledRecordingController {
public:
    SampleScheduler(std::optional<QString> message, QObject* parent)
        : MeetingScheduledRecordingController(parent), m_message(std::move(message))
    {
    }
    void start() override {}
    void stop() override {}
    std::optional<QString> statusMessage() const override { return m_message; }
    bool hasPendingStart(ReferenceDate) const override { return false; }
    void endDate(const MeetingEventContext&, QObject*, std::function<void(std::optional<ReferenceDate>)>) override {}
    void ongoingEvent(ReferenceDate, double, QObject*,
                      std::function<void(std::optional<std::pair<MeetingEventContext, ReferenceDate>>)>) override
    {
    }

private:
    std::optional<QString> m_message;
};

} // namespace

QObject* GallerySamples::meetingIntelligence(const QString& state)
{
    // A name that is not listed, "unavailable" included, ends in the unavailable state.
    const LanguageModelState fixed = state == u"available"       ? LanguageModelState::available
                                     : state == u"notEnabled"    ? LanguageModelState::notEnabled
                                     : state == u"modelNotReady" ? LanguageModelState::modelNotReady
                                     : state == u"noModel"       ? LanguageModelState::noModel
                                                                 : LanguageModelState::unavailable;
    auto* model = new MeetingIntelligenceSettingsModel(std::make_shared<FixedLanguageModel>(fixed), {},
                                                       QtScheduler::shared(), this);
    model->setStore(new SampleMeetingStore(QStringLiteral("ready"), m_clock.now(), this));
    return model;
}

QObject* GallerySamples::meetingScheduler(const QString& message)
{
    // An empty message becomes no value at all, so the view sees no status and not a blank one.
    return new SampleScheduler(message.isEmpty() ? std::nullopt : std::optional<QString>(message), this);
}

// Builds a recorder store over a temporary folder that holds either no clips or three: one with
// timed transcript segments, one with text only and one without a transcript. The audio is silent
// and there is no history database.
QObject* GallerySamples::recorderStore(bool withClips)
{
    auto* sample = new RecorderSample;
    const QString folder = sample->folder.path() + QStringLiteral("/Recordings");
    QDir().mkpath(folder);
    if (withClips) {
        // Makes one clip file dated minutesAgo before the clock and returns its path. The three
        // bytes in it are not audio; the length shown comes from SilentVoiceAudio.
        const auto clip = [&](const char* id, qint64 minutesAgo) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(id) + QStringLiteral(".m4a");
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("m4a");
            // Closing writes out the buffered bytes, which sets the modification time to the
            // present. The date is therefore changed in a second opening, after the last write.
            file.close();
            // 60 * 26 minutes is 26 hours, or 93,600 seconds back, and 60 * 50 minutes is 50
            // hours, so the clips fall on different days.
            const QDateTime when = m_clock.now().toDateTime().addSecs(-60 * minutesAgo);
            file.open(QIODevice::ReadWrite);
            file.setFileTime(when, QFileDevice::FileModificationTime);
            return path;
        };
        using Words = std::vector<RecorderTranscriptWord>;
        // The clip call is an argument here, so the audio file exists before its transcript is
        // written. The segments give start and end in seconds and have empty word lists.
        writeRecorderTranscript(
            {QStringLiteral("Budget review for the spring launch. Ana will send the revised numbers on Friday. "
                            "We keep the marketing plan as it is."),
             std::vector<RecorderTranscriptSegment>{
                 {QStringLiteral("Budget review for the spring launch."), 0.4, 3.2, Words{}},
                 {QStringLiteral("Ana will send the revised numbers on Friday."), 3.6, 7.9, Words{}},
                 {QStringLiteral("We keep the marketing plan as it is."), 8.4, 11.0, Words{}}}},
            clip("6F1C2A10-0000-4000-8000-000000000001", 30));
        // No segments at all, as opposed to an empty list: this transcript has text but no timing.
        writeRecorderTranscript({QStringLiteral("Call the garage about the winter tyres and book the appointment for "
                                                "next week."),
                                 std::nullopt},
                                clip("6F1C2A10-0000-4000-8000-000000000002", 60 * 26));
        clip("6F1C2A10-0000-4000-8000-000000000003", 60 * 50);
    }
    auto* store = new VoiceRecorderStore(std::make_shared<SilentVoiceAudio>(), folder,
                                         [] { return std::unique_ptr<HistoryDatabase>(); }, RecorderSpeech{},
                                         m_clock, QtScheduler::shared(), this);
    // The temporary folder is deleted together with the sample, so that has to wait until the
    // store is gone.
    connect(store, &QObject::destroyed, [sample] { delete sample; });
    // The store reads its files on a worker; the page shows them once they are read.
    QDeadlineTimer deadline(5000);
    while (store->isLoading() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return store;
}

namespace {

// A login-item service that answers what the sample sets and fails its next registration
// when told to.
class ScriptedLoginItems final : public LoginItemService {
public:
    explicit ScriptedLoginItems(Status status, bool fails) : m_status(status), m_fails(fails) {}
    Status status() const override { return m_status; }
    void registerItem() override
    {
        // Reads the flag and clears it in one step. The first registration throws and leaves the
        // status as it was; the next one succeeds, so trying again can be shown too.
        if (std::exchange(m_fails, false))
            throw KorvelError(QStringLiteral("Couldn't save app.korvel.Korvel.desktop. The folder could not be created."));
        m_status = Status::enabled;
    }
    void unregisterItem() override { m_status = Status::notRegistered; }
    void openSettings() override {}

private:
    Status m_status;
    bool m_fails;
};

// Bundles a login-item controller with the settings and service it works on, so that one parent
// keeps the three alive together.
class LoginItemSample final : public QObject {
public:
    LoginItemSample(LoginItemService::Status status, bool fails, QObject* parent)
        : QObject(parent), service(status, fails), controller(defaults, service)
    {
    }
    // The controller is constructed from the two members before it and must stay last: it is then
    // built after them and destroyed before them.
    MemoryUserDefaults defaults;
    ScriptedLoginItems service;
    KorvelLoginItemController controller;
};

} // namespace

// Settings for the full set of pages, with values that differ between korvlets: one peek policy is
// persistent, one is off, and the pin haptic is removed. The catalog is written out here, so
// titles and colours do not follow korvelCatalog.
QObject* GallerySamples::settingsPagesController()
{
    auto* defaults = new MemoryUserDefaults(this);
    auto* preferences = new KorvelPreferences(*defaults, this);
    preferences->update([](KorvelPreferencesValues& values) {
        // Not the order of the catalog below: reminders come second here but seventh there. A list
        // that follows the preferences can thus be told from one that follows the catalog.
        values.orderedIDs = {"calendar", "reminders", "recorder", "clipboard", "media", "files", "calculator", "notes"};
        values.peekPolicies["reminders"] = PeekPolicy::persistent;
        values.peekPolicies["files"] = PeekPolicy::off;
        values.playbackQualificationDelay = 2.5;
        values.haptics.erase(HapticAction::pin);
        values.meetingSoundEnabled = true;
        values.meetingChime = Chime::bloom;
        values.meetingVolume = 0.456;
    });
    const auto row = [](const char* id, const QString& title, const char* symbol, const QColor& accent) {
        return KorvletDescriptor{QString::fromLatin1(id), title, {}, QString::fromLatin1(symbol), accent};
    };
    std::vector<KorvletDescriptor> catalog{
        row("calendar", QStringLiteral("Agenda"), "calendar", Color::dockMint()),
        row("recorder", QStringLiteral("Capture"), "mic", Color::dockCoral()),
        row("media", QStringLiteral("Now playing"), "play.fill", Color::dockLavender()),
        row("files", QStringLiteral("File tray"), "folder", Color::dockBlue()),
        row("clipboard", QStringLiteral("Clipboard"), "doc.on.clipboard", Color::dockYellow()),
        row("calculator", QStringLiteral("Calculator"), "plus.forwardslash.minus", Color::dockCoral()),
        row("reminders", QStringLiteral("Reminders"), "checklist", Color::dockLavender()),
        row("notes", QStringLiteral("Notes"), "note.text", Color::dockYellow()),
    };
    auto* controller = new KorvelSettingsController(preferences, std::move(catalog), [] { return false; }, this);
    controller->setSupportedLocales({QStringLiteral("en-US")});
    return controller;
}

// Returns the controller inside a sample. "on" and "approval" start in those states; "failed"
// starts unregistered like the remaining kinds and then has one attempt go wrong.
QObject* GallerySamples::loginItem(const QString& kind)
{
    using Status = LoginItemService::Status;
    const Status status = kind == u"on" ? Status::enabled
                          : kind == u"approval" ? Status::requiresApproval
                                                : Status::notRegistered;
    auto* sample = new LoginItemSample(status, kind == u"failed", this);
    // Switches the item on while the service is set to fail, which leaves the controller with an
    // error to show. The failure is used up by this, so the switch can succeed when pressed in the
    // gallery.
    if (kind == u"failed")
        sample->controller.setEnabled(true);
    // A member of the sample, not a child: QML must not take it over and delete it.
    QQmlEngine::setObjectOwnership(&sample->controller, QQmlEngine::CppOwnership);
    // The pointer is good for as long as the sample, which is a child of this object.
    return &sample->controller;
}

// Puts a guide at a given step and calendar state over the real catalog, with the same changed
// korvlet choices as korvletsSettings. modelOff shows meeting intelligence as not enabled.
QObject* GallerySamples::onboardingGuide(int step, const QString& calendar, bool modelOff)
{
    using Case = CalendarConnectionState::Case;
    auto* defaults = new MemoryUserDefaults(this);
    auto* preferences = new KorvelPreferences(*defaults, this);
    preferences->update([](KorvelPreferencesValues& values) {
        values.orderedIDs.move(values.orderedIDs.indexOf(QStringLiteral("notes")), 0);
        values.enabledIDs.insert(QStringLiteral("calculator"));
        values.enabledIDs.erase(QStringLiteral("files"));
        values.iconColors[QStringLiteral("media")] = PreferenceRGBA{1, 0.45, 0.7, 1};
    });
    auto* state = new KorvelOnboardingState(this);
    // A number that matches no step falls back to the welcome step.
    state->setStep(KorvelOnboardingState::stepFromRaw(step).value_or(KorvelOnboardingState::Step::welcome));
    // A name that is not listed gives the disconnected state. Only the failed state carries a
    // message.
    state->setCalendar(calendar == u"failed"
                           ? CalendarConnectionState::failed(
                                 QStringLiteral("The calendar folder \u201cWork\u201d could not be read: permission denied."))
                       : calendar == u"connecting" ? CalendarConnectionState::of(Case::connecting)
                       : calendar == u"connected"  ? CalendarConnectionState::of(Case::connected)
                       : calendar == u"denied"     ? CalendarConnectionState::of(Case::denied)
                                                   : CalendarConnectionState::of(Case::disconnected));
    std::vector<KorvletDescriptor> catalog;
    for (const KorvelModule& module : korvelCatalog())
        catalog.push_back(KorvletDescriptor::from(module));
    const MeetingIntelligence intelligence = modelOff ? MeetingIntelligence::notEnabled : MeetingIntelligence::available;
    // As after a first start, which registers the login item.
    auto* loginItem = new LoginItemSample(LoginItemService::Status::enabled, false, this);
    // The guide keeps functions that run after this method has returned, so intelligence is
    // captured by value. The function that would open the intelligence settings is left empty.
    return new KorvelOnboardingGuide(*state, {},
                                     KorvelOnboardingContent{.preferences = preferences,
                                                             .catalog = std::move(catalog),
                                                             .intelligence = [intelligence] { return intelligence; },
                                                             .openIntelligenceSettings = {},
                                                             .loginItem = &loginItem->controller},
                                     this);
}

// Takes the first cards of the catalog. A count above its size gives the whole catalog, and zero
// or less gives none.
QObject* GallerySamples::onboardingCards(int count)
{
    std::vector<KorvletDescriptor> cards;
    // The size is cast to int to keep the comparison signed; compared as unsigned, a count of -1
    // would turn into a huge number and let every card in.
    for (const KorvelModule& module : korvelCatalog())
        if (int(cards.size()) < count)
            cards.push_back(KorvletDescriptor::from(module));
    auto* model = new KorvelOnboardingCardsModel(this);
    model->setRows(std::move(cards));
    return model;
}

QObject* GallerySamples::speechModelStatus(const QString& kind)
{
    using State = RecorderSpeechModelState;
    // A name that is not listed gives the checking state.
    const State state = kind == u"ready"              ? State::ready(QStringLiteral("en-US"))
                        : kind == u"downloadRequired" ? State::downloadRequired(QStringLiteral("en-US"))
                        : kind == u"downloading"      ? State::downloading(QStringLiteral("en-US"))
                        : kind == u"failed"      ? State::failed(QStringLiteral("The speech model could not be installed."))
                        : kind == u"unavailable" ? State::unavailable()
                                                 : State::checking();
    // The action handed over does nothing, so pressing the button starts no download.
    return new KorvelSpeechModelStatus(state, [] {}, this);
}

// Fills a feed with a short exchange between microphone and system audio. "conversation" shows it
// as it is, "long" adds six lines, "paused" stops after three, and "waiting" and "unavailable"
// have a status but no lines.
QObject* GallerySamples::liveTranscriptFeed(const QString& kind)
{
    using Status = MeetingLiveTranscriptStatus;
    auto* feed = new MeetingLiveTranscriptFeed(this);
    const auto mic = MeetingAudioTrack::microphone;
    const auto sys = MeetingAudioTrack::system;
    // The two numbers are start and end in seconds. The last line is the one still being spoken,
    // marked by the true at its end, and it must stay last for the steps below.
    QList<MeetingLiveLine> lines = {
        {"microphone-0", mic, "Morning! Did the build from last night make it to the test machines?", 1, 4, false},
        {"system-1", sys, "It did. Two of the smoke tests failed, both on the export dialog.", 5, 8, false},
        {"system-2", sys, "I think it is the new file name check.", 8.5, 10, false},
        {"microphone-volatile", mic, "Okay, let's look at that together after", 11, 13, true},
    };
    if (kind == u"long") {
        const char* more[] = {
            "Can you share the log from the second run?",
            "Sure, I'll paste it in the channel right after this call.",
            "Then we keep the release on Thursday unless the fix needs a new review.",
            "Agreed. I'll write the notes for the support team tonight.",
            "And the mirrors?",
            "Checked this morning, all of them are in sync.",
        };
        // The ids go on from system-2. Odd numbers are system lines and even ones microphone
        // lines, so the six added lines run from system-3 to microphone-8 and the speakers
        // alternate.
        int id = 3;
        for (const char* text : more) {
            lines.insert(lines.size() - 1, {QStringLiteral("%1-%2").arg(id % 2 ? "system" : "microphone").arg(id),
                                            id % 2 ? sys : mic, QString::fromUtf8(text), 14.0 + id, 15.0 + id, false});
            ++id;
        }
        // The unfinished line began at 11 seconds, which is now before the added ones. Moved to
        // 30, it starts after the last of them.
        lines.last().start = 30;
    }
    // "paused" passes only the three finished lines and leaves out the one still being spoken. A
    // name that is not listed updates nothing and returns the feed as it was constructed.
    if (kind == u"conversation" || kind == u"long")
        feed->update(lines, Status::live());
    else if (kind == u"paused")
        feed->update(lines.mid(0, 3), Status::paused());
    else if (kind == u"waiting")
        feed->update({}, Status::waitingForSpeech());
    else if (kind == u"unavailable")
        feed->update({}, Status::unavailable(Status::unavailableMessage()));
    return feed;
}

} // namespace korvel::gallery

#include "moc_GallerySamples.cpp"
