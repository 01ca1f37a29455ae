#include "Modules/Reminders/RemindersViewModel.h"

#include <QCoreApplication>

namespace korvel {

using namespace reminders_view;

namespace {
QStringList identifiersOf(const std::vector<Reminder>& reminders)
{
    QStringList identifiers;
    for (const Reminder& reminder : reminders)
        identifiers << reminder.calendarItemIdentifier;
    return identifiers;
}

ReferenceDate now()
{
    return ReferenceDate::fromDateTime(QDateTime::currentDateTimeUtc());
}
} // namespace

RemindersViewModel::RemindersViewModel(RemindersStore& store, RemindersMeetingHooks hooks, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_hooks(std::move(hooks))
    , m_identifiers(identifiersOf(store.reminders()))
{
    m_composer.dueDate = now();
    // First, so the rows are current for everything that follows the change.
    QObject::connect(this, &RemindersViewModel::changed, this, &RemindersViewModel::publishRows);
    publishRows();
    for (auto signal : {&RemindersStore::connectionStateChanged, &RemindersStore::isLoadingChanged,
                        &RemindersStore::listsChanged, &RemindersStore::errorChanged})
        QObject::connect(&store, signal, this, &RemindersViewModel::changed);
    for (auto signal : {&RemindersStore::selectedListIDChanged, &RemindersStore::selectedReminderIDChanged})
        QObject::connect(&store, signal, this, &RemindersViewModel::changed);
    QObject::connect(&store, &RemindersStore::remindersChanged, this, &RemindersViewModel::remindersChanged);
    QObject::connect(&store, &RemindersStore::listsChanged, this, &RemindersViewModel::composerChanged);
    QObject::connect(&store, &RemindersStore::reminderWriteFinished, this, &RemindersViewModel::reminderWriteFinished);
}

void RemindersViewModel::reminderWriteFinished(const QString& identifier, bool takenBack)
{
    const auto writing = m_writingAdds.find(identifier);
    if (writing == m_writingAdds.end())
        return;
    const reminders_view::Composer composer = writing->second;
    m_writingAdds.erase(writing);
    if (!takenBack || m_composer.isComposing)
        return;
    m_composer = composer;
    emit composerChanged();
}

void RemindersViewModel::remindersChanged()
{
    QStringList identifiers = identifiersOf(m_store.reminders());
    if (identifiers != m_identifiers) {
        m_identifiers = std::move(identifiers);
        if (selectionIsStale(m_identifiers, m_store.selectedReminderID()))
            m_store.setSelectedReminderID(std::nullopt);
    }
    emit changed();
}

QString RemindersViewModel::screen() const
{
    switch (chooseScreen(m_store.connectionState(), m_store.reminders(), m_store.selectedReminderID()).screen) {
    case Screen::prompt:
        return QStringLiteral("prompt");
    case Screen::detail:
        return QStringLiteral("detail");
    case Screen::list:
        break;
    }
    return QStringLiteral("list");
}

QString RemindersViewModel::listTitle(const QString& calendarIdentifier) const
{
    for (const ReminderList& list : m_store.lists()) {
        if (list.calendarIdentifier == calendarIdentifier)
            return list.title;
    }
    return {};
}

bool RemindersViewModel::listAllowsChanges(const QString& calendarIdentifier) const
{
    for (const ReminderList& list : m_store.lists()) {
        if (list.calendarIdentifier == calendarIdentifier)
            return list.allowsContentModifications;
    }
    return false;
}

void RemindersViewModel::publishRows()
{
    const bool allLists = m_store.selectedListID().isEmpty();
    const ReferenceDate moment = now();
    std::vector<ReminderRow> rows;
    for (const Reminder& reminder : m_store.visibleReminders()) {
        ReminderRow row{reminder.calendarItemIdentifier,
                        displayTitle(reminder),
                        allLists ? listTitle(reminder.calendarIdentifier) : QString(),
                        listAllowsChanges(reminder.calendarIdentifier),
                        completeLabel(reminder),
                        openLabel(reminder),
                        QString(),
                        false};
        if (const auto due = RemindersStore::dueDate(reminder)) {
            row.dueText = dueLabel(reminder, *due);
            row.overdue = isOverdue(reminder, *due, moment);
        }
        rows.push_back(std::move(row));
    }
    m_rows.setRows(std::move(rows));
    m_listOptions.setLists(m_store.lists(), QCoreApplication::translate("RemindersModuleView", "All lists"));
    m_writableListOptions.setLists(m_store.writableLists());
}

QVariantMap RemindersViewModel::detail() const
{
    const ScreenChoice choice = chooseScreen(m_store.connectionState(), m_store.reminders(), m_store.selectedReminderID());
    if (!choice.selected)
        return {};
    const Reminder& reminder = m_store.reminders()[*choice.selected];
    QVariantMap detail{{QStringLiteral("id"), reminder.calendarItemIdentifier},
                       {QStringLiteral("title"), displayTitle(reminder)},
                       {QStringLiteral("listTitle"), listTitle(reminder.calendarIdentifier)},
                       {QStringLiteral("canComplete"), listAllowsChanges(reminder.calendarIdentifier)}};
    if (const auto due = RemindersStore::dueDate(reminder)) {
        detail[QStringLiteral("dueField")] = QCoreApplication::translate("RemindersModuleView", "Due", "Reminder due date field");
        detail[QStringLiteral("dueSymbol")] = QStringLiteral("calendar");
        detail[QStringLiteral("dueText")] = detailDate(reminder, *due);
    } else {
        detail[QStringLiteral("dueField")] = QCoreApplication::translate("RemindersModuleView", "Time", "Reminder time field");
        detail[QStringLiteral("dueSymbol")] = QStringLiteral("clock");
        detail[QStringLiteral("dueText")] = QCoreApplication::translate("RemindersModuleView", "No reminder time");
    }
    if (m_hooks.meetingTitleForReminder) {
        if (const auto title = m_hooks.meetingTitleForReminder(reminder.calendarItemIdentifier))
            detail[QStringLiteral("meetingTitle")] = *title;
    }
    return detail;
}

QString RemindersViewModel::countText() const
{
    return reminders_view::countText(int(m_store.visibleReminders().size()));
}

QString RemindersViewModel::emptyText() const
{
    return emptyStateText(!m_store.lists().empty());
}

bool RemindersViewModel::showsProgress() const
{
    return m_store.isLoading() && m_store.reminders().empty();
}

void RemindersViewModel::setComposerTitle(const QString& title)
{
    if (title == m_composer.title)
        return;
    m_composer.title = title;
    emit composerChanged();
}

void RemindersViewModel::setComposerListID(const QString& identifier)
{
    if (identifier == m_composer.listID)
        return;
    m_composer.listID = identifier;
    emit composerChanged();
}

void RemindersViewModel::setHasDueDate(bool has)
{
    if (has == m_composer.hasDueDate)
        return;
    m_composer.hasDueDate = has;
    emit composerChanged();
}

void RemindersViewModel::setDueDate(const QDateTime& date)
{
    if (!date.isValid())
        return;
    const ReferenceDate value = ReferenceDate::fromDateTime(date);
    if (value == m_composer.dueDate)
        return;
    m_composer.dueDate = value;
    emit composerChanged();
}

void RemindersViewModel::promptAction()
{
    const ConnectionPrompt current = prompt();
    if (!current.enabled)
        return;
    if (current.opensSettings)
        m_store.chooseRemindersFolder();
    else
        m_store.requestAccess();
}

void RemindersViewModel::complete(const QString& reminderID)
{
    m_store.setCompleted(reminderID, true);
}

void RemindersViewModel::toggleComposer()
{
    if (!m_composer.isComposing && !canCompose())
        return;
    m_composer.toggle(m_store.defaultListID());
    emit composerChanged();
}

void RemindersViewModel::addReminder()
{
    const auto date = m_composer.chosenDate();
    const auto made = m_store.createReminder(m_composer.title, m_composer.listID, date, date);
    if (made)
        m_writingAdds[*made] = m_composer;
    m_composer.added(made);
    if (made)
        emit composerChanged();
}

void RemindersViewModel::openMeetingNotes(const QString& reminderID)
{
    if (m_hooks.openMeetingNotes)
        m_hooks.openMeetingNotes(reminderID);
}

} // namespace korvel

#include "moc_RemindersViewModel.cpp"
