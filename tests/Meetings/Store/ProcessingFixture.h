/*
 * Supports tests that take recorded meetings through analysis to notes, action items and linked
 * reminders. A test first writes records with seed() and sets `setUpAnalyzer`, then calls
 * makeStore(), which loads that library and configures the analyzer on the way. Afterwards
 * current() reads the library in memory and saved() waits for the disk to agree with it. The
 * constructor places the settings and the reminders fake in the base fixture's pointers, from
 * where makeStore() passes them to the store.
 */
#pragma once
// The meeting store over a library seeded on disk before it loads, with the learned
// vocabulary in a real settings file of a temporary home and a scripted reminders store.

#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Modules/Reminders/RemindersStore.h"
#include "Platform/JsonFileUserDefaults.h"
#include "tests/Meetings/Store/StoreFixture.h"

#include <QDir>

namespace korvel::test {

// Answers setCompleted and createReminder from a script; `observed` runs inside
// setCompleted, as the reminders store's observation can. States are published by hand.
class FakeReminders final : public RemindersStore {
public:
    // What setCompleted answers for every identifier; it does not change `states`, which a test
    // publishes itself.
    CompletionResult result = CompletionResult::saved;
    // Returned by error(): set by a refused createReminder, cleared by the next one that succeeds.
    std::optional<QString> failure;
    std::function<void()> observed;
    QList<std::pair<QString, bool>> calls;
    QString defaultList = QStringLiteral("errands");
    // createReminder refuses a list that is not in here. Clearing it makes every creation fail.
    QStringList writableLists{QStringLiteral("errands")};
    QList<QStringList> created; // title, list of each reminder made
    std::set<QString> followed; // the last identifiers handed to observeLinkedReminderIDs
    LinkedReminderStates states;

    // Publishes new states, as the reminders store does after a change.
    void publish(LinkedReminderStates next)
    {
        // Stored before the signal, so a slot that reads linkedReminderStates() already gets the
        // new states.
        states = std::move(next);
        emit linkedReminderStatesChanged();
    }

    QString defaultListID() const override { return defaultList; }
    std::optional<QString> createReminder(const QString& title, const QString& listID,
                                          const std::optional<ReferenceDate>&,
                                          const std::optional<ReferenceDate>&) override
    {
        if (!writableLists.contains(listID)) {
            failure = QStringLiteral("Choose a writable reminders list.");
            return std::nullopt;
        }
        created.append({title, listID});
        failure.reset();
        // Numbered by the reminders made so far, this one included: the first in "errands" is
        // "errands/reminder-1.ics", and a second in another list ends in "reminder-2.ics".
        return QStringLiteral("%1/reminder-%2.ics").arg(listID).arg(created.size());
    }
    const LinkedReminderStates& linkedReminderStates() const override { return states; }
    void observeLinkedReminderIDs(const std::set<QString>& identifiers) override { followed = identifiers; }

    void refreshAuthorizationAndReminders() override {}
    const std::vector<Reminder>& reminders() const override { return m_none; }
    RemindersConnectionState connectionState() const override { return RemindersConnectionState::connected; }
    bool isLoading() const override { return false; }
    CompletionResult setCompleted(const QString& identifier, bool isCompleted) override
    {
        // Noted before `observed` runs, so the callback finds its own call in the list.
        calls.append({identifier, isCompleted});
        if (observed)
            observed();
        return result;
    }
    const std::optional<QString>& error() const override { return failure; }

private:
    // Stays empty; reminders() returns a reference and needs an object to refer to.
    std::vector<Reminder> m_none;
};

class ProcessingTest : public StoreTest {
protected:
    TemporaryHome home;
    // Built from the path of `home`, which therefore has to be declared first.
    JsonFileUserDefaults settings{home.configHome() + QStringLiteral("/korvel/defaults.json")};
    FakeReminders reminderStore;
    // Runs inside makeStore(), so it has to be set before that call; left empty, the analyzer
    // keeps its defaults.
    std::function<void(FakeAnalyzer&)> setUpAnalyzer;

    ProcessingTest()
    {
        defaults = &settings;
        reminders = &reminderStore;
    }

    void configureAnalyzer(FakeAnalyzer& analyzer) override
    {
        if (setUpAnalyzer)
            setUpAnalyzer(analyzer);
    }

