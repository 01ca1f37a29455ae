/*
 * Shows the reminders found in a folder and writes changes back to it, with the disk work on
 * m_worker and the state changed on the main thread. A refresh settles the root folder, and
 * reload() then answers twice: first with access and lists, then with the items. Each fetch
 * carries a generation, and an answer that is no longer the latest is dropped. Creating or
 * completing a reminder changes m_index and m_reminders at once and supersedes running fetches;
 * the write's answer keeps or takes back the change and starts a new read.
 */
#include "Modules/Reminders/LocalRemindersStore.h"

#include "Core/KorvelError.h"
#include "Core/MainThread.h"
#include "Core/Uuid.h"
#include "Modules/Reminders/ReminderDefaultList.h"
#include "Platform/Calendar/CalendarLog.h"

#include <QCollator>
#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <limits>

namespace korvel {

namespace {

// The calendar's folder setting; the reminders root defaults to it.
constexpr char kCalendarFolderKey[] = "calendarFolder";

// Titles as the user expects them ordered: case-insensitive in the locale's order, with runs
// of digits compared by their value ("Item 2" before "Item 10"), also where the locale's
// collator has no numeric mode.
class TitleOrder {
public:
    TitleOrder() { m_collator.setCaseSensitivity(Qt::CaseInsensitive); }

