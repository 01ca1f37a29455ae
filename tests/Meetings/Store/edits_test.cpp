// The user's edits: speaker names, spelling fixes, topics and action items.

#include "tests/Meetings/Store/ProcessingFixture.h"

using namespace korvel;
using namespace korvel::test;

namespace {

using Result = RemindersStore::CompletionResult;

// Seeds one ready meeting and opens the store on it before each test body, so a test edits through
// the store at once and then compares the record in memory with the copy that saved() returns.
class EditsTest : public ProcessingTest {
protected:
    // The record as seeded. The tests take just its id from here and read the edited state through
    // edited().
    MeetingRecord meeting;

    void SetUp() override
    {
        // The order of the two items matters: the dismissal test reaches "plain" as actionItems[0]
        // and "linked" as actionItems[1].
        meeting = ready(QStringLiteral("Sync"), notes(QStringLiteral("Al owns the budget."),
                                                      {action("plain", "Ask Al"), action("linked", "Call Bo", false,
                                                                                           QStringLiteral("rem-1"))}));
        // The second attendee is known by address alone, so a name for that person has to be built
        // from the part before the @.
        meeting.event.attendees = {QStringLiteral("Ann Lee"), QStringLiteral("cy.dunn@example.com")};
        meeting.event.declinedAttendees.reset();
        // Two speakers still carry default names. The last one starts with the same word but
        // counts as named by the user, which the rename and spelling tests both rely on.
        meeting.speakers = {{QStringLiteral("you"), QStringLiteral("You")},
                            {QStringLiteral("speaker-1"), QStringLiteral("Speaker 1")},
                            {QStringLiteral("speaker-2"), QStringLiteral("Speaker 2")},
                            {QStringLiteral("speaker-3"), QStringLiteral("Speaker Al Jones")}};
        // One line packs the matching cases for "Al": a whole word, the start of "Also", a
        // lower-case "al" and the possessive "Al's".
        meeting.transcript = {segment(QStringLiteral("system-1"), QStringLiteral("Al said Also, al. Al's plan.")),
                              segment(QStringLiteral("system-2"), QStringLiteral("Speaker notes"), QStringLiteral("speaker-2"))};
        // The record has to be in place before makeStore(), because the store reads the library as
        // it loads.
        seed({meeting});
        makeStore();
    }

