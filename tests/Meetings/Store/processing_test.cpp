// The processing queue: order, skips, cancellation, missing models and track files,
// notes-only runs, the result written into the record, and notes regeneration.

#include "Meetings/Model/MeetingTexts.h"
#include "tests/Meetings/Store/ProcessingFixture.h"

#include <QSignalSpy>

using namespace korvel;
using namespace korvel::test;

namespace {

using A = MeetingModelAvailability;

// The meetings are seeded out of order and must run by the number given to recorded(): 0, 10, 20.
// Each takes its turn when the one before has finished.
TEST_F(ProcessingTest, QueuedMeetingsRunOneAtATimeInOrderFromTheRecordTheyHadAtTheirTurn)
{
    const MeetingRecord first = recorded(QStringLiteral("First"), 0);
    const MeetingRecord second = recorded(QStringLiteral("Second"), 10);
    const MeetingRecord third = recorded(QStringLiteral("Third"), 20);
    seed({third, first, second});
    // A held run stays open until the test finishes it, so the queue can be looked at in between.
    // The hook is set before makeStore() because the new store starts its queue right away.
    setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.holdRuns = true; };
    makeStore();

    ASSERT_EQ(availability->runs.size(), 1u);
    EXPECT_EQ(store->processing().analyzingMeetingID(), first.id);
    // The running meeting is no longer in the pending list, which holds just those still waiting.
    EXPECT_EQ(store->processing().pendingAnalysis(), (QList<QUuid>{second.id, third.id}));
    EXPECT_EQ(current(first.id).status, MeetingStatus::transcribing);
    // The input is gathered from the record and its folder. The microphone track comes before the
    // system track, and declined attendees are listed apart from the full attendee list.
    const MeetingAnalysisInput& input = availability->runs[0]->input;
    EXPECT_EQ(input.title, QStringLiteral("First"));
    EXPECT_EQ(input.localeIdentifier, QStringLiteral("en_US"));
    ASSERT_EQ(input.tracks.size(), 2);
    EXPECT_EQ(input.tracks[0].track, MeetingAudioTrack::microphone);
    EXPECT_EQ(input.tracks[0].path, meetingFolderPath(root(), first.id) + QStringLiteral("/microphone.caf"));
    EXPECT_EQ(input.tracks[1].track, MeetingAudioTrack::system);
    EXPECT_EQ(input.attendees, first.event.attendees);
    EXPECT_EQ(input.declinedAttendees, QStringList{QStringLiteral("Bo Chan")});
    EXPECT_EQ(input.bookmarks, QList<double>{12});
    EXPECT_EQ(input.selfNames, QStringList{QStringLiteral("Dana Fox")});

    // Finishing one run and settling must start the next, which the assertion at the top of the
    // following round checks.
    for (const QUuid& id : {first.id, second.id, third.id}) {
        ASSERT_EQ(store->processing().analyzingMeetingID(), id);
        availability->finish(availability->pendingRun(), success(result(QStringLiteral("Hello"), notes(QStringLiteral("Done")))));
        settle();
        EXPECT_EQ(current(id).status, MeetingStatus::ready);
    }
    EXPECT_EQ(availability->runs.size(), 3u);
    EXPECT_FALSE(store->processing().analyzingMeetingID());
    // With the queue empty, no text of the last stage may stay behind.
    EXPECT_EQ(store->processing().stageText(), QString());
    const MeetingRecord written = saved(second.id);
    EXPECT_EQ(written.speakers, (QList<MeetingSpeaker>{{QStringLiteral("speaker-1"), QStringLiteral("Ann Lee")}}));
    EXPECT_EQ(written.transcript.first().text, QStringLiteral("Hello"));
    // The result brought notes, so the record is stamped with the current revision.
    EXPECT_EQ(written.notesRevision, kCurrentNotesRevision);
}

TEST_F(ProcessingTest, TheQueueGuardsAndSkips)
{
    const MeetingRecord running = recorded(QStringLiteral("Running"), 0);
    MeetingRecord withNotes = ready(QStringLiteral("Notes"), notes(QStringLiteral("Kept")), 5);
    // The status alone would put this meeting in the queue, so its existing notes must be what
    // keeps it out.
    withNotes.status = MeetingStatus::recorded;
    seed({running, withNotes});
    setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.holdRuns = true; };
    makeStore();
    ASSERT_EQ(store->processing().analyzingMeetingID(), running.id);

    store->processing().process(withNotes.id); // a meeting with notes is never queued
    store->processing().process(running.id);   // nor one being analysed
    // An id that no meeting in the library has must be ignored without an error.
    store->processing().process(QUuid::createUuid());
    EXPECT_TRUE(store->processing().pendingAnalysis().isEmpty());
    EXPECT_EQ(availability->runs.size(), 1u);
}

