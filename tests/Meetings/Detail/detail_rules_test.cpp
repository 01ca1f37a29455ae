/*
 * Fixes what the notes tab, its placeholder, the topics menu and the speaker menu show for a given
 * meeting record, and when notes can be prepared. Most tests derive variants from one ready record
 * and run them through tables against functions that work on the record alone. The model tests
 * push an edited record through a fake store, or toggle a topic, and require that just the
 * affected row reports a change. The fixture's copy of the record is separate from the store's, so
 * an edit counts only after `setRecords`.
 */
#include "Meetings/Analysis/MeetingAnalysisPipeline.h"
#include "Meetings/Detail/Common/MeetingDetailModel.h"
#include "Meetings/Detail/Notes/MeetingNotesModel.h"
#include "Meetings/Detail/Notes/MeetingNotesPendingRules.h"
#include "Meetings/Detail/Notes/MeetingNotesRules.h"
#include "Meetings/Detail/Topics/MeetingTopicsMenuModel.h"
#include "Meetings/Detail/Topics/MeetingTopicsModel.h"
#include "Meetings/Detail/Common/MeetingTopicsRules.h"
#include "tests/support/FakeMeetingStore.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

namespace korvel {
namespace {

using Section = MeetingNotesSection;

// Times are in seconds. The segment is on the system track whatever its ID says.
MeetingTranscriptSegment said(const char* id, const char* speaker, double start, double end)
{
    return MeetingTranscriptSegment{QString::fromLatin1(id), QString::fromLatin1(speaker), QStringLiteral("words"),
                                    start, end, MeetingAudioTrack::system};
}

// The base that the variants change one thing at a time. Its summary is present but empty, which
// still counts as having notes, so tests of missing notes reset it. Ana speaks for 30 seconds and
// the user for 10.
MeetingRecord readyMeeting()
{
    MeetingRecord record;
    record.status = MeetingStatus::ready;
    record.duration = 600;
    record.systemFile = kMeetingSystemFileName;
    record.speakers = {MeetingSpeaker{QStringLiteral("you"), QString()},
                       MeetingSpeaker{QStringLiteral("speaker-1"), QStringLiteral("Ana")}};
    record.transcript = {said("system-1", "speaker-1", 0, 30), said("microphone-1", "you", 30, 40)};
    record.summary = MeetingSummary{};
    // Being current keeps the update card away; variants that want the card change or clear this.
    record.notesRevision = kCurrentNotesRevision;
    return record;
}

MeetingInsight point(const char* id) { return MeetingInsight{QString::fromLatin1(id), QStringLiteral("A point"), {}}; }

// Checks two things for each record: which kind of content the tab has, and which sections it
// lists.
TEST(MeetingNotesRules, WhatTheTabShowsAndItsSections)
{
    const MeetingRecord ready = readyMeeting();
    MeetingRecord full = ready;
    full.summary->overview = {point("o1")};
    full.summary->decisions = {point("d1")};
    MeetingActionItem dismissed;
    dismissed.id = QStringLiteral("a1");
    dismissed.isDismissed = true;
    full.summary->actionItems = {dismissed};
    // s0 has no points and is left out of the topics, so one section remains in the count at the
    // end of the test.
    full.summary->sections = {MeetingNoteSection{QStringLiteral("s0"), QStringLiteral("Empty"), {}},
                              MeetingNoteSection{QStringLiteral("s1"), QStringLiteral("Budget"), {point("p1")}}};
    MeetingRecord older = ready;
    older.notesRevision = 1;
    MeetingRecord unrevised = ready;
    // A record with no revision is treated like one with an old revision and offers the update.
    unrevised.notesRevision.reset();
    unrevised.suggestedCategories = QStringList{QStringLiteral("Hiring")};
    // Copied after the suggestions were added, so the meeting's own topic is the only difference
    // between the two.
    MeetingRecord filed = unrevised;
    filed.categories = {QStringLiteral("Sales")};
    MeetingRecord noTalk = ready;
    // There is no revision here either, yet no card is offered once the transcript is gone. The
    // people go too, as they come from what was said.
    noTalk.transcript.clear();
    noTalk.notesRevision.reset();
    MeetingRecord processingWithNotes = ready;
    processingWithNotes.status = MeetingStatus::summarizing;
    MeetingRecord transcribing = ready;
    transcribing.status = MeetingStatus::transcribing;
    // `failed` is copied from this record below and so has no summary either. While processing, a
    // missing summary means nothing is shown in its place; after a failure it means the pending
    // text.
    transcribing.summary.reset();
    MeetingRecord failed = transcribing;
    failed.status = MeetingStatus::failed;

    // The sections are compared in order, so each list also fixes their order on the tab. The
    // records are held by reference and have to outlive the table.
    const struct {
        const char* name;
        const MeetingRecord& meeting;
        MeetingNotesContent content;
        QList<Section> sections;
    } cases[] = {
        {"empty summary keeps the people", ready, MeetingNotesContent::notes, {Section::people}},
        {"every section, dismissed actions count",
         full,
         MeetingNotesContent::notes,
         {Section::people, Section::overview, Section::decisions, Section::actionItems, Section::topics}},
        {"revision 1 offers the update", older, MeetingNotesContent::notes, {Section::updateCard, Section::people}},
        {"no revision, suggestions",
         unrevised,
         MeetingNotesContent::notes,
         {Section::updateCard, Section::suggestedTopics, Section::people}},
        {"a topic hides suggestions", filed, MeetingNotesContent::notes, {Section::updateCard, Section::people}},
        {"no transcript: no card, no people", noTalk, MeetingNotesContent::notes, {}},
        {"notes while processing", processingWithNotes, MeetingNotesContent::notes, {Section::people}},
        {"processing without notes", transcribing, MeetingNotesContent::nothing, {Section::people}},
        {"failed without notes", failed, MeetingNotesContent::pending, {Section::people}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(meetingNotesContent(c.meeting), c.content) << c.name;
        EXPECT_EQ(meetingNotesSections(c.meeting, meetingTimeline(c.meeting)), c.sections) << c.name;
    }
    EXPECT_EQ(meetingTopicSections(*full.summary).size(), 1);
}

TEST(MeetingNotesRules, ProvenanceForms)
{
    // The base record has only a system file, so resetting that one leaves no recording, and the
    // text then refers to the transcript.
    const auto withStyle = [](std::optional<MeetingNoteTemplate> style, bool audio) {
        MeetingRecord record = readyMeeting();
        record.summary->noteTemplate = style;
        if (!audio)
            record.systemFile.reset();
        return meetingNotesProvenance(record);
    };
    const QString standup = displayName(MeetingNoteTemplate::standup);
    EXPECT_EQ(withStyle(MeetingNoteTemplate::standup, true),
              QStringLiteral("Written on this computer as %1 notes. Check details against the recording.").arg(standup));
    EXPECT_EQ(withStyle(MeetingNoteTemplate::standup, false),
              QStringLiteral("Written on this computer as %1 notes. Check details against the transcript.").arg(standup));
    // No template, automatic and general all count as no particular style, so the sentence names
    // none.
    for (auto style : {std::optional<MeetingNoteTemplate>(), std::optional(MeetingNoteTemplate::automatic),
                       std::optional(MeetingNoteTemplate::general)}) {
        EXPECT_EQ(withStyle(style, true), QStringLiteral("Written on this computer. Check details against the recording."));
        EXPECT_EQ(withStyle(style, false), QStringLiteral("Written on this computer. Check details against the transcript."));
    }
}

TEST(MeetingNotesRules, PeopleChipsOnlyForKnownSpeakers)
{
    MeetingRecord record = readyMeeting();
    // speaker-7 talks for 60 seconds but is not among the speakers. It gets no chip, yet its time
    // stays in the total: 30 of 100 seconds is 30% and 10 of 100 is 10%. Without it the shares
    // would be 75% and 25%.
    record.transcript.append(said("system-2", "speaker-7", 40, 100));
    // The locale is given so that the percent text does not depend on the machine.
    const QList<MeetingPeopleChip> chips = meetingPeopleChips(record, meetingTimeline(record), QLocale(QLocale::English));
    QStringList shown;
    for (const MeetingPeopleChip& chip : chips)
        shown << chip.speakerID + QLatin1Char(' ') + chip.shareText;
    // The chips do not follow the speaker list, where "you" comes first.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("speaker-1 30%"), QStringLiteral("you 10%")}));
    EXPECT_EQ(chips.front().help, QStringLiteral("Spoke for 0:30. Click to name this speaker."));
}

// A store with one meeting whose notes have two overview points, a decision and two topics.
struct NotesFixture {
    NotesFixture()
    {
        meeting.status = MeetingStatus::ready;
        meeting.summary = MeetingSummary{};
        meeting.summary->overview = {{QStringLiteral("o1"), QStringLiteral("One"), {}},
                                     {QStringLiteral("o2"), QStringLiteral("Two"), {}}};
        meeting.summary->decisions = {{QStringLiteral("d1"), QStringLiteral("Decide"), {}}};
        meeting.summary->sections = {
            {QStringLiteral("s1"), QStringLiteral("Plan"), {{QStringLiteral("p1"), QStringLiteral("Point"), {}}}},
            {QStringLiteral("s2"), QStringLiteral("Budget"), {{QStringLiteral("p2"), QStringLiteral("Cost"), {}}}}};
        store.setRecords({meeting});
    }
    QStringList log;
    test::FakeMeetingStore store{log};
    // Edit this copy and hand it to `store.setRecords`; the edit alone reaches no model.
    MeetingRecord meeting;
};

// An edited point is one changed row; the other rows keep theirs; a gone meeting empties them.
TEST(MeetingNotesModel, ListsFollowTheRecordRowByRow)
{
    // Declared before the model, so the store outlives it.
    NotesFixture f;
    MeetingNotesModel notes;
    notes.setStore(&f.store);
    notes.setMeetingId(meetingIDText(f.meeting.id));
    // The testers stay attached through both updates below and abort on a row signal that does not
    // match the model's contents.
    QAbstractItemModelTester overview(notes.overview(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester decisions(notes.decisions(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester people(notes.people(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(notes.overview()->count(), 2);
    EXPECT_EQ(notes.overview()->value(1, "text"), QStringLiteral("Two"));
    EXPECT_EQ(notes.decisions()->count(), 1);

    // Follows its row through changes. A reset would make it invalid, with row -1, so a row of 0
    // later shows that the first point was kept.
    const QPersistentModelIndex first(notes.overview()->index(0));
    QSignalSpy changes(notes.overview(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(notes.overview(), &QAbstractItemModel::modelReset);
    // The whole record is handed over although one text differs, so the model has to compare old
    // and new points to find row 1.
    f.meeting.summary->overview[1].text = QStringLiteral("Two, edited");
    f.store.setRecords({f.meeting});
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(notes.overview()->value(1, "text"), QStringLiteral("Two, edited"));
    EXPECT_EQ(first.row(), 0);
    EXPECT_EQ(resets.count(), 0);

    // The notes model still has the meeting's ID, but no record answers to it any more.
    f.store.setRecords({});
    EXPECT_EQ(notes.overview()->count(), 0);
    EXPECT_EQ(notes.decisions()->count(), 0);
    EXPECT_EQ(notes.people()->count(), 0);
}

// Opening a topic changes its card in place, the other card untouched.
TEST(MeetingTopicsModel, ATopicOpensInPlace)
{
    NotesFixture f;
    MeetingDetailModel detail;
    detail.setStore(&f.store);
    detail.setMeetingId(meetingIDText(f.meeting.id));
    MeetingTopicsModel topics;
    topics.setStore(&f.store);
    topics.setMeetingId(meetingIDText(f.meeting.id));
    // The topics model gets the detail model on top of the same store and meeting.
    topics.setDetail(&detail);
    // A reference into `topics`, valid only as long as that object.
    MeetingTopicCardsModel& cards = *topics.cards();
    QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(cards.count(), 2);
    EXPECT_EQ(cards.value(1, "title"), QStringLiteral("Budget"));
    // Whether a topic starts open is not fixed here; the test only asks that toggling turns it
    // over.
    const bool wasOpen = cards.value(1, "isOpen").toBool();

    const QPersistentModelIndex plan(cards.index(0));
    QSignalSpy changes(&cards, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&cards, &QAbstractItemModel::modelReset);
    // Topics are toggled by section ID, not by row: s2 is the card in row 1.
    topics.toggle(QStringLiteral("s2"));
    EXPECT_NE(cards.value(1, "isOpen").toBool(), wasOpen);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(plan.row(), 0);
    EXPECT_EQ(resets.count(), 0);
}

// The menu's library topics tick in place as the meeting's topics change.
TEST(MeetingTopicsMenuModel, LibraryTopicsTickInPlace)
{
    NotesFixture f;
    // Filled before the menu gets the store, so the first read already finds both topics.
    f.store.topics = {QStringLiteral("Ops"), QStringLiteral("Sales")};
    MeetingTopicsMenuModel menu;
    menu.setStore(&f.store);
    menu.setMeetingId(meetingIDText(f.meeting.id));
    MeetingLibraryTopicsModel& topics = *menu.libraryTopics();
    QAbstractItemModelTester tester(&topics, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(topics.count(), 2);
    EXPECT_FALSE(topics.value(1, "isChecked").toBool());

    QSignalSpy changes(&topics, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&topics, &QAbstractItemModel::modelReset);
    // The library itself stays the same. Only the meeting's topics change, so the tick on "Sales"
    // in row 1 is the one difference and "Ops" must send no signal.
    f.meeting.categories = {QStringLiteral("Sales")};
    f.store.setRecords({f.meeting});
    EXPECT_TRUE(topics.value(1, "isChecked").toBool());
    EXPECT_FALSE(topics.value(0, "isChecked").toBool());
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.front().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(resets.count(), 0);
}

// The model's state comes first: if it is not available, the title follows from that alone, even
// for a run that failed. The recorded reason matters only when the model is available. The action
// also depends on the status: with the model available, a failed meeting offers nothing, while
// turning the model on is offered in either case.
TEST(MeetingNotesPending, PerStateAndStatus)
{
    using I = MeetingIntelligence;
    using A = MeetingNotesPendingAction;
    MeetingRecord ready = readyMeeting();
    // Without a summary the placeholder applies. The variants below are copies and lack it as
    // well.
    ready.summary.reset();
    MeetingRecord failed = ready;
    failed.status = MeetingStatus::failed;
    MeetingRecord withReason = ready;
    withReason.summaryUnavailableReason = QStringLiteral("The model stopped.");
    MeetingRecord runFailed = ready;
    // Uses the pipeline's own text, because this exact reason is recognized and leads to "try
    // again". Another reason, as in `withReason`, keeps the usual title and offers to write the
    // notes.
    runFailed.summaryUnavailableReason = MeetingAnalysisPipeline::notesFailedReason();
    MeetingRecord runFailedThenStopped = runFailed;
    // The interrupted status keeps the title about the failed run but takes its action away.
    runFailedThenStopped.status = MeetingStatus::interrupted;
    // Only the start of the detail text is given. The strings hold curly quotes, so they are read
    // as UTF-8 and not as Latin-1.
    const struct {
        const MeetingRecord& meeting;
        I state;
        const char* title;
        const char* detailStart;
        A action;
    } cases[] = {
        {ready, I::available, "Ready to write notes", "Write a summary", A::writeNotes},
        {withReason, I::available, "Ready to write notes", "The local language model is on.", A::writeNotes},
        {runFailed, I::available, "The notes couldn’t be written",
         "The summary could not be created. Your transcript and recording are saved. You can try again.", A::tryAgain},
        {runFailedThenStopped, I::available, "The notes couldn’t be written", "The summary could not be created.",
         A::none},
        {runFailed, I::unavailable, "No language-model server answered", "Notes need a language-model server",
         A::none},
        {failed, I::available, "Ready to write notes", "Write a summary", A::none},
        {ready, I::notEnabled, "Turn on the language model for meeting notes", "Korvel uses it", A::openSettings},
        {failed, I::notEnabled, "Turn on the language model for meeting notes", "Korvel uses it", A::openSettings},
        {ready, I::modelNotReady, "The language model is getting ready", "Notes can be written", A::none},
        {ready, I::deviceNotEligible, "Notes aren’t available", "This computer can’t run", A::none},
        {ready, I::unsupportedLanguage, "No language model for this meeting’s language",
         "The language model can’t write notes in this meeting’s language. Your recording", A::none},
        {ready, I::unavailable, "No language-model server answered",
         "Notes need a language-model server that you run, such as llama.cpp’s server or Ollama. No server answered "
         "at http://127.0.0.1:8080/v1, the address set in ~/.config/korvel/language-model.json. See “Meeting notes” "
         "in Korvel’s README. Your recording",
         A::none},
        {ready, I::noModel, "The language-model server has no model",
         "A language-model server answers at http://127.0.0.1:8080/v1, the address set in "
         "~/.config/korvel/language-model.json, but it offers no model",
         A::none},
    };
    for (const auto& c : cases) {
        // The address passed in turns up in the detail text where the server does not answer or
        // has no model.
        const MeetingNotesPendingContent content = meetingNotesPending(c.meeting, c.state, u"http://127.0.0.1:8080/v1"_qs);
        EXPECT_TRUE(content.isCard);
        EXPECT_EQ(content.title, QString::fromUtf8(c.title));
        EXPECT_TRUE(content.detail.startsWith(QString::fromUtf8(c.detailStart))) << content.detail.toStdString();
        EXPECT_EQ(content.action, c.action) << c.title;
    }

    // Without a transcript there is no card in any of these three states, just one line and no
    // action.
    MeetingRecord silent = ready;
    silent.transcript.clear();
    for (I state : {I::available, I::notEnabled, I::unavailable}) {
        const MeetingNotesPendingContent content = meetingNotesPending(silent, state);
        EXPECT_FALSE(content.isCard);
        EXPECT_EQ(content.line, QStringLiteral("Your meeting notes will appear here after processing."));
        EXPECT_EQ(content.action, A::none);
    }
    // A recorded reason replaces the default line and comes back unchanged, tags included: nothing
    // is escaped at this point.
    silent.summaryUnavailableReason = QStringLiteral("<b>No speech</b> was found.");
    EXPECT_EQ(meetingNotesPending(silent, I::available).line, QStringLiteral("<b>No speech</b> was found."));
}

// Counts from 0, so a single topic is called "Topic 0", and a count of 0 gives an empty list.
QStringList numbered(int count)
{
    QStringList topics;
    for (int i = 0; i < count; ++i)
        topics << QStringLiteral("Topic %1").arg(i);
    return topics;
}

// A meeting can have at most 12 topics. At 11 one more can be added; at 12 adding stops and the
// suggestions go away, although "Hiring" is still unused.
TEST(MeetingTopicsRules, MenuAtEachSize)
{
    const struct {
        int count;
        const char* title;
        bool suggests;
        bool canAdd;
    } cases[] = {
        {0, "Topics", true, true},
        {1, "Topic 0", true, true},
        {3, "3 topics", true, true},
        {11, "11 topics", true, true},
        {12, "12 topics", false, false},
    };
    for (const auto& c : cases) {
        MeetingRecord record;
        record.categories = numbered(c.count);
        record.suggestedCategories = QStringList{QStringLiteral("Hiring")};
        // The title is "Topics" for none, the topic's own name for one, and the count for more.
        EXPECT_EQ(meetingTopicsTitle(record.categories), QString::fromLatin1(c.title));
        EXPECT_EQ(!meetingRemainingSuggestions(record).isEmpty(), c.suggests) << c.count;
        EXPECT_EQ(meetingCanAddTopic(record.categories), c.canAdd) << c.count;
        // An unchecked topic can be ticked only while there is room, so it shares the `canAdd`
        // column. A checked one stays available at the limit, or a full meeting could not drop a
        // topic.
        EXPECT_EQ(meetingTopicCheckable(false, record.categories), c.canAdd) << c.count;
        EXPECT_TRUE(meetingTopicCheckable(true, record.categories)) << c.count;
    }
}

TEST(MeetingTopicsRules, SuggestionsEditsAndNames)
{
    MeetingRecord record;
    record.categories = {QStringLiteral("Café Launch"), QStringLiteral("Sales")};
    // Suggestions are compared without regard to case or accents: "cafe launch" matches "Café
    // Launch" and "SALES" matches "Sales". The other two remain in their order.
    record.suggestedCategories = QStringList{QStringLiteral("cafe launch"), QStringLiteral("Hiring"),
                                             QStringLiteral("SALES"), QStringLiteral("Roadmap")};
    EXPECT_EQ(meetingRemainingSuggestions(record), (QStringList{QStringLiteral("Hiring"), QStringLiteral("Roadmap")}));
    // No list of suggestions gives the same result as one with nothing left.
    record.suggestedCategories.reset();
    EXPECT_TRUE(meetingRemainingSuggestions(record).isEmpty());

    const QStringList topics{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("b")};
    // A new topic goes to the front exactly as given; its spaces are not trimmed here.
    EXPECT_EQ(meetingTopicsAdding(QStringLiteral(" New "), topics).front(), QStringLiteral(" New "));
    // Unlike the match for suggestions, removal is case-sensitive. It takes out both copies of "b"
    // and leaves "B".
    EXPECT_EQ(meetingTopicsRemoving(QStringLiteral("b"), topics), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    for (const char* blank : {"", "  ", "\n\t"})
        EXPECT_FALSE(meetingTopicNameIsAddable(QString::fromLatin1(blank)));
    EXPECT_TRUE(meetingTopicNameIsAddable(QStringLiteral(" x ")));
}

TEST(MeetingSpeakerMenu, AttendeeNames)
{
    // The two strings look the same but differ: one has É as a single code point, the other an E
    // followed by a combining accent.
    const QString composedE = QStringLiteral("\u00C9mile");
    const QString decomposedE = QStringLiteral("E\u0301mile");
    // Names are sorted by their composed form but returned as they were written. The last case
    // tells code points from UTF-16 units: U+1D400 is stored as a surrogate pair starting with
    // D835, which as a unit is below FF21, while as a code point it comes after U+FF21.
    const struct {
        const char* name;
        QStringList attendees;
        QStringList names;
    } cases[] = {
        {"none", {}, {}},
        {"duplicates once", {QStringLiteral("Zoe"), QStringLiteral("Ana"), QStringLiteral("Zoe")},
         {QStringLiteral("Ana"), QStringLiteral("Zoe")}},
        {"case apart, upper first", {QStringLiteral("ana"), QStringLiteral("Ana")}, {QStringLiteral("Ana"), QStringLiteral("ana")}},
        // Composed, É (U+00C9) sorts after every ASCII letter; its decomposed form would not.
        {"sorted by composed code points", {decomposedE, QStringLiteral("Zoe")}, {QStringLiteral("Zoe"), decomposedE}},
        {"astral after the basic plane", {QStringLiteral("\uFF21"), QStringLiteral("\U0001D400")},
         {QStringLiteral("\uFF21"), QStringLiteral("\U0001D400")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meetingAttendeeNames(c.attendees), c.names) << c.name;
    EXPECT_EQ(meetingAttendeeNames({composedE, decomposedE}).size(), 2) << "only equal strings merge";
}

// Separates two questions: whether the command to prepare notes is shown, and whether it can be
// used.
TEST(MeetingDetailRules, PrepareNotesShownAndEnabled)
{
    using S = MeetingStatus;
    using K = MeetingSpeakerModelState::Kind;
    // A recorded, interrupted or failed meeting shows the command even while the speaker model is
    // being checked or has failed. A meeting that waits for that model shows it only once the
    // model is ready. A meeting that is ready, being summarized or still recording does not show
    // it even with the model ready.
    const struct {
        S status;
        K model;
        bool shown;
    } shownCases[] = {
        {S::recorded, K::checking, true},  {S::interrupted, K::checking, true}, {S::failed, K::failed, true},
        {S::needsSpeakerModel, K::notInstalled, false}, {S::needsSpeakerModel, K::downloading, false},
        {S::needsSpeakerModel, K::ready, true}, {S::ready, K::ready, false}, {S::summarizing, K::ready, false},
        {S::recording, K::ready, false},
    };
    for (const auto& c : shownCases)
        EXPECT_EQ(meetingShowsPrepareNotes(c.status, MeetingSpeakerModelState{c.model, {}}), c.shown) << int(c.status);
    // True as the second argument blocks even a recorded meeting.
    EXPECT_TRUE(meetingCanPrepareNotes(S::recorded, false));
    EXPECT_FALSE(meetingCanPrepareNotes(S::recorded, true));
    // With that argument false, the status alone is enough to refuse while one of the three
    // processing steps is running.
    for (S status : {S::transcribing, S::identifyingSpeakers, S::summarizing})
        EXPECT_FALSE(meetingCanPrepareNotes(status, false));
}

} // namespace
} // namespace korvel