    const MeetingRecord& edited() const { return current(meeting.id); }
    // An unknown id gives a null string, so a speaker that went missing fails the comparison with
    // the expected name.
    QString speakerName(const QString& id) const
    {
        for (const MeetingSpeaker& s : edited().speakers) {
            if (s.id == id)
                return s.name;
        }
        return {};
    }
};

TEST_F(EditsTest, RenamingTrimsCutsAndCompletesTheLastUnnamedSpeaker)
{
    // Only white space is left to trim here, so the rename is refused and the default name stays.
    store->list().renameSpeaker(meeting.id, QStringLiteral("speaker-1"), QStringLiteral("   \n"));
    EXPECT_EQ(speakerName(QStringLiteral("speaker-1")), QStringLiteral("Speaker 1"));

    const qint64 before = store->recordKeeper().revision();
    store->list().renameSpeaker(meeting.id, QStringLiteral("speaker-9"), QStringLiteral("Nobody"));
    EXPECT_EQ(store->recordKeeper().revision(), before + 1); // saved though nothing changed

    // The trimmed name matches the first attendee. That leaves one attendee without a speaker and
    // speaker-2 as the one default name, so the store pairs them and turns the address into a
    // capitalised name.
    store->list().renameSpeaker(meeting.id, QStringLiteral("speaker-1"), QStringLiteral("  Ann Lee "));
    EXPECT_EQ(speakerName(QStringLiteral("speaker-1")), QStringLiteral("Ann Lee"));
    EXPECT_EQ(speakerName(QStringLiteral("speaker-2")), QStringLiteral("Cy Dunn"));
    EXPECT_EQ(speakerName(QStringLiteral("you")), QStringLiteral("You"));

    // Long names are cut, not refused: 100 characters in, the first 80 kept.
    store->list().renameSpeaker(meeting.id, QStringLiteral("speaker-1"), QString(100, QLatin1Char('n')));
    EXPECT_EQ(speakerName(QStringLiteral("speaker-1")), QString(80, QLatin1Char('n')));
    EXPECT_EQ(saved(meeting.id).speakers, edited().speakers);
}

TEST_F(EditsTest, ASpellingFixReplacesWholeWordsInTextNotesAndNamesTheUserGave)
{
    // The term is trimmed before it is matched and before it is learned. Matching ignores case, so
    // "al" becomes "Hal" too, while "Also" and "Al's" stay because they are other words.
    store->list().correctSpelling(meeting.id, QStringLiteral(" Al "), QStringLiteral("Hal"), true);
    EXPECT_EQ(edited().transcript[0].text, QStringLiteral("Hal said Also, Hal. Al's plan."));
    EXPECT_EQ(edited().summary->overview.first().text, QStringLiteral("Hal owns the budget."));
    EXPECT_EQ(edited().summary->actionItems.first().text, QStringLiteral("Ask Hal"));
    EXPECT_EQ(speakerName(QStringLiteral("speaker-3")), QStringLiteral("Speaker Hal Jones"));
    // The last argument, true, asks the store to learn the pair in the settings as well as to fix
    // this meeting.
    EXPECT_EQ(MeetingVocabulary::load(settings).corrections,
              (QList<MeetingVocabulary::Correction>{{QStringLiteral("Al"), QStringLiteral("Hal")}}));

    // "Speaker" leaves default names alone; a change of case alone is a fix.
    store->list().correctSpelling(meeting.id, QStringLiteral("Speaker"), QStringLiteral("speaker"), false);
    EXPECT_EQ(speakerName(QStringLiteral("speaker-2")), QStringLiteral("Speaker 2"));
    // The name already holds the first fix, so both corrections show in it.
    EXPECT_EQ(speakerName(QStringLiteral("speaker-3")), QStringLiteral("speaker Hal Jones"));
    EXPECT_EQ(edited().transcript[1].text, QStringLiteral("speaker notes"));

    // A copy, since the record is compared after further calls. A replacement that equals its term
    // once trimmed, and an empty term, change neither record nor revision, even though the text
    // does contain "plan". Renaming an unknown speaker, in contrast, does raise the revision.
    const MeetingRecord before = edited();
    const qint64 revision = store->recordKeeper().revision();
    store->list().correctSpelling(meeting.id, QStringLiteral("plan"), QStringLiteral(" plan "), true);
    store->list().correctSpelling(meeting.id, QString(), QStringLiteral("x"), true);
    EXPECT_EQ(edited(), before);
    EXPECT_EQ(store->recordKeeper().revision(), revision);

    // Learning does not need the meeting.
    store->list().correctSpelling(QUuid::createUuid(), QStringLiteral("cooper"), QStringLiteral("Kuper"), true);
    // Two corrections, "Al" and "cooper": the fix made with false was not learned, nor were the
    // two calls that had nothing to correct.
    EXPECT_EQ(MeetingVocabulary::load(settings).corrections.size(), 2);
    // Flushed first, so that a second reader of the same path finds the correction in the file and
    // not just in this object's memory.
    settings.flush();
    JsonFileUserDefaults reread(settings.path());
    EXPECT_EQ(MeetingVocabulary::load(reread).corrections.last().term, QStringLiteral("Kuper"));
}

TEST_F(EditsTest, TopicsAreNormalisedSpelledAsTheLibraryKnowsThemAndCapped)
{
    // Six topics go in and three come out: names are trimmed, the blank one is dropped, and
    // duplicates are found regardless of case and accents, with the first spelling kept. The 70
    // letters are cut to 60.
    store->list().setCategories(meeting.id, {QStringLiteral("Budget"), QStringLiteral(" budget"), QStringLiteral("Café"),
                                      QStringLiteral("cafe"), QStringLiteral("  "), QString(70, QLatin1Char('t'))});
    EXPECT_EQ(edited().categories, (QStringList{QStringLiteral("Budget"), QStringLiteral("Café"), QString(60, QLatin1Char('t'))}));

    // The new list replaces the old one, so the earlier topics also leave the library's list.
    store->list().setCategories(meeting.id, {QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a")});
    EXPECT_EQ(store->list().categories(), (QStringList{QStringLiteral("A"), QStringLiteral("b")})); // "a" took "A"'s spelling

    // No meeting holds "Budget" any more, so "budget" is taken as typed; the next call then gets
    // that known spelling in place of its capitals.
    store->list().setCategories(meeting.id, {QStringLiteral("budget")});
    store->list().setCategories(meeting.id, {QStringLiteral("BUDGET")});
    EXPECT_EQ(edited().categories, QStringList{QStringLiteral("budget")});

    QStringList fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen.append(QStringLiteral("Topic %1").arg(i));
    // The first twelve stay, "Topic 0" to "Topic 11", and the last three are dropped without an
    // error.
    store->list().setCategories(meeting.id, fifteen);
    EXPECT_EQ(edited().categories, fifteen.mid(0, 12));
    store->list().setCategories(meeting.id, {});
    EXPECT_TRUE(edited().categories.isEmpty());
    EXPECT_TRUE(saved(meeting.id).categories.isEmpty());
}

TEST_F(ProcessingTest, LibraryTopicsAreListedOnceInCodePointOrder)
{
    MeetingRecord one = ready(QStringLiteral("One"), notes(QStringLiteral("x")), 0);
    // The last two topics tell code point order from plain QString order: U+1F600 is stored as a
    // surrogate pair starting with 0xD83D, which sorts before 0xFF21 by UTF-16 unit but after it
    // by code point.
    one.categories = {QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("\U0001F600"), QStringLiteral("\uFF21")};
    MeetingRecord two = ready(QStringLiteral("Two"), notes(QStringLiteral("y")), 5);
    // "A" is in both meetings and is listed once, while "a" stays a topic of its own: the list
    // merges exact repeats, not spellings that differ in case.
    two.categories = {QStringLiteral("A"), QStringLiteral("a")};
    seed({one, two});
    makeStore();
    EXPECT_EQ(store->list().categories(), (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b"),
                                                QStringLiteral("\uFF21"), QStringLiteral("\U0001F600")}));
}

// One answer of the reminder store, with the state and the error message that must follow from
// ticking the item.
struct ToggleCase {
    const char* name;
    const char* actionID;
    Result result;
    std::optional<QString> storeError;
    bool completed;               // the item afterwards
    std::optional<QString> message;
};

TEST_F(EditsTest, TickingAnActionGoesThroughItsLinkedReminder)
{
    // The item is ticked if the reminder was saved or no longer exists; otherwise it stays open
    // and a message appears, the reminder store's own if there is one. The first case answers
    // "failed" on purpose: an item without a reminder must not depend on that answer.
    const QList<ToggleCase> cases = {
        {"no reminder", "plain", Result::failed, std::nullopt, true, std::nullopt},
        {"saved", "linked", Result::saved, std::nullopt, true, std::nullopt},
        {"reminder deleted", "linked", Result::notFound, std::nullopt, true, std::nullopt},
        {"disconnected", "linked", Result::unavailable, std::nullopt, false,
         QStringLiteral("Connect Reminders to change this linked action.")},
        {"read-only list", "linked", Result::failed, QStringLiteral("This reminders list is read-only."), false,
         QStringLiteral("This reminders list is read-only.")},
        {"failed without a message", "linked", Result::failed, std::nullopt, false,
         QStringLiteral("This reminder could not be updated.")},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One store serves all the cases, so the message and the recorded calls of the previous
        // case, its untick included, are cleared first.
        store->recording().setErrorMessage(std::nullopt);
        reminderStore.calls.clear();
        reminderStore.result = c.result;
        reminderStore.failure = c.storeError;
        store->actions().toggleActionItem(meeting.id, QString::fromUtf8(c.actionID));
        MeetingActionItem item;
        for (const MeetingActionItem& candidate : edited().summary->actionItems) {
            if (candidate.id == QString::fromUtf8(c.actionID))
                item = candidate;
        }
        EXPECT_EQ(item.isCompleted, c.completed);
        EXPECT_EQ(store->recording().errorMessage(), c.message);
        if (item.reminderIdentifier)
            EXPECT_EQ(reminderStore.calls, (QList<std::pair<QString, bool>>{{QStringLiteral("rem-1"), true}}));
        else
            EXPECT_TRUE(reminderStore.calls.isEmpty());
        // Toggling inverts the state, so an item left ticked would be unticked by the next case.
        if (item.isCompleted) // untick for the next case
            store->actions().toggleActionItem(meeting.id, QString::fromUtf8(c.actionID));
    }
}

TEST_F(EditsTest, DismissingAnActionKeepsItsStateAndIsRefusedWhileQuitting)
{
    store->actions().setActionDismissed(meeting.id, QStringLiteral("linked"), true);
    const MeetingActionItem& item = edited().summary->actionItems[1];
    EXPECT_TRUE(item.isDismissed);
    EXPECT_EQ(item.reminderIdentifier, QStringLiteral("rem-1"));
    EXPECT_TRUE(saved(meeting.id).summary->actionItems[1].isDismissed);

    bool quit = false;
    // The callback comes once the store is ready to quit, and the event loop has to run until
    // then. Both edits after it must leave the record as it was.
    store->prepareToQuit([&] { quit = true; });
    ASSERT_TRUE(pumpUntil([&] { return quit; }));
    store->actions().setActionDismissed(meeting.id, QStringLiteral("linked"), false);
    store->actions().toggleActionItem(meeting.id, QStringLiteral("plain"));
    EXPECT_TRUE(edited().summary->actionItems[1].isDismissed);
    EXPECT_FALSE(edited().summary->actionItems[0].isCompleted);
}

} // namespace
