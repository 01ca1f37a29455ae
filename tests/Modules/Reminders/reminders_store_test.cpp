/*
 * Runs the reminders store on real to-do files in a temporary folder and checks what a caller sees
 * at once, what the disk holds later, and how a refused or failed change is reported. The fixture
 * writes two lists and points the defaults at them; make() then builds a store from parts a test
 * can steer: a folder chooser, a scan and a write check per list. The store answers create and
 * complete calls from memory while reading and writing happen off the main thread, so tests pump
 * the event loop until loading or writing ends before they look at the final state. The helpers
 * that hold a scan or a check share their counters with that other thread under a mutex.
 */
#include "Modules/Reminders/LocalRemindersStore.h"
#include "App/Rail/Activity/ReminderAlertState.h"
#include "App/Rail/Activity/ReminderAlarmSnapshot.h"
#include "Platform/Calendar/VdirTodos.h"
#include "tests/Platform/Calendar/CalendarFixture.h"
#include "tests/support/ThreadStates.h"
#include "tests/support/VdirRemindersParts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <sys/fsuid.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

using namespace korvel;
using namespace korvel::test;

namespace {

using State = RemindersConnectionState;
using Linked = LocalRemindersStore::LinkedReminderState;

// Despite its name it gives no answer of its own: it counts the requests and keeps the callback,
// so a test can look at the store while the question is open and then answer by calling pending.
class CancellingChooser final : public FolderChooser {
public:
    void chooseFolder(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        ++asked;
        // A second request would replace the first callback, so a test that expects one question
        // checks the count as well.
        pending = std::move(done);
    }
    int asked = 0;
    std::function<void(std::optional<QString>)> pending;
};

// Holds each fetch until the test lets it answer.
class HeldScans {
public:
    std::function<TodoScan(const QString&, const QTimeZone&)> scanner()
    {
        // The function keeps a bare pointer to this object, so no scan may start once the object
        // is gone.
        return [this](const QString& root, const QTimeZone& zone) {
            // The folder is read before the wait, so a held scan answers with the files as they
            // were when it started, not as they are when it is released.
            TodoScan scan = scanTodos(root, zone);
            std::unique_lock lock(m_mutex);
            // Scans are numbered from 0 in the order they finish reading, while waitStarted takes
            // a count: waitStarted(1) returns once scan 0 has read the folder.
            const int number = m_started++;
            m_changed.notify_all();
            // The predicate looks the number up in a set, so scans can be released in any order,
            // and a release for one scan wakes the others only to wait again.
            m_changed.wait(lock, [&] { return m_released.count(number) > 0; });
            return scan;
        };
    }
    // A number may be released before its scan exists; it stays in the set, and that scan then
    // answers without waiting.
    void release(int number)
    {
        std::lock_guard lock(m_mutex);
        m_released.insert(number);
        m_changed.notify_all();
    }
    int started()
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    bool waitStarted(int count)
    {
        std::unique_lock lock(m_mutex);
        // The limit of five seconds turns a scan that never starts into a failed assertion instead
        // of a hanging test.
        return m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_started >= count; });
    }
    ~HeldScans()
    {
        std::lock_guard lock(m_mutex);
        // Lets go of any scan still blocked when a test ends early, which would otherwise wait
        // forever. This covers numbers 0 to 99; a test with more scans needs a higher bound.
        for (int number = 0; number < 100; ++number)
            m_released.insert(number);
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_started = 0;
    std::set<int> m_released;
};

// The real scan with an ordinary user's file access: folder modes then hold for root too
// (file-system ids other than 0 drop root's override, on this thread only).
TodoScan scanAsOrdinaryUser(const QString& root, const QTimeZone& zone)
{
    // Only root needs the switch: another user's access is already bound by the folder modes, and
    // that user could not take on other ids.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ::setfsgid(65534);
        ::setfsuid(65534);
    }
    // The destructor runs after scanTodos has built its result, and also if it throws, so the
    // calling thread gets its file access back before it does any other work.
    struct Restore {
        bool asRoot;
        ~Restore()
        {
            if (asRoot) {
                ::setfsuid(0);
                ::setfsgid(0);
            }
        }
    } restore{asRoot};
    // The result is built while restore is still alive, so the whole walk runs under the changed
    // ids.
    return scanTodos(root, zone);
}