TEST_F(ProcessingTest, CancellingAQueuedMeetingLeavesItAndCancellingTheRunningOneInterruptsIt)
{
    const MeetingRecord first = recorded(QStringLiteral("First"), 0);
    const MeetingRecord second = recorded(QStringLiteral("Second"), 10);
    const MeetingRecord third = recorded(QStringLiteral("Third"), 20);
    seed({first, second, third});
    setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.holdRuns = true; };
    makeStore();

    // A waiting meeting just leaves the queue. It keeps its recorded status and gets no message,
    // since nothing was begun.
    store->processing().cancelProcessing(second.id);
    EXPECT_EQ(store->processing().pendingAnalysis(), QList<QUuid>{third.id});
    EXPECT_EQ(current(second.id).status, MeetingStatus::recorded);

    store->processing().cancelProcessing(first.id);
    // Cancelling marks the token, but the held run stays open until the fake lets it go.
    EXPECT_TRUE(availability->runs[0]->token.isCancelled());
    // Once the run has ended, the record becomes interrupted and the queue moves on to the third
    // meeting, because the second was taken out.
    availability->releaseCancelled();
    settle();
    EXPECT_EQ(current(first.id).status, MeetingStatus::interrupted);
    EXPECT_EQ(current(first.id).errorMessage, QStringLiteral("Processing was stopped. You can try again."));
    EXPECT_EQ(store->processing().analyzingMeetingID(), third.id);

    // A result that arrives after its run was cancelled is dropped.
    store->processing().cancelProcessing(third.id);
    // The run reports success although its token is cancelled. The record must stay interrupted,
    // with no transcript from the late result.
    availability->finish(availability->pendingRun(), success(result(QStringLiteral("Late"), notes(QStringLiteral("Late")))));
    settle();
    EXPECT_EQ(current(third.id).status, MeetingStatus::interrupted);
    EXPECT_TRUE(current(third.id).transcript.isEmpty());
}

TEST_F(ProcessingTest, MissingModelsParkTheMeetingsAndStartTheDownload)
{
    const MeetingRecord first = recorded(QStringLiteral("First"), 0);
    const MeetingRecord second = recorded(QStringLiteral("Second"), 10);
    seed({first, second});
    setUpAnalyzer = [](FakeAnalyzer& analyzer) {
        // The second answer is the one for the speaker model, as the status and the download state
        // below show.
        analyzer.answer = {A::ready(), A::needsDownload(), std::nullopt};
        analyzer.holdInstall = true;
    };
    makeStore();

    // Both meetings are parked, not just the one whose turn it was. They carry no error message,
    // because waiting for a model is not a failure.
    for (const QUuid& id : {first.id, second.id}) {
        EXPECT_EQ(current(id).status, MeetingStatus::needsSpeakerModel);
        EXPECT_FALSE(current(id).errorMessage);
    }
    EXPECT_TRUE(availability->runs.empty());
    // Two parked meetings ask for one download between them, so the locale appears once.
    EXPECT_EQ(availability->installed, QStringList{QStringLiteral("en_US")});
    EXPECT_EQ(store->processing().speakerModelState().kind, MeetingSpeakerModelState::Kind::downloading);

    // After the download both are queued again, in library order.
    availability->answer = {A::ready(), A::ready(), std::nullopt};
    // Set before the download is released, as the release sets the queue going. The first run is
    // then still open when the checks look at it.
    availability->holdRuns = true;
    availability->releaseInstall();
    settle();
    EXPECT_EQ(store->processing().speakerModelState().kind, MeetingSpeakerModelState::Kind::ready);
    EXPECT_EQ(store->processing().analyzingMeetingID(), first.id);
    EXPECT_EQ(store->processing().pendingAnalysis(), QList<QUuid>{second.id});
}