    // Walks both titles run by run, a run being a stretch of digits or of other characters, and
    // returns at the first pair that differs. "Item 2" and "Item 10" share the run "Item ", then
    // "2" has fewer digits than "10", so the result is -1.
    int compare(const QString& a, const QString& b) const
    {
        qsizetype i = 0;
        qsizetype j = 0;
        while (i < a.size() && j < b.size()) {
            const bool digitA = a[i].isDigit();
            const bool digitB = b[j].isDigit();
            const qsizetype startA = i;
            const qsizetype startB = j;
            // Takes at least the character at startA, which set digitA, so the outer loop moves on
            // in every pass.
            while (i < a.size() && a[i].isDigit() == digitA)
                ++i;
            while (j < b.size() && b[j].isDigit() == digitB)
                ++j;
            const QStringView runA = QStringView(a).mid(startA, i - startA);
            const QStringView runB = QStringView(b).mid(startB, j - startB);
            int order = 0;
            if (digitA && digitB) {
                QStringView valueA = runA;
                QStringView valueB = runB;
                // Leading zeros do not count, so "007" equals "7"; the last digit stays, so "000"
                // becomes "0" and not an empty run.
                while (valueA.size() > 1 && valueA.front() == u'0')
                    valueA = valueA.mid(1);
                while (valueB.size() > 1 && valueB.front() == u'0')
                    valueB = valueB.mid(1);
                // Without leading zeros the longer run is the larger number, and runs of equal
                // length compare digit by digit. Nothing is converted to an integer, so long runs
                // cannot overflow.
                order = valueA.size() != valueB.size() ? (valueA.size() < valueB.size() ? -1 : 1)
                                                       : valueA.compare(valueB);
            } else {
                order = m_collator.compare(runA, runB);
            }
            if (order != 0)
                return order;
        }
        // All shared runs were equal, so the title with text left comes later: "Plan" against
        // "Plan2" gives 0 - 1 = -1, and two titles that both end here give 0.
        return (i < a.size()) - (j < b.size());
    }

private:
    QCollator m_collator;
};

Reminder reminderOf(const TodoItem& item)
{
    Reminder reminder;
    reminder.calendarItemIdentifier = item.itemIdentifier;
    reminder.title = item.title.value_or(QString());
    // Keeps a missing title distinct from an empty one, as both become an empty string in the row.
    reminder.hasTitle = item.title.has_value();
    reminder.isCompleted = item.isCompleted;
    reminder.dueDate = item.dueDate;
    reminder.dueHasTime = item.dueHasTime;
    for (const TodoAlarm& alarm : item.alarms)
        reminder.alarms.push_back(ReminderAlarm{alarm.absoluteDate, alarm.relativeOffset});
    reminder.calendarIdentifier = item.listIdentifier;
    return reminder;
}

// Due date first (undated last), then title.
bool remindersInOrder(const TitleOrder& order, const Reminder& a, const Reminder& b)
{
    // Infinity sorts undated reminders after dated ones, and two undated ones compare equal here,
    // so their titles decide.
    constexpr double kUndated = std::numeric_limits<double>::infinity();
    const double dueA = a.dueDate ? a.dueDate->seconds : kUndated;
    const double dueB = b.dueDate ? b.dueDate->seconds : kUndated;
    if (dueA != dueB)
        return dueA < dueB;
    return order.compare(a.title, b.title) < 0;
}

// The lists of the root, by title; on the worker.
std::vector<ReminderList> readLists(const QString& root, const TodoSource& todos)
{
    std::vector<ReminderList> lists;
    for (const TodoList& list : todos.lists(root))
        lists.push_back(ReminderList{list.identifier, list.title, list.isWritable});
    const TitleOrder order;
    // Stable, so lists whose titles compare equal keep the order the source gave them.
    std::stable_sort(lists.begin(), lists.end(), [&](const ReminderList& a, const ReminderList& b) {
        return order.compare(a.title, b.title) < 0;
    });
    return lists;
}

// A write's answer; one that threw failed with its reason.
TodoWriteResult answerOf(Outcome<TodoWriteResult>& outcome)
{
    if (outcome.ok())
        return std::move(outcome.get());
    TodoWriteResult failed;
    failed.error = messageOf(outcome.error(), QString());
    return failed;
}

} // namespace

// A fetch's items, read and ordered on the worker.
struct LocalRemindersStore::Fetched {
    // Open reminders only, in display order.
    std::vector<Reminder> reminders;
    // Every item by identifier, completed ones too, so that a link to a finished reminder still
    // resolves.
    std::map<QString, TodoItem> index;
    // Items per list, counting completed ones.
    std::map<QString, int> todoCounts;
};

LocalRemindersStore::LocalRemindersStore(RemindersStoreParts parts, QObject* parent)
    : RemindersStore(parent), m_parts(std::move(parts))
{
    // Connected before the first refresh, which starts the watch, so no change it reports is
    // missed.
    QObject::connect(m_parts.watch.get(), &CalendarFolderWatch::changed, this, &LocalRemindersStore::scheduleRefresh);
    refreshAuthorizationAndReminders();
    QObject::connect(&m_parts.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        // Both keys matter, because the root falls back to the calendar's folder while the
        // reminders have none of their own.
        if (key == QLatin1String(kRemindersFolderKey) || key == QLatin1String(kCalendarFolderKey))
            scheduleRefresh();
    });
}

LocalRemindersStore::~LocalRemindersStore()
{
    // Fetches not yet started are skipped; writes already asked for are not lost.
    m_fetches.advance();
    m_worker.waitUntilIdle();
}

QString LocalRemindersStore::notLoadedMessage() { return QCoreApplication::translate("RemindersStore", "Could not load reminders. Try refreshing."); }
QString LocalRemindersStore::chooseWritableListMessage() { return QCoreApplication::translate("RemindersStore", "Choose a writable reminders list."); }
QString LocalRemindersStore::readOnlyListMessage() { return QCoreApplication::translate("RemindersStore", "This reminders list is read-only."); }

// The reminders' own folder wins, then the calendar's; an empty result means that no folder has
// been chosen.
QString LocalRemindersStore::rootPath() const
{
    const QString own = m_parts.defaults.stringOr(QString::fromLatin1(kRemindersFolderKey), QString());
    return own.isEmpty() ? m_parts.defaults.stringOr(QString::fromLatin1(kCalendarFolderKey), QString()) : own;
}