// Holds every check of a list's folder while held; a check lets go by itself after ten
// seconds, so that code waiting for one on the main thread fails instead of hanging.
class HeldFolderChecks {
public:
    // The wait comes before the answer, so the folder is judged as it is after the release. As
    // with the held scans, the function points back to this object, which must outlive its use.
    std::function<bool(const QString&)> check(std::function<bool(const QString&)> answer)
    {
        return [this, answer = std::move(answer)](const QString& folder) {
            {
                // The lock ends with this block, so a slow answer cannot block hold(), release()
                // or isWaiting() on the main thread.
                std::unique_lock lock(m_mutex);
                ++m_waiting;
                // While nothing is held the predicate is true at once and the check passes
                // straight through, so one store can load normally first and be held later.
                m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return !m_held; });
                --m_waiting;
            }
            return answer(folder);
        };
    }
    // Needs no notification, since nothing waits for the hold to begin. It affects checks that
    // start afterwards, so tests call it before the refresh they want to stop.
    void hold()
    {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
    }
    bool isWaiting()
    {
        // A check raises and lowers the count under this mutex and gives the mutex up only inside
        // its wait, so a count above zero means that a check really got stuck there and did not
        // merely pass through.
        std::lock_guard lock(m_mutex);
        return m_waiting > 0;
    }
    ~HeldFolderChecks() { release(); }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    int m_waiting = 0;
};

// The vdir to-do folders with the scan and the lists' write checks the test sets.
class TestTodos final : public VdirTodoSource {
public:
    using Scan = std::function<TodoScan(const QString&, const QTimeZone&)>;
    using Check = std::function<bool(const QString& folder)>;
    TestTodos(Scan scan, Check isWritable) : m_scan(std::move(scan)), m_isWritable(std::move(isWritable)) {}

    TodoScan scan(const QString& rootPath, const QTimeZone& zone) const override { return m_scan(rootPath, zone); }
    std::vector<TodoList> lists(const QString& rootPath) const override
    {
        // The real folder walk supplies the lists and only the write flag is replaced. The check
        // is called once per list on the thread that walks, so a held check stops the walk at the
        // first list.
        std::vector<TodoList> lists = VdirTodoSource::lists(rootPath);
        for (TodoList& list : lists)
            list.isWritable = m_isWritable(rootPath + QLatin1Char('/') + list.identifier);
        return lists;
    }

private:
    Scan m_scan;
    Check m_isWritable;
};

using korvel::test::todo;

// The store is declared last and so destroyed first, while the defaults and the temporary folder
// it was built on still exist. The constructor makes no store, so a test can add files or change
// the defaults before it calls make().
class RemindersStoreTest : public ::testing::Test {
protected:
    RemindersStoreTest()
    {
        root = home.path() + QStringLiteral("/reminders");
        writeCalendar(root, QStringLiteral("errands"), QStringLiteral("Errands"));
        writeCalendar(root, QStringLiteral("work"), QStringLiteral("Work"));
        defaults.setString(QString::fromLatin1(kRemindersFolderKey), root);
    }

    LocalRemindersStore& make(std::function<TodoScan(const QString&, const QTimeZone&)> scan = scanTodos,
                              std::function<bool(const QString&)> isWritable = writableUnlessArchive)
    {
        // The raw pointer is taken before ownership moves into the store's parts; it is good only
        // as long as that store lives. Calling make() again replaces the store and the pointer
        // together.
        auto chooserPart = std::make_unique<CancellingChooser>();
        chooser = chooserPart.get();
        store = std::make_unique<LocalRemindersStore>(vdirRemindersParts(
            defaults, std::move(chooserPart), berlin(), std::make_unique<TestTodos>(std::move(scan), std::move(isWritable))));
        return *store;
    }

    // Folders named "archive" count as read-only, also for a user who may write anywhere.
    static bool writableUnlessArchive(const QString& folder)
    {
        // The name is tested as well because a mode-based check would let root write to a folder
        // meant to be read-only.
        return !folder.endsWith(QStringLiteral("/archive")) && vdirFolderIsWritable(folder);
    }

    // Covers reading only. A test that has just created or completed something must also wait for
    // isWriting() to end before it looks at the files.
    bool loaded() { return pumpUntil([&] { return !store->isLoading(); }); }

    // Takes the store's whole list, in its order, whatever list is selected; visibleReminders() is
    // the one that follows the selection.
    QStringList titles() const
    {
        QStringList result;
        for (const Reminder& reminder : store->reminders())
            result << reminder.title;
        return result;
    }

    TemporaryHome home;
    QString root;
    MemoryUserDefaults defaults;
    CancellingChooser* chooser = nullptr;
    std::unique_ptr<LocalRemindersStore> store;
};

} // namespace