TEST_F(ProcessingTest, AMeetingWithoutAUsableTrackFileFails)
{
    // No name, an empty name, the parent folder and a path with a separator: none is a plain file
    // name inside the meeting's folder, so each must be refused.
    const std::optional<QString> names[] = {std::nullopt, QString(), QStringLiteral(".."), QStringLiteral("a/b.caf")};
    QList<MeetingRecord> records;
    for (const std::optional<QString>& name : names) {
        // The running count gives each meeting its own place in the order, from 0 to 3.
        MeetingRecord r = recorded(name.value_or(QStringLiteral("none")), int(records.size()));
        // Both tracks get the same bad name, so that no good track is left to carry the analysis.
        r.microphoneFile = name;
        r.systemFile = name;
        records.append(r);
    }
    seed(records);
    makeStore();
    for (const MeetingRecord& r : records) {
        SCOPED_TRACE(r.event.title.toStdString());
        EXPECT_EQ(current(r.id).status, MeetingStatus::failed);
        EXPECT_EQ(current(r.id).errorMessage, QStringLiteral("The file doesn’t exist."));
    }
    // The names are turned down before the analyzer is asked to run.
    EXPECT_TRUE(availability->runs.empty());
}

TEST_F(ProcessingTest, AFailedAnalysisSaysWhy)
{
    const MeetingRecord r = recorded(QStringLiteral("Broken"));
    seed({r});
    // A scripted outcome is handed back without holding the run, so the meeting has already failed
    // when makeStore() returns. The error's own text becomes the message in the record.
    setUpAnalyzer = [](FakeAnalyzer& analyzer) {
        analyzer.scripted.push_back(Outcome<MeetingAnalysisResult>::failure(
            std::make_exception_ptr(KorvelError(QStringLiteral("No speech was recognized.")))));
    };
    makeStore();
    EXPECT_EQ(current(r.id).status, MeetingStatus::failed);
    EXPECT_EQ(current(r.id).errorMessage, QStringLiteral("No speech was recognized."));
}

TEST_F(ProcessingTest, ANotesOnlyRunKeepsTheSpeakersAndMergesTheWarningsInCodePointOrder)
{
    MeetingRecord r = ready(QStringLiteral("Notes only"), notes(QString()));
    // The transcript stays while the summary goes, and this makes the queue choose a run that
    // writes notes without transcribing again.
    r.summary.reset();
    r.status = MeetingStatus::recorded;
    r.notesRevision.reset();
    r.suggestedCategories = QStringList{QStringLiteral("Old")};
    // These are merged with the three of the result. "dup" is in both lists and is kept once, so
    // six warnings become five.
    r.warnings = {QStringLiteral("b"), QStringLiteral("\U0001F600 late"), QStringLiteral("dup")};
    seed({r});
    setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.holdRuns = true; };
    makeStore();

    // Such a run starts in the summarizing state, as there is no transcribing stage to show.
    EXPECT_EQ(current(r.id).status, MeetingStatus::summarizing);
    const auto run = availability->pendingRun();
    ASSERT_TRUE(run && run->notesOnly);
    // The analyzer works from the saved transcript, speakers and bookmarks and not from the track
    // files.
    EXPECT_EQ(run->saved.transcript, r.transcript);
    EXPECT_EQ(run->saved.speakers, r.speakers);
    EXPECT_EQ(run->saved.bookmarks, QList<double>{12});

    availability->finish(run, success(result(QStringLiteral("Hal will send the budget."), notes(QStringLiteral("New")),
                                             {QStringLiteral("dup"), QStringLiteral("\uFF21 wide"), QStringLiteral("a")})));
    settle();
    const MeetingRecord& written = current(r.id);
    EXPECT_EQ(written.status, MeetingStatus::ready);
    EXPECT_EQ(written.speakers, r.speakers);
    // The transcript does come from the result, unlike the speakers, which stay as the record had
    // them.
    EXPECT_EQ(written.transcript.first().text, QStringLiteral("Hal will send the budget."));
    EXPECT_EQ(written.notesRevision, kCurrentNotesRevision);
    // Old suggestions do not outlast a run that brings notes. A run without notes keeps them, as
    // the next test shows.
    EXPECT_FALSE(written.suggestedCategories);
    // U+FF21 sorts before U+1F600 by code point. Comparing UTF-16 units would swap them, because
    // the emoji starts with the surrogate 0xD83D, which is less than 0xFF21.
    EXPECT_EQ(written.warnings, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("dup"),
                                             QStringLiteral("\uFF21 wide"), QStringLiteral("\U0001F600 late")}));
}