// Emits even when the value is the same, as do the setters below, so listeners must accept
// repeated signals.
void LocalRemindersStore::setState(RemindersConnectionState state)
{
    m_state = state;
    emit connectionStateChanged();
}

void LocalRemindersStore::setLoading(bool loading)
{
    m_isLoading = loading;
    emit isLoadingChanged();
}

void LocalRemindersStore::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    emit errorChanged();
}

// An empty identifier selects no single list, and visibleReminders() then returns the reminders of
// all lists.
void LocalRemindersStore::setSelectedListID(const QString& identifier)
{
    m_selectedListID = identifier;
    emit selectedListIDChanged();
}

void LocalRemindersStore::setSelectedReminderID(std::optional<QString> identifier)
{
    m_selectedReminderID = std::move(identifier);
    emit selectedReminderIDChanged();
}

void LocalRemindersStore::refreshAuthorizationAndReminders()
{
    const QString root = rootPath();
    // Refreshes come often, so the watch is set up again only when the root has changed.
    if (root != m_watchedRoot) {
        m_watchedRoot = root;
        // The fetch on the worker reads the folders once they are watched.
        m_parts.watch->watch(root, &m_worker);
    }
    // Undecided needs no look at the disk; the worker finds out the rest.
    if (root.isEmpty())
        applyNoAccess(CalendarAccess::notDetermined);
    else
        reload();
}

void LocalRemindersStore::applyNoAccess(CalendarAccess access)
{
    if (access == CalendarAccess::notDetermined) {
        // While the folder chooser is open the state stays connecting. A refresh that arrives
        // meanwhile would otherwise reset it, and requestAccess() could open a second chooser.
        if (m_state != RemindersConnectionState::connecting)
            setState(RemindersConnectionState::disconnected);
    } else {
        setState(RemindersConnectionState::denied);
    }
    // Without this, a fetch under way could fill the lists again after they are cleared.
    supersedeFetches();
    m_index.clear();
    m_todoCounts.clear();
    m_lists.clear();
    emit listsChanged();
    m_reminders.clear();
    emit remindersChanged();
    setLoading(false);
    // Follows the state change, since any state but connected turns the followed links
    // unavailable.
    refreshLinkedReminders();
}

void LocalRemindersStore::requestAccess()
{
    if (m_state == RemindersConnectionState::connecting)
        return;
    // With a folder already set there is nothing to ask the user; access to it is just checked
    // again.
    if (!rootPath().isEmpty()) {
        refreshAuthorizationAndReminders();
        return;
    }
    setState(RemindersConnectionState::connecting);
    chooseFolder([this](bool) {
        // Chosen or not, the state follows the folder now in the settings.
        m_state = RemindersConnectionState::disconnected;
        // The state has left connecting by now, so if the chooser was dismissed and the root is
        // still empty, applyNoAccess() can announce disconnected.
        refreshAuthorizationAndReminders();
    });
}

void LocalRemindersStore::chooseRemindersFolder()
{
    chooseFolder([this](bool chosen) {
        // Storing the path may already have scheduled a refresh through the settings signal;
        // scheduleRefresh() merges the two.
        if (chosen)
            scheduleRefresh();
    });
}

void LocalRemindersStore::chooseFolder(std::function<void(bool chosen)> then)
{
    const QString current = rootPath();
    QPointer<LocalRemindersStore> self(this);
    m_parts.folderChooser->chooseFolder(
        QCoreApplication::translate("RemindersStore", "Choose the folder of your reminders"),
        current.isEmpty() ? QString() : current,
        [self, then = std::move(then)](std::optional<QString> path) {
            // The chooser's answer is handled on the main thread, and the store is checked there
            // because it may have gone while the chooser was open.
            postToMainThread([self, then, path] {
                if (!self)
                    return;
                // Stored before then() runs, so that the callback's refresh reads the new root.
                // The path goes to the reminders' own key even when the chooser opened at the
                // calendar's folder.
                if (path)
                    self->m_parts.defaults.setString(QString::fromLatin1(kRemindersFolderKey), *path);
                then(path.has_value());
            });
        });
}