TEST_F(RemindersStoreTest, SortsByDueDateThenTitleWithNumbersByValue)
{
    // The titles differ in case so that the order shows whether letters are compared without it:
    // by character code "Undated b" and "Undated A" would also sort this way, but the files are
    // written in the opposite order.
    writeItem(root, QStringLiteral("errands"), QStringLiteral("1.ics"), todo("1", "SUMMARY:Undated b\n"));
    writeItem(root, QStringLiteral("errands"), QStringLiteral("2.ics"), todo("2", "SUMMARY:Undated A\n"));
    writeItem(root, QStringLiteral("errands"), QStringLiteral("3.ics"),
              todo("3", "SUMMARY:Item 10\nDUE:20260310T090000Z\n"));
    writeItem(root, QStringLiteral("work"), QStringLiteral("4.ics"), todo("4", "SUMMARY:Item 2\nDUE:20260310T090000Z\n"));
    writeItem(root, QStringLiteral("work"), QStringLiteral("5.ics"), todo("5", "SUMMARY:Earlier\nDUE:20260309\n"));
    writeItem(root, QStringLiteral("work"), QStringLiteral("6.ics"),
              todo("6", "SUMMARY:Done\nSTATUS:COMPLETED\nDUE:20260301\n"));
    make();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(store->connectionState(), State::connected);
    // "Earlier" is due a day before the others. The two items share a due time, so the title
    // decides, and 2 comes before 10 where plain text order would put "Item 10" first. Undated
    // reminders come last, and the completed one is absent although its date is the earliest.
    EXPECT_EQ(titles(), (QStringList{"Earlier", "Item 2", "Item 10", "Undated A", "Undated b"}));
    ASSERT_EQ(store->lists().size(), 2u);
    EXPECT_EQ(store->lists()[0].title, QStringLiteral("Errands"));
    store->setSelectedListID(QStringLiteral("work"));
    // The work list has three files, but the completed one does not count as visible.
    EXPECT_EQ(store->visibleReminders().size(), 2u);
}

TEST_F(RemindersStoreTest, CreatesRemindersThatComeBackThroughTheWatcher)
{
    make();
    ASSERT_TRUE(loaded());
    // A message set beforehand shows the difference between two outcomes: a blank title is turned
    // down without touching it, and a successful create clears it.
    store->setError(QStringLiteral("earlier message"));
    EXPECT_FALSE(store->createReminder(QStringLiteral(" \n "), QStringLiteral("errands"), std::nullopt, std::nullopt));
    EXPECT_EQ(store->error(), QStringLiteral("earlier message"));

    // Both inputs need tidying: the title has blanks around it, and the due time is 9:30:45, which
    // has to come back as 9:30:00.
    const auto made = store->createReminder(QStringLiteral("  Call Ada \n"), QStringLiteral("errands"),
                                            berlinTime(2026, 3, 10, 9, 30).addingSeconds(45),
                                            berlinTime(2026, 3, 10, 9));
    ASSERT_TRUE(made);
    EXPECT_EQ(store->error(), std::nullopt);
    EXPECT_EQ(titles(), QStringList{"Call Ada"}) << "listed before its file is written";
    // Waits for both steps, the write and the reading that follows it, so the checks below see the
    // reminder as read from its file and not the entry made in memory.
    ASSERT_TRUE(pumpUntil([&] { return !store->isWriting() && !store->isLoading(); }));
    // The returned identifier is the path below the root folder, list folder first, so joining the
    // two gives the file.
    EXPECT_TRUE(QFile::exists(root + QLatin1Char('/') + *made));
    ASSERT_EQ(titles(), QStringList{"Call Ada"});
    // Refers into the store's own list, which a reload may replace; no events are pumped while it
    // is in use.
    const Reminder& reminder = store->reminders().front();
    EXPECT_EQ(reminder.calendarItemIdentifier, *made);
    EXPECT_EQ(reminder.dueDate, berlinTime(2026, 3, 10, 9, 30)); // seconds dropped
    EXPECT_EQ(reminder.alarms, (std::vector<ReminderAlarm>{{berlinTime(2026, 3, 10, 9), 0}}));
    EXPECT_EQ(reminder.calendarIdentifier, QStringLiteral("errands"));

    // An unknown list is refused in the same way as a read-only one: no identifier, and the
    // message that asks for a writable list.
    EXPECT_FALSE(store->createReminder(QStringLiteral("x"), QStringLiteral("nowhere"), std::nullopt, std::nullopt));
    EXPECT_EQ(store->error(), LocalRemindersStore::chooseWritableListMessage());
}

