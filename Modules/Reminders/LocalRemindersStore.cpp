#include "Modules/Reminders/LocalRemindersStore.h"

#include "Core/MainThread.h"
#include "Platform/Calendar/CalendarLog.h"
#include "Platform/Calendar/VdirFolders.h"

#include <QCollator>
#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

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

    int compare(const QString& a, const QString& b) const
    {
        qsizetype i = 0;
        qsizetype j = 0;
        while (i < a.size() && j < b.size()) {
            const bool digitA = a[i].isDigit();
            const bool digitB = b[j].isDigit();
            const qsizetype startA = i;
            const qsizetype startB = j;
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
                while (valueA.size() > 1 && valueA.front() == u'0')
                    valueA = valueA.mid(1);
                while (valueB.size() > 1 && valueB.front() == u'0')
                    valueB = valueB.mid(1);
                order = valueA.size() != valueB.size() ? (valueA.size() < valueB.size() ? -1 : 1)
                                                       : valueA.compare(valueB);
            } else {
                order = m_collator.compare(runA, runB);
            }
            if (order != 0)
                return order;
        }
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
    reminder.hasTitle = item.title.has_value();
    reminder.isCompleted = item.isCompleted;
    reminder.dueDate = item.dueDate;
    reminder.dueHasTime = item.dueHasTime;
    for (const TodoAlarm& alarm : item.alarms)
        reminder.alarms.push_back(ReminderAlarm{alarm.absoluteDate, alarm.relativeOffset});
    reminder.calendarIdentifier = item.listIdentifier;
    return reminder;
}

} // namespace

LocalRemindersStore::LocalRemindersStore(RemindersStoreParts parts, QObject* parent)
    : RemindersStore(parent), m_parts(std::move(parts))
{
    refreshAuthorizationAndReminders();
    QObject::connect(&m_watcher, &VdirWatcher::changed, this, &LocalRemindersStore::scheduleRefresh);
    QObject::connect(&m_parts.defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(kRemindersFolderKey) || key == QLatin1String(kCalendarFolderKey))
            scheduleRefresh();
    });
}

LocalRemindersStore::~LocalRemindersStore() = default;

QString LocalRemindersStore::notLoadedMessage() { return QCoreApplication::translate("RemindersStore", "Could not load reminders. Try refreshing."); }
QString LocalRemindersStore::chooseWritableListMessage() { return QCoreApplication::translate("RemindersStore", "Choose a writable reminders list."); }
QString LocalRemindersStore::readOnlyListMessage() { return QCoreApplication::translate("RemindersStore", "This reminders list is read-only."); }

QString LocalRemindersStore::rootPath() const
{
    const QString own = m_parts.defaults.stringOr(QString::fromLatin1(kRemindersFolderKey), QString());
    return own.isEmpty() ? m_parts.defaults.stringOr(QString::fromLatin1(kCalendarFolderKey), QString()) : own;
}

CalendarAccess LocalRemindersStore::access() const
{
    return vdirAccess(rootPath());
}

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
    if (root != m_watchedRoot) {
        m_watchedRoot = root;
        m_watcher.watch(root);
    }
    const CalendarAccess status = access();
    if (status == CalendarAccess::fullAccess) {
        setState(RemindersConnectionState::connected);
        reload();
        return;
    }
    if (status == CalendarAccess::notDetermined) {
        if (m_state != RemindersConnectionState::connecting)
            setState(RemindersConnectionState::disconnected);
    } else {
        setState(RemindersConnectionState::denied);
    }
    ++m_fetchGeneration;
    m_index.clear();
    m_lists.clear();
    emit listsChanged();
    m_reminders.clear();
    emit remindersChanged();
    setLoading(false);
    refreshLinkedReminders();
}

void LocalRemindersStore::requestAccess()
{
    if (m_state == RemindersConnectionState::connecting)
        return;
    if (access() != CalendarAccess::notDetermined) {
        refreshAuthorizationAndReminders();
        return;
    }
    setState(RemindersConnectionState::connecting);
    chooseFolder([this](bool) {
        // Chosen or not, the state follows the folder now in the settings.
        m_state = RemindersConnectionState::disconnected;
        refreshAuthorizationAndReminders();
    });
}

void LocalRemindersStore::chooseRemindersFolder()
{
    chooseFolder([this](bool chosen) {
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
            postToMainThread([self, then, path] {
                if (!self)
                    return;
                if (path)
                    self->m_parts.defaults.setString(QString::fromLatin1(kRemindersFolderKey), *path);
                then(path.has_value());
            });
        });
}

void LocalRemindersStore::reload()
{
    const std::uint64_t generation = ++m_fetchGeneration;
    const QString root = rootPath();
    std::vector<ReminderList> lists;
    for (const VdirCollection& collection : vdirCollections(root))
        lists.push_back(ReminderList{collection.name, collection.title,
                                     m_parts.isWritable(collection.path)});
    const TitleOrder order;
    std::stable_sort(lists.begin(), lists.end(), [&](const ReminderList& a, const ReminderList& b) {
        return order.compare(a.title, b.title) < 0;
    });
    m_lists = std::move(lists);
    emit listsChanged();
    refreshLinkedReminders();
    if (!m_selectedListID.isEmpty()
        && std::none_of(m_lists.begin(), m_lists.end(),
                        [&](const ReminderList& list) { return list.calendarIdentifier == m_selectedListID; }))
        setSelectedListID(QString());
    setLoading(true);

    QPointer<LocalRemindersStore> self(this);
    auto scan = m_parts.scan;
    const QTimeZone zone = m_parts.zone;
    QThreadPool::globalInstance()->start([self, scan = std::move(scan), root, zone, generation] {
        auto result = std::make_shared<std::optional<TodoScan>>();
        try {
            *result = scan(root, zone);
        } catch (const std::exception& error) {
            qCWarning(lcCalendar, "Reminders fetch failed: %s", error.what());
        }
        postToMainThread([self, result, generation] {
            if (!self)
                return;
            if (*result)
                self->fetchAnswered(generation, std::move(**result));
            else if (generation == self->m_fetchGeneration
                     && self->m_state == RemindersConnectionState::connected) {
                self->m_reminders.clear();
                emit self->remindersChanged();
                self->setError(notLoadedMessage());
                self->setLoading(false);
            }
        });
    });
}