// Makes every earlier generation stale. reload() uses the returned number for its own fetch; other
// callers only want running fetches dropped.
std::uint64_t LocalRemindersStore::supersedeFetches()
{
    return m_fetches.advance();
}

void LocalRemindersStore::reload()
{
    const std::uint64_t generation = supersedeFetches();
    setLoading(true);
    QPointer<LocalRemindersStore> self(this);
    // The root is read here, on the calling thread, and not in the job. The job uses this only to
    // check the generation, which the destructor's wait keeps valid.
    m_worker.post([this, self, root = rootPath(), zone = m_parts.zone, todos = m_parts.todos.get(), generation] {
        // A newer fetch reads the folder again.
        if (!m_fetches.isLatest(generation))
            return;
        const CalendarAccess access = todos->access(root);
        std::vector<ReminderList> lists;
        if (access == CalendarAccess::fullAccess)
            lists = readLists(root, *todos);
        // Sent ahead of the scan, so the lists can show while the items are still being read.
        postToMainThread([self, generation, access, lists = std::move(lists)]() mutable {
            if (self)
                self->listsAnswered(generation, access, std::move(lists));
        });
        // Checked again because a change may have superseded this fetch while the lists were read,
        // and the scan would then be wasted.
        if (access != CalendarAccess::fullAccess || !m_fetches.isLatest(generation))
            return;
        // An optional left empty tells fetchAnswered() that the scan failed, as opposed to a
        // folder without reminders.
        auto fetched = std::make_shared<std::optional<Fetched>>();
        try {
            TodoScan read = todos->scan(root, zone);
            Fetched& result = fetched->emplace();
            for (TodoItem& item : read.items) {
                if (!item.isCompleted)
                    result.reminders.push_back(reminderOf(item));
                ++result.todoCounts[item.listIdentifier];
                // Must come last, as it moves the item that the two steps above read. If an
                // identifier occurs twice, the index keeps the first item.
                result.index.emplace(item.itemIdentifier, std::move(item));
            }
            const TitleOrder order;
            std::stable_sort(result.reminders.begin(), result.reminders.end(),
                             [&](const Reminder& a, const Reminder& b) { return remindersInOrder(order, a, b); });
        } catch (const std::exception& error) {
            // The result may be half filled when the exception comes; emptying it keeps a partial
            // list from being shown as complete.
            fetched->reset();
            qCWarning(lcCalendar, "Reminders fetch failed: %s", error.what());
        }
        postToMainThread([self, generation, fetched] {
            if (self)
                self->fetchAnswered(generation, std::move(*fetched));
        });
    });
}

void LocalRemindersStore::listsAnswered(std::uint64_t generation, CalendarAccess access,
                                        std::vector<ReminderList> lists)
{
    if (!m_fetches.isLatest(generation))
        return;
    if (access != CalendarAccess::fullAccess) {
        applyNoAccess(access);
        return;
    }
    // Set before the items arrive, because fetchAnswered() accepts them only in the connected
    // state.
    setState(RemindersConnectionState::connected);
    m_lists = std::move(lists);
    emit listsChanged();
    refreshLinkedReminders();
    // A selected list that is gone would leave an empty view, so the selection falls back to all
    // lists.
    if (!m_selectedListID.isEmpty()
        && std::none_of(m_lists.begin(), m_lists.end(),
                        [&](const ReminderList& list) { return list.calendarIdentifier == m_selectedListID; }))
        setSelectedListID(QString());
}