TEST_F(RemindersStoreTest, ReadOnlyListsAndTheDefaultList)
{
    writeCalendar(root, QStringLiteral("archive"), QStringLiteral("Archive"));
    writeItem(root, QStringLiteral("archive"), QStringLiteral("old.ics"), todo("old", "SUMMARY:Old\n"));
    make();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(store->writableLists().size(), 2u);
    EXPECT_FALSE(store->createReminder(QStringLiteral("x"), QStringLiteral("archive"), std::nullopt, std::nullopt));
    EXPECT_EQ(store->error(), LocalRemindersStore::chooseWritableListMessage());
    // The store already knows that the list is read-only, so it refuses at once and leaves the
    // reminder listed. A write that fails on the disk is reported later, through
    // reminderWriteFinished.
    EXPECT_EQ(store->setCompleted(QStringLiteral("archive/old.ics"), true),
              LocalRemindersStore::CompletionResult::failed);
    EXPECT_EQ(store->error(), LocalRemindersStore::readOnlyListMessage());
    EXPECT_TRUE(titles().contains(QStringLiteral("Old")));

    struct Row {
        QString selected;
        QString preferred;
        QString expected;
    };
    const std::vector<Row> rows = {
        {"work", "errands", "work"},      // a writable selection wins
        {"archive", "work", "work"},      // a read-only selection does not
        {"", "archive", "errands"},       // a read-only default list is passed over
        {"", "", "errands"},              // the first writable list
    };
    // Nothing is refreshed between the rows, so defaultListID() has to read the selection and the
    // stored preference anew at each call. In the last row both writable lists are empty, so their
    // counts tie and the name decides.
    for (const Row& row : rows) {
        store->setSelectedListID(row.selected);
        defaults.setString(QString::fromLatin1(kRemindersDefaultListKey), row.preferred);
        EXPECT_EQ(store->defaultListID(), row.expected) << row.selected.toStdString() << row.preferred.toStdString();
    }
}

// A vdir folder as khal and todoman keep it: new reminders go to the list that holds to-dos,
// not to the first list by name.
TEST_F(RemindersStoreTest, WithoutAWritableDefaultListNewRemindersGoWhereTheToDosAre)
{
    struct Row {
        const char* preferred;
        int moreHomeToDos;
        const char* expected;
    };
    // The writable counts are home 1, personal 0 and tasks 2. The archive has 3 and would win if
    // read-only lists took part. The last row adds one to home, which makes it 2 against 2.
    const Row rows[] = {
        {"", 0, "tasks"},              // the most to-dos, completed ones counted; the read-only archive passed over
        {"archive", 0, "tasks"},       // a read-only default list
        {"gone", 0, "tasks"},          // a default list that no longer exists
        {"personal", 0, "personal"},   // a writable default list is kept
        {"", 1, "home"},               // equal counts: the first by name
    };
    int number = 0;
    for (const Row& row : rows) {
        // A new folder for each row, so that files from an earlier row do not change the counts.
        root = home.path() + QStringLiteral("/vdir-%1").arg(++number);
        writeCalendar(root, QStringLiteral("archive"), QStringLiteral("Archive"));
        writeCalendar(root, QStringLiteral("home"), QStringLiteral("Home"));
        writeCalendar(root, QStringLiteral("personal"), QStringLiteral("Personal"));
        writeCalendar(root, QStringLiteral("tasks"), QStringLiteral("Tasks"));
        for (const char* name : {"a1", "a2", "a3"})
            writeItem(root, QStringLiteral("archive"), QString::fromLatin1(name) + ".ics", todo(name, "SUMMARY:Old\n"));
        writeItem(root, QStringLiteral("home"), QStringLiteral("h1.ics"), todo("h1", "SUMMARY:Water plants\n"));
        // Used as a yes or no: any value other than 0 adds exactly one to-do.
        if (row.moreHomeToDos)
            writeItem(root, QStringLiteral("home"), QStringLiteral("h2.ics"), todo("h2", "SUMMARY:Fix the tap\n"));
        // An event and not a to-do, so the personal list counts as empty although it has a file.
        writeItem(root, QStringLiteral("personal"), QStringLiteral("dentist.ics"),
                  event("e1", "Dentist", "DTSTART:20260310T090000Z\nDTEND:20260310T100000Z\n"));
        writeItem(root, QStringLiteral("tasks"), QStringLiteral("t1.ics"), todo("t1", "SUMMARY:Call Ada\n"));
        // Without this completed one tasks would tie with home at 1, and home would win by name.
        writeItem(root, QStringLiteral("tasks"), QStringLiteral("t2.ics"), todo("t2", "SUMMARY:Pay rent\nSTATUS:COMPLETED\n"));
        defaults.setString(QString::fromLatin1(kRemindersFolderKey), root);
        defaults.setString(QString::fromLatin1(kRemindersDefaultListKey), QString::fromLatin1(row.preferred));
        // Builds a new store for each row, after the folder and the preference are set, and drops
        // the one before it.
        make();
        ASSERT_TRUE(loaded());
        ASSERT_EQ(store->writableLists().size(), 3u);
        EXPECT_EQ(store->defaultListID(), QString::fromLatin1(row.expected)) << row.preferred << " " << number;
    }
}