TEST_F(ProcessingTest, ARunWithoutNotesKeepsTheRevisionAndSuggestionsAndGivesTheReason)
{
    MeetingRecord r = recorded(QStringLiteral("No notes"));
    r.suggestedCategories = QStringList{QStringLiteral("Kept")};
    seed({r});
    setUpAnalyzer = [](FakeAnalyzer& analyzer) {
        // The analysis succeeds with a transcript but without a summary, which is not a failure:
        // the meeting still becomes ready.
        MeetingAnalysisResult none = result(QStringLiteral("Hi"), std::nullopt);
        none.summaryUnavailableReason = QStringLiteral("The local language model is off.");
        analyzer.scripted.push_back(Outcome<MeetingAnalysisResult>::success(none));
    };
    makeStore();
    const MeetingRecord& written = current(r.id);
    EXPECT_EQ(written.status, MeetingStatus::ready);
    EXPECT_FALSE(written.summary);
    // No notes were written, so there is no revision to stamp.
    EXPECT_FALSE(written.notesRevision);
    EXPECT_EQ(written.suggestedCategories, QStringList{QStringLiteral("Kept")});
    EXPECT_EQ(written.summaryUnavailableReason, QStringLiteral("The local language model is off."));
}

TEST_F(ProcessingTest, ProgressShowsOnceAndLateReportsAreDropped)
{
    const MeetingRecord r = recorded(QStringLiteral("Progress"));
    seed({r});
    setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.holdRuns = true; };
    makeStore();
    const auto run = availability->pendingRun();
    // The revision counts changes to the records, so comparing it shows how many the progress
    // reports caused.
    const qint64 before = store->recordKeeper().revision();
    using Phase = MeetingAnalysisProgress::Phase;
    // Three reports lead to one change of the record. The first moves it to identifyingSpeakers; a
    // new fraction or the download phase of the same stage leaves the status as it is.
    run->progress({Phase::detectingSpeakers, 0.1});
    run->progress({Phase::detectingSpeakers, 0.5});
    run->progress({Phase::downloadingSpeakers, 0.5});
    settle();
    EXPECT_EQ(current(r.id).status, MeetingStatus::identifyingSpeakers);
    EXPECT_EQ(store->processing().stageText(), QStringLiteral("Separating speakers"));
    EXPECT_EQ(store->recordKeeper().revision(), before + 1);
    // A report without a fraction still changes the stage text.
    run->progress({Phase::transcribing, std::nullopt});
    settle();
    EXPECT_EQ(store->processing().stageText(), QStringLiteral("Transcribing on this computer"));

    availability->finish(run, success(result(QStringLiteral("Hi"), notes(QStringLiteral("Done")))));
    settle();
    // The test still holds the run and can report through it after its end. Such a report must not
    // take a ready meeting back to summarizing.
    run->progress({Phase::summarizing, 0.9});
    settle();
    EXPECT_EQ(current(r.id).status, MeetingStatus::ready);
    EXPECT_EQ(store->processing().stageText(), QString());
}

// MARK: regeneration and retained action items

struct RetainedCase {
    const char* name;
    QList<MeetingActionItem> earlier;
    QList<MeetingActionItem> fresh;
    QStringList expectedIDs;
};