void LocalRemindersStore::fetchAnswered(std::uint64_t generation, std::optional<Fetched> fetched)
{
    if (!m_fetches.isLatest(generation) || m_state != RemindersConnectionState::connected)
        return;
    // Only the visible rows are cleared after a failed scan; m_index and m_todoCounts keep the
    // values of the last fetch that succeeded.
    if (!fetched) {
        m_reminders.clear();
        emit remindersChanged();
        setError(notLoadedMessage());
        setLoading(false);
        return;
    }
    // The error is left alone here, so the message of a failed write outlasts the read that
    // follows it.
    m_index = std::move(fetched->index);
    m_todoCounts = std::move(fetched->todoCounts);
    m_reminders = std::move(fetched->reminders);
    emit remindersChanged();
    setLoading(false);
    refreshLinkedReminders();
}

// Relies on m_reminders being sorted by the same comparison. A reminder equal to others in due
// date and title goes after them.
void LocalRemindersStore::insertSorted(const Reminder& reminder)
{
    const TitleOrder order;
    const auto at = std::upper_bound(m_reminders.begin(), m_reminders.end(), reminder,
                                     [&](const Reminder& a, const Reminder& b) { return remindersInOrder(order, a, b); });
    m_reminders.insert(at, reminder);
}

std::vector<Reminder> LocalRemindersStore::visibleReminders() const
{
    if (m_selectedListID.isEmpty())
        return m_reminders;
    std::vector<Reminder> visible;
    std::copy_if(m_reminders.begin(), m_reminders.end(), std::back_inserter(visible),
                 [&](const Reminder& reminder) { return reminder.calendarIdentifier == m_selectedListID; });
    return visible;
}

std::vector<ReminderList> LocalRemindersStore::writableLists() const
{
    std::vector<ReminderList> writable;
    std::copy_if(m_lists.begin(), m_lists.end(), std::back_inserter(writable),
                 [](const ReminderList& list) { return list.allowsContentModifications; });
    return writable;
}

QString LocalRemindersStore::defaultListID() const
{
    // The default list is a setting that may name a read-only folder: only a writable one counts.
    return defaultReminderListID(
        m_lists, m_selectedListID, m_parts.defaults.stringOr(QString::fromLatin1(kRemindersDefaultListKey), QString()),
        m_todoCounts);
}

// Returns the new identifier before anything is written; createAnswered() later confirms the
// reminder or removes it. A blank title gives no identifier and no message, while an unsuitable
// list also sets the error.
std::optional<QString> LocalRemindersStore::createReminder(const QString& title, const QString& listID,
                                                           const std::optional<ReferenceDate>& dueDate,
                                                           const std::optional<ReferenceDate>& alarmDate)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const std::vector<ReminderList> writable = writableLists();
    const bool listIsWritable = std::any_of(writable.begin(), writable.end(), [&](const ReminderList& list) {
        return list.calendarIdentifier == listID;
    });
    if (m_state != RemindersConnectionState::connected || listID.isEmpty() || !listIsWritable) {
        setError(chooseWritableListMessage());
        return std::nullopt;
    }
    std::optional<QDateTime> due;
    if (dueDate) {
        QDateTime local = dueDate->toDateTime().toTimeZone(m_parts.zone);
        // Drops seconds and milliseconds in the store's time zone: 09:30:45 becomes 09:30:00.
        local.setTime(QTime(local.time().hour(), local.time().minute()));
        due = local;
    }
    const QString uid = newUuidString();
    // The item as the folder will hold it, listed before its file is written.
    TodoItem item;
    // List identifier, slash, uid and ".ics": the list "Home" with the uid U gives "Home/U.ics".
    // The same uid goes to the write below, so that row and file belong together.
    item.itemIdentifier = listID + QLatin1Char('/') + uid + QStringLiteral(".ics");
    item.listIdentifier = listID;
    item.title = trimmed;
    if (due) {
        item.dueDate = ReferenceDate::fromDateTime(*due);
        item.dueHasTime = true;
    }
    if (alarmDate)
        item.alarms.push_back(TodoAlarm{alarmDate, 0});
    const QString identifier = item.itemIdentifier;
    // The row is made from the item before the next line moves it into the index.
    insertSorted(reminderOf(item));
    m_index[identifier] = std::move(item);
    // A fetch already under way would not list it.
    supersedeFetches();
    setError(std::nullopt);
    emit remindersChanged();
    refreshLinkedReminders();

    // Raised once for each write and lowered once in its answer, whether or not the write
    // succeeded.
    ++m_writesInFlight;
    m_worker.run(
        [todos = m_parts.todos.get(), root = rootPath(), listID, uid, trimmed, due, alarmDate] {
            return todos->create(root, listID, uid, trimmed, due, alarmDate,
                                 ReferenceDate::fromDateTime(QDateTime::currentDateTimeUtc()));
        },
        this, [this, identifier](Outcome<TodoWriteResult> outcome) { createAnswered(identifier, answerOf(outcome)); });
    return identifier;
}