TEST_F(RemindersStoreTest, CompletesAndFollowsLinkedReminders)
{
    writeItem(root, QStringLiteral("errands"), QStringLiteral("a.ics"), todo("a", "SUMMARY:A\n"));
    writeItem(root, QStringLiteral("errands"), QStringLiteral("b.ics"), todo("b", "SUMMARY:B\n"));
    make();
    ASSERT_TRUE(loaded());
    int linkedChanges = 0;
    QObject::connect(store.get(), &LocalRemindersStore::linkedReminderStatesChanged, [&] { ++linkedChanges; });
    // Several identifiers, one of them empty, lead to a single change signal and not one for each.
    store->observeLinkedReminderIDs({QStringLiteral("errands/a.ics"), QStringLiteral("errands/b.ics"), QString()});
    EXPECT_EQ(linkedChanges, 1);
    EXPECT_EQ(store->linkedReminderStates().at(QStringLiteral("errands/a.ics")), Linked::present(false));

    // The result "saved" means that the change was accepted and shows in memory; whether it
    // reached the disk is told later by reminderWriteFinished.
    EXPECT_EQ(store->setCompleted(QStringLiteral("errands/a.ics"), true), LocalRemindersStore::CompletionResult::saved);
    EXPECT_EQ(titles(), QStringList{"B"}); // gone before the write and the reload answer
    EXPECT_EQ(store->linkedReminderStates().at(QStringLiteral("errands/a.ics")), Linked::present(true));
    ASSERT_TRUE(pumpUntil([&] { return !store->isWriting() && !store->isLoading(); }));
    // The reload has now read the completed file, and the reminder must not come back with it.
    EXPECT_EQ(titles(), QStringList{"B"});
    const int afterCompletion = linkedChanges;
    store->refreshLinkedReminders();
    EXPECT_EQ(linkedChanges, afterCompletion); // nothing changed, nothing published

    // The reminder is no longer in the open list, yet its identifier can still be used to reopen
    // it.
    EXPECT_EQ(store->setCompleted(QStringLiteral("errands/a.ics"), false), LocalRemindersStore::CompletionResult::saved);
    ASSERT_TRUE(pumpUntil([&] { return titles().size() == 2; }));

    // Deleted elsewhere: found missing by the write, with nothing to take back.
    QFile::remove(root + QStringLiteral("/errands/b.ics"));
    QSignalSpy finished(store.get(), &LocalRemindersStore::reminderWriteFinished);
    // The store still lists the reminder from its last reading, so the call is accepted; that the
    // file is gone only shows when the write runs.
    EXPECT_EQ(store->setCompleted(QStringLiteral("errands/b.ics"), true), LocalRemindersStore::CompletionResult::saved);
    ASSERT_TRUE(pumpUntil([&] { return !finished.isEmpty(); }));
    // The second value tells whether the change was taken back. It is false here, because a
    // reminder that no longer exists has no earlier state to return to.
    EXPECT_EQ(finished.first(), (QVariantList{QStringLiteral("errands/b.ics"), false}));
    EXPECT_EQ(store->linkedReminderStates().at(QStringLiteral("errands/b.ics")).value, Linked::Case::missing);
    // The store now knows that the reminder is missing, so the same call is turned down at once,
    // and without an error message.
    EXPECT_EQ(store->setCompleted(QStringLiteral("errands/b.ics"), true), LocalRemindersStore::CompletionResult::notFound);
    EXPECT_EQ(store->error(), std::nullopt);

    // A configured folder that does not exist counts as denied access. Linked reminders then fall
    // back to the default state and not to missing, since nothing can be said about them.
    defaults.setString(QString::fromLatin1(kRemindersFolderKey), home.path() + QStringLiteral("/gone"));
    store->refreshAuthorizationAndReminders();
    ASSERT_TRUE(pumpUntil([&] { return store->connectionState() == State::denied; }));
    EXPECT_EQ(store->linkedReminderStates().at(QStringLiteral("errands/a.ics")), Linked{});
    EXPECT_EQ(store->setCompleted(QStringLiteral("errands/a.ics"), true),
              LocalRemindersStore::CompletionResult::unavailable);
}