void LocalRemindersStore::fetchAnswered(std::uint64_t generation, TodoScan scan)
{
    if (generation != m_fetchGeneration || m_state != RemindersConnectionState::connected)
        return;
    m_index.clear();
    std::vector<Reminder> reminders;
    for (TodoItem& item : scan.items) {
        if (!item.isCompleted)
            reminders.push_back(reminderOf(item));
        m_index.emplace(item.itemIdentifier, std::move(item));
    }
    const TitleOrder order;
    constexpr double kUndated = std::numeric_limits<double>::infinity();
    std::stable_sort(reminders.begin(), reminders.end(), [&](const Reminder& a, const Reminder& b) {
        const double dueA = a.dueDate ? a.dueDate->seconds : kUndated;
        const double dueB = b.dueDate ? b.dueDate->seconds : kUndated;
        if (dueA != dueB)
            return dueA < dueB;
        return order.compare(a.title, b.title) < 0;
    });
    m_reminders = std::move(reminders);
    emit remindersChanged();
    setLoading(false);
    refreshLinkedReminders();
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
    const std::vector<ReminderList> writable = writableLists();
    const auto isWritable = [&](const QString& identifier) {
        return std::any_of(writable.begin(), writable.end(),
                           [&](const ReminderList& list) { return list.calendarIdentifier == identifier; });
    };
    if (!m_selectedListID.isEmpty() && isWritable(m_selectedListID))
        return m_selectedListID;
    // The default list is a setting that may name a read-only folder: only a writable one counts.
    const QString preferred = m_parts.defaults.stringOr(QString::fromLatin1(kRemindersDefaultListKey), QString());
    if (!preferred.isEmpty() && isWritable(preferred))
        return preferred;
    return writable.empty() ? QString() : writable.front().calendarIdentifier;
}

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
        local.setTime(QTime(local.time().hour(), local.time().minute()));
        due = local;
    }
    const TodoWriteResult result = createTodo(rootPath(), listID, trimmed, due, alarmDate,
                                              ReferenceDate::fromDateTime(QDateTime::currentDateTimeUtc()));
    if (result.status != TodoWriteResult::Status::saved) {
        setError(result.error.isEmpty() ? chooseWritableListMessage() : result.error);
        return std::nullopt;
    }
    setError(std::nullopt);
    reload();
    return result.itemIdentifier;
}

const TodoItem* LocalRemindersStore::indexed(const QString& identifier) const
{
    const auto found = m_index.find(identifier);
    return found == m_index.end() ? nullptr : &found->second;
}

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
    if (list != m_lists.end() && !list->allowsContentModifications) {
        setError(readOnlyListMessage());
        return CompletionResult::failed;
    }
    const TodoWriteResult result = setTodoCompleted(rootPath(), identifier, isCompleted,
                                                    ReferenceDate::fromDateTime(QDateTime::currentDateTimeUtc()));
    switch (result.status) {
    case TodoWriteResult::Status::notFound:
        m_index.erase(identifier);
        refreshLinkedReminders();
        return CompletionResult::notFound;
    case TodoWriteResult::Status::readOnly:
        setError(readOnlyListMessage());
        return CompletionResult::failed;
    case TodoWriteResult::Status::failed:
        setError(result.error);
        return CompletionResult::failed;
    case TodoWriteResult::Status::saved:
        break;
    }
    setError(std::nullopt);
    m_index[identifier].isCompleted = isCompleted;
    if (isCompleted) {
        std::erase_if(m_reminders, [&](const Reminder& reminder) { return reminder.calendarItemIdentifier == identifier; });
        emit remindersChanged();
    }
    refreshLinkedReminders();
    reload();
    return CompletionResult::saved;
}

void LocalRemindersStore::observeLinkedReminderIDs(const std::set<QString>& identifiers)
{
    std::set<QString> kept = identifiers;
    kept.erase(QString());
    if (kept == m_linkedIDs)
        return;
    m_linkedIDs = std::move(kept);
    refreshLinkedReminders();
}

void LocalRemindersStore::refreshLinkedReminders()
{
    std::map<QString, LinkedReminderState> states;
    for (const QString& identifier : m_linkedIDs) {
        if (m_state != RemindersConnectionState::connected) {
            states[identifier] = LinkedReminderState{};
            continue;
        }
        const TodoItem* item = indexed(identifier);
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
    if (state == Qt::ApplicationActive)
        scheduleRefresh();
}

void LocalRemindersStore::scheduleRefresh()
{
    if (m_refreshPosted)
        return;
    m_refreshPosted = true;
    postTo(this, [this] {
        m_refreshPosted = false;
        refreshAuthorizationAndReminders();
    });
}

} // namespace korvel

#include "moc_LocalRemindersStore.cpp"