void LocalRemindersStore::createAnswered(const QString& identifier, const TodoWriteResult& result)
{
    --m_writesInFlight;
    const bool saved = result.status == TodoWriteResult::Status::saved;
    if (!saved) {
        // Both places filled by createReminder() are emptied again, so no row remains without a
        // file.
        m_index.erase(identifier);
        std::erase_if(m_reminders, [&](const Reminder& reminder) { return reminder.calendarItemIdentifier == identifier; });
        emit remindersChanged();
        refreshLinkedReminders();
        setError(result.error.isEmpty() ? chooseWritableListMessage() : result.error);
    }
    // Runs after a failure too. The change dropped any fetch under way, whose answer would have
    // ended the loading state, so a new fetch has to take its place.
    refreshAuthorizationAndReminders();
    emit reminderWriteFinished(identifier, !saved);
}

// The pointer leads into m_index and holds until that item is erased or a fetch replaces the
// index.
const TodoItem* LocalRemindersStore::indexed(const QString& identifier) const
{
    const auto found = m_index.find(identifier);
    return found == m_index.end() ? nullptr : &found->second;
}

// A result of saved means that the change is shown and its write queued; the outcome on disk comes
// later through reminderWriteFinished().
LocalRemindersStore::CompletionResult LocalRemindersStore::setCompleted(const QString& identifier, bool isCompleted)
{
    if (m_state != RemindersConnectionState::connected)
        return CompletionResult::unavailable;
    const TodoItem* item = indexed(identifier);
    if (!item) {
        refreshLinkedReminders();
        return CompletionResult::notFound;
    }
    const auto list = std::find_if(m_lists.begin(), m_lists.end(), [&](const ReminderList& entry) {
        return entry.calendarIdentifier == item->listIdentifier;
    });
    // An item whose list is not in m_lists passes this check, and the answer of the write decides.
    if (list != m_lists.end() && !list->allowsContentModifications) {
        setError(readOnlyListMessage());
        return CompletionResult::failed;
    }
    // Shown at once; the write's failure takes it back.
    m_index[identifier].isCompleted = isCompleted;
    // Keeps the row for completionAnswered(), since m_reminders holds open reminders only.
    // Reopening a reminder adds no row here; it comes back with the read after the write.
    std::optional<Reminder> removed;
    if (isCompleted) {
        const auto row = std::find_if(m_reminders.begin(), m_reminders.end(), [&](const Reminder& reminder) {
            return reminder.calendarItemIdentifier == identifier;
        });
        if (row != m_reminders.end()) {
            removed = *row;
            m_reminders.erase(row);
            emit remindersChanged();
        }
    }
    // A fetch already under way would show the old state.
    supersedeFetches();
    setError(std::nullopt);
    refreshLinkedReminders();

    ++m_writesInFlight;
    m_worker.run(
        [todos = m_parts.todos.get(), root = rootPath(), identifier, isCompleted] {
            return todos->setCompleted(root, identifier, isCompleted,
                                       ReferenceDate::fromDateTime(QDateTime::currentDateTimeUtc()));
        },
        this, [this, identifier, isCompleted, removed](Outcome<TodoWriteResult> outcome) {
            completionAnswered(identifier, isCompleted, removed, answerOf(outcome));
        });
    return CompletionResult::saved;
}