TEST_F(RemindersStoreTest, OnlyTheLatestFetchApplies)
{
    writeItem(root, QStringLiteral("errands"), QStringLiteral("a.ics"), todo("a", "SUMMARY:A\n"));
    HeldScans held;
    // Released ahead of time, so the second scan answers as soon as it has read and only scan 0
    // stays held.
    held.release(1);
    make(held.scanner());
    // Scan 0 has read the folder by now and so cannot contain the file written next. If its answer
    // were applied last, "B" would be absent.
    ASSERT_TRUE(held.waitStarted(1));
    // Two fetches asked for while the first reads: the first's answer and the second are
    // superseded, only the last reads the folder again.
    writeItem(root, QStringLiteral("errands"), QStringLiteral("b.ics"), todo("b", "SUMMARY:B\n"));
    store->refreshAuthorizationAndReminders();
    store->refreshAuthorizationAndReminders();
    held.release(0);
    ASSERT_TRUE(pumpUntil([&] { return !store->isLoading(); }));
    EXPECT_EQ(titles(), (QStringList{"A", "B"}));
    // Three fetches were asked for, one by make() and two by the refreshes, but only scans 0 and 1
    // ran.
    EXPECT_EQ(held.started(), 2) << "the superseded fetch never read";

    // Access revoked while a fetch is out: its answer is dropped.
    store->refreshAuthorizationAndReminders();
    // The third scan has number 2 and is not released yet, so it is still out when the folder
    // setting changes.
    ASSERT_TRUE(held.waitStarted(3));
    defaults.setString(QString::fromLatin1(kRemindersFolderKey), home.path() + QStringLiteral("/gone"));
    store->refreshAuthorizationAndReminders();
    held.release(2);
    ASSERT_TRUE(pumpUntil([&] { return store->connectionState() == State::denied; }));
    EXPECT_TRUE(store->reminders().empty());
    EXPECT_FALSE(store->isLoading());
}

TEST_F(RemindersStoreTest, WhileAFolderCheckIsHeldNoCallWaitsForIt)
{
    writeItem(root, QStringLiteral("errands"), QStringLiteral("a.ics"), todo("a", "SUMMARY:A\n"));
    writeItem(root, QStringLiteral("work"), QStringLiteral("w.ics"), todo("w", "SUMMARY:W\n"));
    HeldFolderChecks checks;
    make(scanTodos, checks.check(writableUnlessArchive));
    // The first load has to finish before the hold, since the calls below are answered from the
    // lists and reminders it brought in.
    ASSERT_TRUE(loaded());
    checks.hold();
    store->refreshAuthorizationAndReminders();
    ASSERT_TRUE(pumpUntil([&] { return checks.isWaiting(); })) << "the walk of the lists waits off the main thread";

    const auto made = store->createReminder(QStringLiteral("Call Ada"), QStringLiteral("errands"), std::nullopt, std::nullopt);
    ASSERT_TRUE(made);
    // None of the three has a due date, so the new reminder takes its place by title, between "A"
    // and "W".
    EXPECT_EQ(titles(), (QStringList{"A", "Call Ada", "W"}));
    EXPECT_FALSE(QFile::exists(root + QLatin1Char('/') + *made)) << "written behind the held walk";
    EXPECT_EQ(store->setCompleted(QStringLiteral("errands/a.ics"), true), LocalRemindersStore::CompletionResult::saved);
    EXPECT_EQ(titles(), (QStringList{"Call Ada", "W"}));
    store->setSelectedListID(QStringLiteral("work"));
    EXPECT_EQ(store->visibleReminders().size(), 1u);
    store->requestAccess();
    store->refreshAuthorizationAndReminders();
    // The walk is still stuck here, which shows that the calls above returned without it.
    EXPECT_TRUE(checks.isWaiting());

    checks.release();
    ASSERT_TRUE(pumpUntil([&] { return !store->isWriting() && !store->isLoading(); }));
    EXPECT_TRUE(QFile::exists(root + QLatin1Char('/') + *made));
    // Neither the held walk nor the later reading may bring "A" back: its completion was asked for
    // while the walk was out.
    EXPECT_EQ(titles(), (QStringList{"Call Ada", "W"}));
    EXPECT_EQ(store->error(), std::nullopt);

    // A write still waiting when the store goes is not lost: the store goes while the worker
    // is held, and the hold ends while it waits.
    checks.hold();
    store->refreshAuthorizationAndReminders();
    ASSERT_TRUE(pumpUntil([&] { return checks.isWaiting(); }));
    const auto last = store->createReminder(QStringLiteral("Last one"), QStringLiteral("work"), std::nullopt, std::nullopt);
    ASSERT_TRUE(last);
    // The hold ends once this thread sleeps after the store began to go: it waits for the worker.
    const pid_t owner = currentThreadID();
    // Set just before the store is destroyed, so that an earlier sleep of this thread, for
    // instance while it pumps events, does not end the hold too soon.
    std::atomic<bool> going = false;
    std::thread releaser([&] {
        while (!going || !isAsleep(owner))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        checks.release();
    });
    going = true;
    // Returns only after the waiting write has run, so the file can be checked below without
    // pumping events.
    store.reset();
    releaser.join();
    EXPECT_TRUE(QFile::exists(root + QLatin1Char('/') + *last));
}