// An earlier item is retained if it was completed or linked to a reminder. A new item with the
// same text then gives way to it, where case, spacing and diacritics make no difference.
TEST_F(ProcessingTest, RegeneratedNotesKeepTheActionItemsTheUserActedOn)
{
    // In the first case old-1 is completed and matches new-2, so new-2 goes. old-2 was never acted
    // on, so it goes and new-3 stays despite the equal text. That leaves old-1, new-1, new-3.
    // Dismissing an item is not enough to retain it.
    const QList<RetainedCase> cases = {
        {"case and spacing",
         {action("old-1", "  Send the BUDGET  to Ann", true), action("old-2", "Book a room")},
         {action("new-1", "Write the summary"), action("new-2", "send the budget to ann"), action("new-3", "Book a room")},
         {"old-1", "new-1", "new-3"}},
        {"diacritics", {action("old-1", "Réserver la salle", true)}, {action("new-1", "reserver la salle")}, {"old-1"}},
        {"dismissed only", {action("old-1", "Call Bo", false, std::nullopt, true)}, {action("new-1", "Call Bo")}, {"new-1"}},
        {"linked, not completed", {action("old-1", "Call Bo", false, QStringLiteral("rem-1"))},
         {action("new-1", "call bo"), action("new-2", "Email Ann")}, {"old-1", "new-2"}},
        {"none retained", {action("old-1", "Call Bo")}, {action("new-1", "Email Ann")}, {"new-1"}},
    };
    QList<MeetingRecord> records;
    // One meeting for each case, at the same index, so that cases[i] and records[i] belong
    // together below.
    for (const RetainedCase& c : cases)
        records.append(ready(QString::fromUtf8(c.name), notes(QStringLiteral("Earlier"), c.earlier), int(records.size())));
    seed(records);
    makeStore();

    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Queued just before the request, so the run it starts takes the result of this very case.
        availability->scripted.push_back(success(result(QStringLiteral("Hi"), notes(QStringLiteral("New"), cases[i].fresh))));
        store->processing().regenerateNotes(records[i].id, MeetingNoteTemplate::standup);
        settle();
        const MeetingRecord& written = current(records[i].id);
        // An assertion and not an expectation, because the loop below reads through the summary.
        ASSERT_TRUE(written.summary);
        QStringList ids;
        for (const MeetingActionItem& item : written.summary->actionItems)
            ids.append(item.id);
        EXPECT_EQ(ids, cases[i].expectedIDs);
        EXPECT_EQ(written.summary->overview.first().text, QStringLiteral("New"));
        EXPECT_EQ(written.noteTemplate, MeetingNoteTemplate::standup);
        // The chosen template has to reach both the record and the saved data given to the
        // analyzer.
        ASSERT_TRUE(availability->runs.back()->notesOnly);
        EXPECT_EQ(availability->runs.back()->saved.noteTemplate, MeetingNoteTemplate::standup);
    }
    // Retained items keep every field; new notes untouched by retention are as the analyzer made them.
    EXPECT_EQ(current(records[0].id).summary->actionItems.first(), cases[0].earlier.first());
    EXPECT_EQ(current(records[4].id).summary->actionItems, cases[4].fresh);
}

TEST_F(ProcessingTest, AStoppedOrFailedRegenerationGivesTheEarlierNotesBack)
{
    const MeetingSummary earlier = notes(QStringLiteral("Earlier"), {action("a", "Call Bo", true)});
    const MeetingRecord stopped = ready(QStringLiteral("Stopped"), earlier, 0);
    const MeetingRecord failing = ready(QStringLiteral("Failing"), earlier, 5);
    seed({stopped, failing});
    makeStore();
    // Can be set after makeStore() here: both meetings are ready and have notes, so the new store
    // starts no run for them.
    availability->holdRuns = true;

    store->processing().regenerateNotes(stopped.id, std::nullopt);
    settle();
    // The earlier notes leave the record as soon as the regeneration is under way, and a second
    // one is refused until it ends.
    EXPECT_FALSE(current(stopped.id).summary);
    EXPECT_FALSE(store->processing().canRegenerateNotes(current(stopped.id)));
    store->processing().cancelProcessing(stopped.id);
    availability->releaseCancelled();
    settle();
    // Unlike a first analysis, which ends as interrupted, a stopped regeneration returns to ready
    // with its notes and without a message.
    EXPECT_EQ(current(stopped.id).summary, earlier);
    EXPECT_EQ(current(stopped.id).status, MeetingStatus::ready);
    EXPECT_FALSE(current(stopped.id).errorMessage);

    store->processing().regenerateNotes(failing.id, std::nullopt);
    settle();
    availability->finish(availability->pendingRun(), Outcome<MeetingAnalysisResult>::failure(std::make_exception_ptr(
                                                         KorvelError(QStringLiteral("The model stopped.")))));
    settle();
    EXPECT_EQ(current(failing.id).summary, earlier);
    EXPECT_EQ(current(failing.id).status, MeetingStatus::ready);
    // The failure is told although the meeting is ready again: the message says that the notes
    // were kept and ends with the analyzer's own reason.
    EXPECT_EQ(current(failing.id).errorMessage,
              QStringLiteral("New notes couldn’t be written. Your earlier notes are kept. The model stopped."));
    EXPECT_EQ(saved(failing.id).summary, earlier);
}

