/*
 * Checks KorvelModel from the outside: catalogue rows, start-up order, the rail's module list,
 * which modules hold content, how voice and meeting recording block each other, and how preference
 * changes spread. Tables mostly build a fresh ModelFixture per case, push state into the fake
 * stores or preferences, then read the model or the log shared by the fakes. Store changes must
 * show at once, whereas preference changes are announced on a later turn of the event loop, so
 * tests of those announcements pump posted calls before their final checks. The last two tests
 * assemble the model by hand with their own factories.
 */
#include "App/Composition/KorvelStoreFactory.h"
#include "App/Composition/PlatformServices.h"
#include "App/Model/KorvelCatalog.h"
#include "App/Model/KorvelModel.h"
#include "App/Rail/Activity/ReminderAlertState.h"
#include "Platform/Sound/SoundOutput.h"
#include "Rendering/Design/Tokens/DockColors.h"
#include "Shared/Feedback/KorvelFeedback.h"
#include "tests/App/Model/ModelFixture.h"
#include "tests/App/RecordingSound.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace korvel {
namespace {

using test::FakeStoreFactory;
using test::ModelFixture;

// Keeps the order of the input, so comparing the result with a literal list checks sequence as
// well as membership.
QStringList ids(const std::vector<KorvelModule>& modules)
{
    QStringList result;
    for (const KorvelModule& module : modules)
        result << module.id;
    return result;
}

TEST(KorvelCatalog, HoldsTheEightModulesInCatalogueOrder)
{
    struct Row {
        const char* id;
        const char* title;
        const char* subtitle;
        const char* symbol;
        QColor accent;
        double panelHeight;
        const char* content;
        const char* accessory;
    };
    // Rows are matched by index, so the order here is itself part of the expectation. An empty
    // subtitle or accessory means the catalogue must hold an empty string there too.
    const Row expected[] = {
        {"calendar", "Agenda", "", "calendar", Color::dockMint(), 560, "CalendarModuleView", "MeetingNowPlayingBar"},
        {"recorder", "Capture", "", "mic", Color::dockCoral(), 530, "RecorderModuleView", "MeetingNowPlayingBar"},
        {"media", "Now playing", "System media playback", "play.fill", Color::dockLavender(), 492, "MediaModuleView", ""},
        {"files", "File tray", "Move files between apps", "folder", Color::dockBlue(), 526, "FileTrayModuleView", ""},
        {"clipboard", "Clipboard", "", "doc.on.clipboard", Color::dockYellow(), 580, "ClipboardModuleView", ""},
        {"calculator", "Calculator", "Calculations and history", "plus.forwardslash.minus", Color::dockCoral(), 504,
         "CalculatorModuleView", ""},
        {"reminders", "Reminders", "Reminders", "checklist", Color::dockLavender(), 570, "RemindersModuleView", ""},
        {"notes", "Notes", "Notes saved on this computer", "note.text", Color::dockYellow(), 560, "NotesModuleView", ""},
    };

    ModelFixture fixture;
    const std::vector<KorvelModule>& catalog = fixture.model->catalog();
    const std::vector<KorvletDescriptor> descriptors = fixture.model->descriptors();
    // The sizes are asserted, not merely expected, because the loop runs to the catalogue's size
    // and indexes both `expected` and `descriptors`; a longer catalogue would read past their
    // ends.
    ASSERT_EQ(catalog.size(), std::size(expected));
    ASSERT_EQ(descriptors.size(), std::size(expected));
    for (size_t i = 0; i < catalog.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        const KorvelModule& row = catalog[i];
        EXPECT_EQ(row.id, expected[i].id);
        EXPECT_EQ(row.title, expected[i].title);
        EXPECT_EQ(row.subtitle, expected[i].subtitle);
        EXPECT_EQ(row.symbol, expected[i].symbol);
        EXPECT_EQ(row.accent, expected[i].accent);
        EXPECT_EQ(row.panelHeight, expected[i].panelHeight);
        EXPECT_EQ(row.content, expected[i].content);
        EXPECT_EQ(row.accessory, expected[i].accessory);
        // A descriptor repeats five fields of its catalogue row. Building it from `row` rather
        // than from `expected` ties the two lists together, so they cannot drift apart.
        EXPECT_EQ(descriptors[i], (KorvletDescriptor{row.id, row.title, row.subtitle, row.symbol, row.accent}));
    }
    EXPECT_EQ(korvelCatalog(), catalog);
}

TEST(KorvelModel, BuildsTheStoresInStartUpOrderAndStartsTheSchedule)
{
    ModelFixture fixture;
    // Order matters here: both configure calls come after the stores exist and before the activity
    // model is built, and the schedule starts last. In the configure entries "auto" is the
    // transcription language and "on" the automatic transcription setting, as the speech settings
    // test below shows by changing them.
    const QStringList expected{"calculator",
                               "notes",
                               "reminders",
                               "calendar",
                               "clipboard",
                               "recorder",
                               "media",
                               "tray",
                               "meetings",
                               "meetingRecording",
                               "recorder.configure auto on",
                               "meetings.configure auto",
                               "activity",
                               "schedule",
                               "schedule.start"};
    EXPECT_EQ(fixture.stores->log, expected);
    // Compares addresses: the meeting store must have been handed the very reminders store the
    // model exposes, not a second one with its own contents.
    EXPECT_EQ(fixture.stores->meetings.remindersGiven, &fixture.model->reminders());
    // Created once: later reads return the same objects and create nothing.
    EXPECT_EQ(&fixture.model->activity(), &fixture.stores->activity);
    // The two calls must give one address. The log size is checked afterwards because an accessor
    // that built its object on demand would have added an entry.
    EXPECT_EQ(&fixture.model->meetingSchedule(), &fixture.model->meetingSchedule());
    EXPECT_EQ(fixture.stores->log.size(), expected.size());
}

// The list is the user's order filtered twice: by the enabled set and by the catalogue. With the
// order notes, media, calendar, reminders and calendar not enabled, the result is notes, media,
// reminders. The enabled set contributes no order of its own.
TEST(KorvelModel, ModulesFollowTheEnabledIdsInTheUsersOrder)
{
    struct Case {
        const char* name;
        std::function<void(KorvelPreferences::Values&)> edit;
        QStringList expected;
    };
    const Case cases[] = {
        {"defaults", [](auto&) {}, {"calendar", "recorder", "media", "files", "clipboard"}},
        {"reordered and changed",
         [](auto& v) {
             v.orderedIDs = {"notes", "media", "calendar", "reminders"};
             v.enabledIDs = {"media", "notes", "reminders"};
         },
         {"notes", "media", "reminders"}},
        {"enabled but not ordered",
         [](auto& v) {
             // An id that is enabled but absent from the order is left out rather than appended at
             // the end, so notes does not appear.
             v.orderedIDs = {"media"};
             v.enabledIDs = {"media", "notes"};
         },
         {"media"}},
        {"unknown id in both lists",
         [](auto& v) {
             // "weather" has no catalogue row, so it is dropped even though both lists name it;
             // stored preferences may therefore hold unknown ids without producing an empty
             // module.
             v.orderedIDs = {"weather", "files"};
             v.enabledIDs = {"weather", "files"};
         },
         {"files"}},
        {"nothing enabled", [](auto& v) { v.enabledIDs.clear(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture fixture;
        // There is no pumping between the update and the read: modules() must reflect the
        // preferences at the time of the call, even though the changed signal arrives later.
        fixture.preferences().update(c.edit);
        EXPECT_EQ(ids(fixture.model->modules()), c.expected);
    }
}

TEST(KorvelModel, ModulesCarryTheUsersColourAndKeepEveryOtherField)
{
    ModelFixture fixture;
    fixture.preferences().update([](auto& v) {
        v.iconColors["media"] = KorvelPreferences::RGBA{1, 0, 0, 1};
    });
    for (const KorvelModule& module : fixture.model->modules()) {
        SCOPED_TRACE(module.id.toStdString());
        // The module list follows the user's order, so its catalogue row has to be found by id,
        // not by index. Dereferencing the result relies on listed modules coming from the
        // catalogue, the rule checked by the unknown id case above.
        const auto row = std::find_if(fixture.model->catalog().begin(), fixture.model->catalog().end(),
                                      [&](const KorvelModule& r) { return r.id == module.id; });
        // Starting from a copy of the row and replacing just the accent makes the comparison cover
        // the remaining fields, including any added to KorvelModule's equality later.
        KorvelModule expected = *row;
        if (module.id == "media")
            expected.accent = QColor::fromRgbF(1, 0, 0, 1);
        EXPECT_EQ(module, expected);
    }

    // The red set for media is still stored at this point, so the loop also proves that the
    // monochrome style wins over a colour chosen for one module.
    fixture.preferences().update([](auto& v) { v.iconStyle = IconStyle::monochrome; });
    for (const KorvelModule& module : fixture.model->modules()) {
        SCOPED_TRACE(module.id.toStdString());
        // The tolerance of 0.005 is a little wider than one 8-bit colour step, 1/255 or about
        // 0.004, so rounding of a channel cannot fail the test while a visibly different grey
        // would.
        EXPECT_NEAR(module.accent.redF(), 0.82, 0.005);
        EXPECT_NEAR(module.accent.greenF(), 0.82, 0.005);
        EXPECT_NEAR(module.accent.blueF(), 0.82, 0.005);
        EXPECT_EQ(module.accent.alphaF(), 1.0);
    }
    // Colours and icon style are applied to the copies that modules() returns. The catalogue and
    // the descriptors keep the stock accent, which is mint for the first row, calendar.
    EXPECT_EQ(fixture.model->catalog().front().accent, Color::dockMint());
    EXPECT_EQ(fixture.model->descriptors().front().accent, Color::dockMint());
}

TEST(KorvelModel, ContentNamesTheModulesThatHoldSomething)
{
    struct Case {
        const char* name;
        std::function<void(FakeStoreFactory&)> prepare;
        QStringList expected;
    };
    // The recorder entry covers several sources: a stored voice recording, a stored meeting
    // record, or work in progress. A running recording or transcription counts even with nothing
    // saved yet, and two sources at once still give one entry.
    const Case cases[] = {
        {"fresh install", [](FakeStoreFactory&) {}, {}},
        {"one clipboard entry", [](FakeStoreFactory& s) { s.clipboard.entries = 1; }, {"clipboard"}},
        {"a meeting record and no voice recordings",
         [](FakeStoreFactory& s) { s.meetings.library = {MeetingRecord{}}; }, {"recorder"}},
        {"a voice recording", [](FakeStoreFactory& s) { s.recorder.recordings = 2; }, {"recorder"}},
        {"recording runs", [](FakeStoreFactory& s) { s.recorder.recording = true; }, {"recorder"}},
        {"transcription runs", [](FakeStoreFactory& s) { s.recorder.transcribing = true; }, {"recorder"}},
        {"everything, in fixed order",
         [](FakeStoreFactory& s) {
             // The stores are filled in a different order from the expected list, so the result
             // cannot depend on who changed first. The fixed order is not the catalogue's either:
             // clipboard comes before files here, while the catalogue has files first.
             s.notes.create();
             s.tray.files = 3;
             s.clipboard.entries = 5;
             s.recorder.recordings = 1;
         },
         {"recorder", "clipboard", "files", "notes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture fixture(c.prepare);
        EXPECT_EQ(fixture.model->modulesWithContent(), c.expected);
    }
}

// The signal follows the set of ids, not the stores' own changes. Unlike the preference tests
// below, nothing is pumped here, so both the new list and the signal must be there when the setter
// returns.
TEST(KorvelModel, ContentFollowsTheStoresAtOnceAndAnnouncesOnlyRealChanges)
{
    ModelFixture fixture;
    QSignalSpy changed(fixture.model.get(), &KorvelModel::changed);

    fixture.stores->tray.setFiles(1);
    EXPECT_EQ(fixture.model->modulesWithContent(), QStringList{"files"});
    EXPECT_EQ(changed.count(), 1);

    // Going from 1 file to 4 leaves the set at {files} and must stay silent. The transcription
    // then adds recorder, so two store changes raise the count by just one, from 1 to 2.
    fixture.stores->tray.setFiles(4); // still the same set
    fixture.stores->recorder.setTranscribing(true);
    EXPECT_EQ(fixture.model->modulesWithContent(), (QStringList{"recorder", "files"}));
    EXPECT_EQ(changed.count(), 2);

    // Each of these calls removes one id, first recorder and then files, so the count goes from 2
    // to 4; the two changes are not merged into one signal.
    fixture.stores->recorder.setTranscribing(false);
    fixture.stores->tray.setFiles(0);
    EXPECT_EQ(fixture.model->modulesWithContent(), QStringList{});
    EXPECT_EQ(changed.count(), 4);
}

// A meeting blocks the voice recorder while it starts, runs or stops; a voice recording blocks a
// meeting while it starts or runs. The starting states count so that two recordings cannot both
// slip through before either is running.
TEST(KorvelModel, RecorderAndMeetingRecordingExcludeEachOther)
{
    struct Case {
        const char* name;
        bool meetingRecording, meetingStarting, meetingStopping, voiceRecording, voiceStarting;
        bool recorderMayStart, meetingMayStart;
    };
    // canStartRecording answers only for the other side. In "meeting records" the meeting store
    // still says true, because its own activity does not withdraw its own permission.
    const Case cases[] = {
        {"idle", false, false, false, false, false, true, true},
        {"meeting records", true, false, false, false, false, false, true},
        {"meeting starts", false, true, false, false, false, false, true},
        {"meeting stops", false, false, true, false, false, false, true},
        {"voice recording runs", false, false, false, true, false, true, false},
        {"voice recording starts", false, false, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture fixture;
        test::FakeMeetingStore& meetings = fixture.stores->meetings;
        test::FakeRecorderStore& recorder = fixture.stores->recorder;
        // In the meeting store a running recording is expressed by the presence of an active id,
        // not by a flag, hence the optional.
        meetings.setActive(c.meetingRecording ? std::optional(QUuid::createUuid()) : std::nullopt);
        meetings.setStarting(c.meetingStarting);
        meetings.setStopping(c.meetingStopping);
        recorder.setRecording(c.voiceRecording);
        recorder.setStarting(c.voiceStarting);
        EXPECT_EQ(recorder.canStartRecording(), c.recorderMayStart);
        EXPECT_EQ(meetings.canStartRecording(), c.meetingMayStart);
    }
}

TEST(KorvelModel, RecorderFollowsTheRunningMeeting)
{
    const QUuid id = QUuid::createUuid();
    ModelFixture fixture([&](FakeStoreFactory& s) {
        // The meeting is passed to the fixture's constructor, so the first two checks cover the
        // state the model starts with. The checks after that cover a change of the elapsed time
        // and the end of the meeting.
        s.meetings.active = id;
        s.meetings.seconds = 12;
    });
    test::FakeRecorderStore& recorder = fixture.stores->recorder;
    EXPECT_TRUE(recorder.hasMeetingRecording());
    EXPECT_EQ(recorder.meetingElapsed(), 12);

    fixture.stores->meetings.setElapsed(13);
    EXPECT_EQ(recorder.meetingElapsed(), 13);
    fixture.stores->meetings.setActive(std::nullopt);
    EXPECT_FALSE(recorder.hasMeetingRecording());
}

// The question has a side effect: when the answer is calendar, the agenda is also told which
// occurrence to focus. When there is no destination, or it is the recorder, the calendar store
// must stay untouched.
TEST(KorvelModel, MeetingRecordingDestination)
{
    const ReferenceDate start{760003600};
    struct Case {
        const char* name;
        bool recording;
        std::optional<MeetingEventContext> event; // nullopt: no record for the active id
        // The module id that may not be returned. For a calendar event, excluding the calendar
        // gives no destination at all rather than falling back to the recorder.
        std::optional<QString> unless;
        bool recorderEnabled;
        std::optional<QString> expected;
        bool focusesAgenda;
    };
    MeetingEventContext calendarItem;
    calendarItem.calendarItemIdentifier = "item-1";
    calendarItem.occurrenceStart = start;
    // Either identifier is enough to recognise a calendar event, but the occurrence start is
    // needed as well. An event without it is treated like a recording started by hand and leads to
    // the recorder.
    MeetingEventContext externalOnly;
    externalOnly.externalIdentifier = "ext-1";
    externalOnly.occurrenceStart = start;
    MeetingEventContext noStart;
    noStart.calendarItemIdentifier = "item-1";
    const MeetingEventContext byHand;

    // The recorder being switched off or excluded matters only to recordings that would lead
    // there. "Calendar event known by external id" has capture off and still goes to calendar,
    // while "started by hand, capture off" has nowhere to go.
    const Case cases[] = {
        {"no recording", false, byHand, std::nullopt, true, std::nullopt, false},
        {"no recording, calendar excluded", false, calendarItem, "calendar", true, std::nullopt, false},
        {"active id without a record", true, std::nullopt, std::nullopt, true, std::nullopt, false},
        {"calendar event", true, calendarItem, std::nullopt, true, "calendar", true},
        {"calendar event, recorder excluded", true, calendarItem, "recorder", true, "calendar", true},
        {"calendar event with the agenda excluded", true, calendarItem, "calendar", true, std::nullopt, false},
        {"calendar event known by external id", true, externalOnly, std::nullopt, false, "calendar", true},
        {"event without occurrence start", true, noStart, std::nullopt, true, "recorder", false},
        {"started by hand", true, byHand, std::nullopt, true, "recorder", false},
        {"started by hand, capture off", true, byHand, std::nullopt, false, std::nullopt, false},
        {"started by hand, capture excluded", true, byHand, "recorder", true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture fixture;
        const QUuid id = QUuid::createUuid();
        // A decoy that stands first in the library with a calendar event but another id. Code that
        // took the first record, instead of the one matching the active id, would answer calendar
        // for the rows started by hand.
        MeetingRecord other;
        other.event = calendarItem;
        QList<MeetingRecord> library{other};
        if (c.event) {
            MeetingRecord record;
            record.id = id;
            record.event = *c.event;
            library << record;
        }
        fixture.stores->meetings.setRecords(library);
        if (c.recording)
            fixture.stores->meetings.setActive(id);
        fixture.preferences().setEnabled(c.recorderEnabled, "recorder");

        EXPECT_EQ(fixture.model->meetingRecordingDestination(c.unless), c.expected);
        const auto& focuses = fixture.stores->calendar.focuses;
        // Asserted because focuses[0] is read below. Exactly one focus is allowed, so asking once
        // must not send the request twice.
        ASSERT_EQ(focuses.size(), c.focusesAgenda ? 1u : 0u);
        if (c.focusesAgenda) {
            // Both identifiers are handed on as the record holds them, including one that was not
            // set. Dereferencing the event is fine here because the rows that focus the agenda
            // have one.
            EXPECT_EQ(focuses[0].first, (CalendarEventFocus{c.event->calendarItemIdentifier,
                                                            c.event->externalIdentifier, start}));
            EXPECT_EQ(focuses[0].second, fixture.clock.now());
        }
    }
}

// Only preferences that alter what the rail shows count. Each case checks three things: silence
// during the assignment, an announcement later if one is due, and no second one after that.
TEST(KorvelModel, AnnouncesRailChangesOnceOnALaterTurnOfTheRunLoop)
{
    struct Case {
        const char* name;
        std::function<void(KorvelPreferences::Values&)> edit;
        bool announces;
    };
    // The peek duration is a real change that the rail does not show, and the empty edit is no
    // change at all; both must stay silent.
    const Case cases[] = {
        {"peek duration only", [](auto& v) { v.peekDuration = 9; }, false},
        {"same value again", [](auto&) {}, false},
        {"order", [](auto& v) { std::swap(v.orderedIDs[0], v.orderedIDs[1]); }, true},
        {"enabled set", [](auto& v) { v.enabledIDs.insert("notes"); }, true},
        {"icon style", [](auto& v) { v.iconStyle = IconStyle::monochrome; }, true},
        {"surface", [](auto& v) { v.surfaceStyle = KorvelSurfaceStyle::glass; }, true},
        {"icon colours", [](auto& v) { v.iconColors["files"] = KorvelPreferences::RGBA{0, 0, 1, 1}; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture fixture;
        QSignalSpy changed(fixture.model.get(), &KorvelModel::changed);
        fixture.preferences().update(c.edit);
        EXPECT_EQ(changed.count(), 0) << "announced inside the assignment";
        if (c.announces) {
            EXPECT_TRUE(test::pumpUntil([&] { return changed.count() > 0; }));
        }
        // The wait above stops at the first signal, so calls still queued are delivered before the
        // final count; otherwise a duplicate would go unnoticed. For the silent cases this is the
        // step that gives a wrong signal its chance to appear.
        test::deliverPostedCalls();
        EXPECT_EQ(changed.count(), c.announces ? 1 : 0);
    }
}

TEST(KorvelModel, SpeechSettingsReachRecorderThenMeetingsOnALaterTurnOfTheRunLoop)
{
    ModelFixture fixture;
    QStringList& log = fixture.stores->log;
    // Start-up has already logged one configure entry per store, so the log is emptied to leave
    // only what the preference changes cause.
    log.clear();

    fixture.preferences().update([](auto& v) { v.transcriptionLanguage = "de-DE"; });
    EXPECT_TRUE(log.isEmpty());
    ASSERT_TRUE(test::pumpUntil([&] { return !log.isEmpty(); }));
    test::deliverPostedCalls();
    EXPECT_EQ(log, (QStringList{"recorder.configure de-DE on", "meetings.configure de-DE"}));

    log.clear();
    // The language is assigned the value it already has and the peek duration is unrelated, so
    // neither store may be configured again.
    fixture.preferences().update([](auto& v) {
        v.transcriptionLanguage = "de-DE";
        v.peekDuration = 3;
    });
    test::deliverPostedCalls();
    EXPECT_TRUE(log.isEmpty());

    // The speech settings travel as one unit: turning automatic transcription off also configures
    // the meeting store again, though its entry carries just the language and reads the same as
    // before.
    fixture.preferences().update([](auto& v) { v.recorderAutoTranscribe = false; });
    ASSERT_TRUE(test::pumpUntil([&] { return !log.isEmpty(); }));
    test::deliverPostedCalls();
    EXPECT_EQ(log, (QStringList{"recorder.configure de-DE off", "meetings.configure de-DE"}));
}

TEST(KorvelModel, StandInStoresReportNothingToShow)
{
    // The defaults and the services are declared before the model, so they are destroyed after it.
    MemoryUserDefaults defaults;
    PlatformServices services(std::make_unique<RecordingSound>(), std::make_unique<NoHapticPerformer>());
    KorvelModel model(defaults, std::make_unique<KorvelStoreFactory>(services));
    // With these stores nothing has content, neither kind of recording blocks the other and no
    // recording has a destination, yet the default modules are still listed: the rail depends on
    // preferences, not on the stores.
    EXPECT_EQ(model.modulesWithContent(), QStringList{});
    EXPECT_TRUE(model.recorder().canStartRecording());
    EXPECT_TRUE(model.meetings().recording().canStartRecording());
    EXPECT_FALSE(model.recorder().hasMeetingRecording());
    EXPECT_EQ(model.meetingRecordingDestination(std::nullopt), std::nullopt);
    EXPECT_EQ(ids(model.modules()), (QStringList{"calendar", "recorder", "media", "files", "clipboard"}));
}

TEST(KorvelModel, BuildsTheLiveActivityModelOnItsStoresPreferencesAndFeedback)
{
    RecordingSound sound;
    NoHapticPerformer haptics;
    KorvelFeedback feedback(sound, haptics);
    MemoryUserDefaults defaults;
    ManualClock clock{ReferenceDate{760000000}};
    ManualScheduler scheduler(clock);
    auto factory = std::make_unique<FakeStoreFactory>(&feedback, scheduler);
    // Asks the fake factory for a working activity model. In the start-up test above, where this
    // is not set, activity() returns the factory's own fake object.
    factory->buildsActivity = true;
    // The reference has to be taken before std::move leaves `factory` null. It stays usable only
    // because the factory object lives on with the model.
    FakeStoreFactory& stores = *factory;
    KorvelModel model(defaults, std::move(factory), clock);
    // Building the activity model writes the reminder alert baseline straight away, with the
    // clock's current time as its value.
    EXPECT_EQ(defaults.value(ReminderAlertState::baselineKey), toJson(clock.now()));

    model.preferences().update([](auto& v) {
        v.meetingSoundEnabled = true;
        v.meetingVolume = 0.3;
    });
    // Without this turn of the event loop the new sound settings would not have reached the
    // activity model when the event arrives.
    QCoreApplication::sendPostedEvents();
    stores.calendar.setNextEvent(CalendarUpcomingEvent{"E1", "C1", clock.now().addingSeconds(60)});
    EXPECT_EQ(model.activity().noticeID(), "calendar");
    // The one entry shows both that a single sound was played and that it used the volume from the
    // preferences.
    EXPECT_EQ(sound.volumes, std::vector<double>{0.3});

    // Advancing the scheduler also moves the clock, and clock.now() is read after the step, so the
    // expected reload carries the new time, one second later.
    scheduler.advance(seconds(1));
    EXPECT_EQ(stores.calendar.upcomingReloads, std::vector<ReferenceDate>{clock.now()});
    stores.tray.add(1);
    EXPECT_EQ(model.activity().glyphs().at("files"), DockGlyphActivity::badge(1));
}

} // namespace
} // namespace korvel