// What each caller is told when a write it was answered for fails on the disk: the change is
// taken back with the reason the store gave before its writes moved off the main thread.
TEST_F(RemindersStoreTest, AFailedWriteIsTakenBackWithItsReason)
{
    writeItem(root, QStringLiteral("errands"), QStringLiteral("a.ics"), todo("a", "SUMMARY:A\n"));
    writeCalendar(root, QStringLiteral("gone"), QStringLiteral("Gone"));
    make();
    ASSERT_TRUE(loaded());
    store->observeLinkedReminderIDs({QStringLiteral("errands/a.ics")});
    // A copy of the store's state at the moment a write is reported. It has to be taken inside the
    // signal, because the second write changes the same state before the test looks at it.
    struct Seen {
        QString identifier;
        bool takenBack;
        QStringList titles;
        std::optional<QString> error;
        Linked linked;
    };
    std::vector<Seen> seen;
    QObject::connect(store.get(), &LocalRemindersStore::reminderWriteFinished, [&](const QString& id, bool takenBack) {
        seen.push_back({id, takenBack, titles(), store->error(),
                        store->linkedReminderStates().at(QStringLiteral("errands/a.ics"))});
    });

    // A list deleted elsewhere after it was read, and an item that became unreadable.
    QDir(root + QStringLiteral("/gone")).removeRecursively();
    // Overwrites the item after it was loaded: the store still shows "A", but the write has to
    // read the file first and cannot.
    writeFile(root + QStringLiteral("/errands/a.ics"), "not a calendar");
    const auto made = store->createReminder(QStringLiteral("Lost"), QStringLiteral("gone"), std::nullopt, std::nullopt);
    ASSERT_TRUE(made);
    EXPECT_EQ(titles(), (QStringList{"A", "Lost"}));
    EXPECT_EQ(store->setCompleted(QStringLiteral("errands/a.ics"), true), LocalRemindersStore::CompletionResult::saved);
    EXPECT_EQ(titles(), QStringList{"Lost"});
    EXPECT_EQ(store->linkedReminderStates().at(QStringLiteral("errands/a.ics")), Linked::present(true));

    // The writes are reported in the order they were asked for, the create first, so the indexes
    // below are fixed.
    ASSERT_TRUE(pumpUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen[0].identifier, *made);
    EXPECT_TRUE(seen[0].takenBack);
    // Only the failed create has been undone at this point. The completion of "A" is still pending
    // and keeps it hidden, so neither title is left.
    EXPECT_EQ(seen[0].titles, QStringList{}); // "A" is still on its way to completed
    EXPECT_EQ(seen[0].error, LocalRemindersStore::chooseWritableListMessage());
    EXPECT_EQ(seen[1].identifier, QStringLiteral("errands/a.ics"));
    EXPECT_TRUE(seen[1].takenBack);
    EXPECT_EQ(seen[1].titles, QStringList{"A"});
    EXPECT_EQ(seen[1].error, QStringLiteral("The reminder's file could not be read."));
    EXPECT_EQ(seen[1].linked, Linked::present(false));
    EXPECT_FALSE(QFile::exists(root + QLatin1Char('/') + *made));
}