    // A recorded meeting with both tracks, `minutesAgo` old (newer meetings load first).
    static MeetingRecord recorded(const QString& title, int minutesAgo = 0)
    {
        MeetingRecord r;
        r.event.title = title;
        r.event.attendees = {QStringLiteral("Ann Lee"), QStringLiteral("Bo Chan")};
        // Bo Chan is in both lists: invited, but declined.
        r.event.declinedAttendees = QStringList{QStringLiteral("Bo Chan")};
        // Start times lie before the fixture clock's 800,000,000. With minutesAgo = 5 the start is
        // 799,000,000 - 300 = 798,999,700.
        r.startedAt = ReferenceDate{799'000'000.0 - minutesAgo * 60};
        r.duration = 60;
        r.status = MeetingStatus::recorded;
        r.microphoneFile = kMeetingMicrophoneFileName;
        r.systemFile = kMeetingSystemFileName;
        r.bookmarks = {MeetingBookmark{QUuid::createUuid(), 12}};
        return r;
    }

    // Every segment spans 0 to 5 on the system track, so tests tell segments apart by id and text.
    // Passing nullopt gives a segment without a speaker.
    static MeetingTranscriptSegment segment(const QString& id, const QString& text,
                                            const std::optional<QString>& speaker = QStringLiteral("speaker-1"))
    {
        return {id, speaker, text, 0, 5, MeetingAudioTrack::system};
    }

    static MeetingActionItem action(const QString& id, const QString& text, bool completed = false,
                                    const std::optional<QString>& reminder = std::nullopt, bool dismissed = false)
    {
        MeetingActionItem item;
        item.id = id;
        item.text = text;
        item.isCompleted = completed;
        item.reminderIdentifier = reminder;
        item.isDismissed = dismissed;
        return item;
    }

    static MeetingSummary notes(const QString& overview, const QList<MeetingActionItem>& actions = {})
    {
        MeetingSummary summary;
        // The overview becomes a single insight with the fixed id "o1" and an empty last field.
        summary.overview = {MeetingInsight{QStringLiteral("o1"), overview, {}}};
        summary.actionItems = actions;
        return summary;
    }

    // A processed meeting with a transcript and notes.
    static MeetingRecord ready(const QString& title, const MeetingSummary& summary, int minutesAgo = 0)
    {
        // Builds on recorded(), so a ready meeting keeps the same attendees, track names and
        // bookmark.
        MeetingRecord r = recorded(title, minutesAgo);
        r.status = MeetingStatus::ready;
        r.transcript = {segment(QStringLiteral("system-1"), QStringLiteral("Al will send the budget."))};
        r.speakers = {{QStringLiteral("you"), QStringLiteral("You")}, {QStringLiteral("speaker-1"), QStringLiteral("Speaker 1")}};
        r.summary = summary;
        r.notesRevision = 2;
        return r;
    }

    // Call it before makeStore(), which reads the library. It writes the record alone: the track
    // files that recorded() names are not created, so a test that needs audio must add it.
    void seed(const QList<MeetingRecord>& records)
    {
        for (const MeetingRecord& r : records) {
            QDir().mkpath(meetingFolderPath(root(), r.id));
            writeFile(meetingRecordPath(root(), r.id), encodeMeetingRecord(r));
        }
    }

    // The reference points into the store's own list. Copy the record to compare it with a later
    // state.
    const MeetingRecord& current(const QUuid& id) const
    {
        for (const MeetingRecord& r : store->list().records()) {
            if (r.id == id)
                return r;
        }
        static const MeetingRecord none;
        // Fails the test but lets it go on with an empty record, as a function with a result
        // cannot use ASSERT.
        ADD_FAILURE() << "no record " << id.toString().toStdString();
        return none;
    }

    // The record on disk once it matches the one in the library (the last state seen otherwise).
    MeetingRecord saved(const QUuid& id)
    {
        // Both sides are read again at each turn, so a record that changes while waiting is
        // compared in its newest state; a missing file counts as not yet equal.
        EXPECT_TRUE(pumpUntil([&] { return onDisk(id) == current(id); }));
        return onDisk(id).value_or(MeetingRecord{});
    }

    static MeetingAnalysisResult result(const QString& text, const std::optional<MeetingSummary>& summary,
                                        const QStringList& warnings = {})
    {
        MeetingAnalysisResult r;
        r.speakers = {{QStringLiteral("speaker-1"), QStringLiteral("Ann Lee")}};
        // The same segment id "system-1" as in ready(), so a new analysis of such a meeting
        // returns new text under an id it already has.
        r.transcript = {segment(QStringLiteral("system-1"), text)};
        r.summary = summary;
        r.warnings = warnings;
        return r;
    }

    static Outcome<MeetingAnalysisResult> success(MeetingAnalysisResult r)
    {
        return Outcome<MeetingAnalysisResult>::success(std::move(r));
    }
};

} // namespace korvel::test