void LocalRemindersStore::completionAnswered(const QString& identifier, bool isCompleted,
                                             const std::optional<Reminder>& removed, const TodoWriteResult& result)
{
    --m_writesInFlight;
    bool takenBack = false;
    switch (result.status) {
    case TodoWriteResult::Status::saved:
        break;
    case TodoWriteResult::Status::notFound:
        // Deleted elsewhere: nothing to take back.
        m_index.erase(identifier);
        refreshLinkedReminders();
        break;
    case TodoWriteResult::Status::readOnly:
    case TodoWriteResult::Status::failed: {
        // Reported through reminderWriteFinished(), so listeners can tell a reverted change from
        // one that stood.
        takenBack = true;
        setError(result.status == TodoWriteResult::Status::readOnly ? readOnlyListMessage() : result.error);
        const auto item = m_index.find(identifier);
        // Unless a later change of the same reminder holds it now.
        if (item != m_index.end() && item->second.isCompleted == isCompleted) {
            item->second.isCompleted = !isCompleted;
            // The row returns only if completing had removed it and no fetch or later change has
            // put it back, which avoids a duplicate.
            if (removed && std::none_of(m_reminders.begin(), m_reminders.end(), [&](const Reminder& reminder) {
                    return reminder.calendarItemIdentifier == identifier;
                }))
                insertSorted(*removed);
            emit remindersChanged();
        }
        refreshLinkedReminders();
        break;
    }
    }
    refreshAuthorizationAndReminders();
    emit reminderWriteFinished(identifier, takenBack);
}

void LocalRemindersStore::observeLinkedReminderIDs(const std::set<QString>& identifiers)
{
    std::set<QString> kept = identifiers;
    // An empty identifier names no reminder and would otherwise be reported as missing.
    kept.erase(QString());
    if (kept == m_linkedIDs)
        return;
    m_linkedIDs = std::move(kept);
    refreshLinkedReminders();
}

// Rebuilds the state of every followed link from the connection state and m_index, and emits only
// if something differs, so callers can run it after any change.
void LocalRemindersStore::refreshLinkedReminders()
{
    std::map<QString, LinkedReminderState> states;
    for (const QString& identifier : m_linkedIDs) {
        if (m_state != RemindersConnectionState::connected) {
            // The default state is unavailable: without a connection nobody can tell whether the
            // reminder still exists, so it is not called missing.
            states[identifier] = LinkedReminderState{};
            continue;
        }
        const TodoItem* item = indexed(identifier);
        // Completed reminders are still in the index, so they count as present with their
        // completed flag.
        states[identifier] = item ? LinkedReminderState::present(item->isCompleted)
                                  : LinkedReminderState{LinkedReminderState::Case::missing};
    }
    if (states == m_linkedStates)
        return;
    m_linkedStates = std::move(states);
    emit linkedReminderStatesChanged();
}

void LocalRemindersStore::applicationStateChanged(Qt::ApplicationState state)
{
    // Becoming active triggers a new read, which picks up changes made to the folder or its access
    // while the user was elsewhere.
    if (state == Qt::ApplicationActive)
        scheduleRefresh();
}

void LocalRemindersStore::scheduleRefresh()
{
    // A burst of folder and settings changes leads to one refresh, as further calls return while
    // one is posted.
    if (m_refreshPosted)
        return;
    m_refreshPosted = true;
    postTo(this, [this] {
        // Lowered before the refresh runs, so a change reported during it can post another.
        m_refreshPosted = false;
        refreshAuthorizationAndReminders();
    });
}

} // namespace korvel

#include "moc_LocalRemindersStore.cpp"