TEST_F(RemindersStoreTest, AListFolderThatCannotBeReadShowsTheLoadMessage)
{
    writeItem(root, QStringLiteral("errands"), QStringLiteral("a.ics"), todo("a", "SUMMARY:A\n"));
    // The scan may run under ids that own none of these folders, so others need read and enter
    // rights on the way from the home folder down; otherwise the scan would fail before it reached
    // the folder under test.
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    for (const QString& folder : {home.path(), root, root + QStringLiteral("/errands")})
        ASSERT_TRUE(QFile::setPermissions(folder, open));
    const QString work = root + QStringLiteral("/work");
    ASSERT_TRUE(QFile::setPermissions(work, QFile::ExeOwner | QFile::ExeOther)); // enterable, not listable
    make(scanAsOrdinaryUser);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(store->connectionState(), State::connected);
    // The errands list could be read and holds "A", but one list that fails makes the store drop
    // the whole result. The lists themselves stay known.
    EXPECT_TRUE(store->reminders().empty()) << "no reminders from a partial read";
    EXPECT_EQ(store->lists().size(), 2u);
    EXPECT_EQ(store->error(), QStringLiteral("Could not load reminders. Try refreshing."));

    ASSERT_TRUE(QFile::setPermissions(work, open));
    store->refreshAuthorizationAndReminders();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(titles(), QStringList{"A"});
}

TEST_F(RemindersStoreTest, ADeletedSelectedListFallsBackToAll)
{
    make();
    ASSERT_TRUE(loaded());
    store->setSelectedListID(QStringLiteral("work"));
    QDir(root + QStringLiteral("/work")).removeRecursively();
    store->refreshAuthorizationAndReminders();
    // The selection falls back once the new reading shows that the list is gone, so the test has
    // to pump events first. An empty identifier stands for all lists.
    EXPECT_TRUE(pumpUntil([&] { return store->selectedListID().isEmpty(); }));
    EXPECT_EQ(store->lists().size(), 1u);
}

TEST_F(RemindersStoreTest, UndecidedUntilAFolderIsChosen)
{
    // Takes away the folder set by the fixture, so the store starts with no choice made, which is
    // a different state from a chosen folder that is missing.
    defaults.remove(QString::fromLatin1(kRemindersFolderKey));
    make();
    EXPECT_EQ(store->connectionState(), State::disconnected);
    store->requestAccess();
    // While the first question is open a second request is ignored, so the chooser is asked once.
    store->requestAccess();
    EXPECT_EQ(chooser->asked, 1);
    EXPECT_EQ(store->connectionState(), State::connecting);
    chooser->pending(root);
    EXPECT_TRUE(pumpUntil([&] { return store->connectionState() == State::connected; }));
}

TEST_F(RemindersStoreTest, AnAlarmKorvelCreatedIsDueOnceAcrossARestart)
{
    make();
    ASSERT_TRUE(loaded());
    const ReferenceDate now = ReferenceDate::fromDateTime(QDateTime::currentDateTimeUtc());
    // Plays the part of the saved settings: it outlives the alert state and carries what was
    // presented into the next one.
    MemoryUserDefaults alertDefaults;
    auto alerts = std::make_unique<ReminderAlertState>(alertDefaults, now.addingSeconds(-10));
    const auto made = store->createReminder(QStringLiteral("Stand up"), QStringLiteral("work"), std::nullopt,
                                            now.addingSeconds(60));
    ASSERT_TRUE(made);
    ASSERT_TRUE(pumpUntil([&] { return !store->reminders().empty(); }));
    // Built anew from the store's reminders each time; those without an alarm snapshot are left
    // out.
    const auto snapshots = [&] {
        std::vector<ReminderDueSnapshot> result;
        for (const Reminder& reminder : store->reminders()) {
            if (auto snapshot = reminderAlarmSnapshot(reminder))
                result.push_back(*snapshot);
        }
        return result;
    };
    alerts->update(snapshots(), now);
    EXPECT_TRUE(alerts->dueReminders(now, true, false).empty());
    // The time is handed in and not read from a clock, so the alarm set 60 seconds ahead is due at
    // 61 without waiting.
    const ReferenceDate later = now.addingSeconds(61);
    alerts->update(snapshots(), later);
    const auto due = alerts->dueReminders(later, true, false);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].id, *made);
    EXPECT_EQ(due[0].title, QStringLiteral("Stand up"));
    alerts->markPresented(due, later);

    // A new state on the same defaults stands for the restart. The alarm time is still in the past
    // five seconds later, so only the stored mark keeps it from being due again.
    alerts = std::make_unique<ReminderAlertState>(alertDefaults, later);
    alerts->update(snapshots(), later.addingSeconds(5));
    EXPECT_TRUE(alerts->dueReminders(later.addingSeconds(5), true, false).empty());
}