// One meeting for each reason to refuse: no transcript to work from, an analysis under way, and a
// place in the queue.
TEST_F(ProcessingTest, RegenerationIsRefusedWhileTheMeetingIsBusyOrHasNoTranscript)
{
    MeetingRecord empty = ready(QStringLiteral("Empty"), notes(QStringLiteral("x")), 0);
    empty.transcript.clear();
    const MeetingRecord running = recorded(QStringLiteral("Running"), 5);
    const MeetingRecord queued = recorded(QStringLiteral("Queued"), 10);
    seed({empty, running, queued});
    setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.holdRuns = true; };
    makeStore();
    for (const QUuid& id : {empty.id, running.id, queued.id}) {
        // A copy taken before the call, so that any change to the record, even of its template
        // alone, would show.
        const MeetingRecord before = current(id);
        store->processing().regenerateNotes(id, MeetingNoteTemplate::interview);
        EXPECT_EQ(current(id), before);
    }
    // The single run is the first analysis of the running meeting; the refused requests added
    // none.
    EXPECT_EQ(availability->runs.size(), 1u);
}

TEST_F(ProcessingTest, KeepingEarlierNotesEndsTheUpdateOffer)
{
    MeetingRecord r = ready(QStringLiteral("Old notes"), notes(QStringLiteral("Earlier")));
    // Notes without a revision count as older than the current one, and this is what brings up the
    // offer.
    r.notesRevision.reset();
    seed({r});
    makeStore();
    ASSERT_TRUE(current(r.id).offersNotesUpdate());
    // Ends the offer by stamping the current revision on the record. The notes themselves stay as
    // they were.
    store->processing().keepEarlierNotes(r.id);
    EXPECT_FALSE(current(r.id).offersNotesUpdate());
    EXPECT_EQ(current(r.id).summary, r.summary);
    EXPECT_EQ(saved(r.id).notesRevision, kCurrentNotesRevision);
}

// A regeneration that waits in the queue keeps the earlier notes on disk, and quitting or
// cancelling it puts them back into the record.
TEST_F(ProcessingTest, NotesSetAsideForAQueuedRegenerationSurviveQuitAndCancel)
{
    const MeetingSummary earlier = notes(QStringLiteral("Earlier"));
    // This meeting occupies the analyzer, so both regenerations below have to wait in the queue.
    const MeetingRecord busy = recorded(QStringLiteral("Busy"), 0);
    const MeetingRecord waiting = ready(QStringLiteral("Waiting"), earlier, 5);
    const MeetingRecord cancelled = ready(QStringLiteral("Cancelled"), earlier, 10);
    seed({busy, waiting, cancelled});
    setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.holdRuns = true; };
    makeStore();
    ASSERT_EQ(store->processing().analyzingMeetingID(), busy.id);

    store->processing().regenerateNotes(waiting.id, MeetingNoteTemplate::interview); // the file shows when the save is in
    store->processing().regenerateNotes(cancelled.id, std::nullopt);
    EXPECT_FALSE(current(waiting.id).summary);
    // The new template tells that the save made after the request has arrived. The summary could
    // not tell, since the file is meant to keep the old one.
    EXPECT_TRUE(pumpUntil([&] { return onDisk(waiting.id) && onDisk(waiting.id)->noteTemplate == current(waiting.id).noteTemplate; }));
    // Memory and disk differ on purpose here: the record has no summary while it waits, but the
    // file still has it, so a sudden end loses nothing.
    EXPECT_EQ(onDisk(waiting.id)->summary, earlier);

    store->processing().cancelProcessing(cancelled.id);
    // No settling is needed, because a waiting regeneration has no run that must end first.
    EXPECT_EQ(current(cancelled.id).summary, earlier);

    bool quit = false;
    store->prepareToQuit([&] { quit = true; });
    // Quitting waits for the running analysis, so the held run must be let go before the callback
    // can come.
    availability->releaseCancelled();
    ASSERT_TRUE(pumpUntil([&] { return quit; }));
    EXPECT_EQ(current(waiting.id).summary, earlier);
    // The old store is destroyed first, so the next one has to read the notes back from disk.
    store.reset();

    makeStore();
    EXPECT_EQ(current(waiting.id).summary, earlier);
    EXPECT_EQ(current(cancelled.id).summary, earlier);
}

TEST_F(ProcessingTest, ASpellingFixDuringANotesOnlyRunReachesItsResult)
{
    const MeetingRecord r = ready(QStringLiteral("Fix"), notes(QStringLiteral("Al owns the budget.")));
    seed({r});
    makeStore();
    // Held so that the spelling can be corrected while the run is still working from the old text.
    availability->holdRuns = true;
    store->processing().regenerateNotes(r.id, std::nullopt);
    settle();

    store->list().correctSpelling(r.id, QStringLiteral("Al"), QStringLiteral("Hal"), false);
    // The record is corrected at once, without waiting for the run.
    EXPECT_EQ(current(r.id).transcript.first().text, QStringLiteral("Hal will send the budget."));
    // The result still says "Al", as the analyzer was given the text from before the fix. The
    // correction must be applied again to both places in the transcript and to the notes, or the
    // result would undo it.
    availability->finish(availability->pendingRun(),
                         success(result(QStringLiteral("Al will send the budget. Also Al."), notes(QStringLiteral("Al owns it.")))));
    settle();
    EXPECT_EQ(current(r.id).transcript.first().text, QStringLiteral("Hal will send the budget. Also Hal."));
    EXPECT_EQ(current(r.id).summary->overview.first().text, QStringLiteral("Hal owns it."));
}

// An analysis cut off by the end of the process, or by a quit, leaves a complete recording:
// it waits for its analysis again and is queued at the next start. A cut-off regeneration
// keeps the notes it was replacing.
TEST_F(ProcessingTest, AnAnalysisCutOffByTheEndOfKorvelRunsAgainAtTheNextStart)
{
    // The records are seeded with the status of a stage under way, as a process that ended in the
    // middle would leave them.
    MeetingRecord transcribing = recorded(QStringLiteral("Transcribing"), 0);
    transcribing.status = MeetingStatus::transcribing;
    MeetingRecord separating = recorded(QStringLiteral("Separating"), 10);
    separating.status = MeetingStatus::identifyingSpeakers;
    MeetingRecord summarizing = recorded(QStringLiteral("Summarizing"), 20);
    summarizing.status = MeetingStatus::summarizing;
    // A transcript without notes: the analysis was cut off at its last stage and still has to be
    // queued again.
    summarizing.transcript = {segment(QStringLiteral("system-1"), QStringLiteral("Al will send the budget."))};
    // Has the same status as the meeting before it, but also has notes. Those make it a cut-off
    // regeneration, which goes back to ready and is not queued.
    MeetingRecord regenerating = ready(QStringLiteral("Regenerating"), notes(QStringLiteral("Earlier")), 30);
    regenerating.status = MeetingStatus::summarizing;
    seed({transcribing, separating, summarizing, regenerating});
    setUpAnalyzer = [](FakeAnalyzer& analyzer) { analyzer.holdRuns = true; };
    makeStore();

    ASSERT_EQ(store->processing().analyzingMeetingID(), transcribing.id);
    // The first of the three cut-off analyses is already running, so two are left waiting, in
    // order.
    EXPECT_EQ(store->processing().pendingAnalysis(), (QList<QUuid>{separating.id, summarizing.id}));
    for (const MeetingRecord& waiting : {separating, summarizing}) {
        EXPECT_EQ(current(waiting.id).status, MeetingStatus::recorded) << waiting.event.title.toStdString();
        EXPECT_EQ(meetingStatusText(current(waiting.id).status), QStringLiteral("Waiting for analysis"));
        EXPECT_FALSE(current(waiting.id).errorMessage);
        // The recording itself is complete, so its length must come through the recovery
        // unchanged.
        EXPECT_EQ(current(waiting.id).duration, waiting.duration);
    }
    EXPECT_EQ(current(regenerating.id).status, MeetingStatus::ready);
    EXPECT_EQ(current(regenerating.id).summary, regenerating.summary);

    // A quit stops the running analysis; the next start runs it again.
    bool quit = false;
    store->prepareToQuit([&] { quit = true; });
    availability->releaseCancelled();
    ASSERT_TRUE(pumpUntil([&] { return quit; }));
    // A quit leaves the meeting as recorded, where a cancel by the user makes it interrupted. That
    // difference lets the next start pick it up without being asked.
    EXPECT_EQ(current(transcribing.id).status, MeetingStatus::recorded);
    EXPECT_FALSE(current(transcribing.id).errorMessage);
    EXPECT_EQ(saved(transcribing.id).status, MeetingStatus::recorded);
    store.reset();

    makeStore();
    EXPECT_EQ(store->processing().analyzingMeetingID(), transcribing.id);
    // The new store comes with a fresh fake analyzer, so the count starts over, and the one run is
    // the analysis that the quit had stopped.
    ASSERT_EQ(availability->runs.size(), 1u);
    EXPECT_EQ(availability->runs[0]->input.title, QStringLiteral("Transcribing"));
}

} // namespace
