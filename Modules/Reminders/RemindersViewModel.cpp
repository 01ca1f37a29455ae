/*
 * Keeps the reminders view in step with the store. Store signals are relayed as `changed`, whose
 * first listener is publishRows, so the row models are current before bindings read them again.
 * The new-reminder fields live in m_composer and signal separately through `composerChanged`. User
 * actions are passed to the store, whose signals then bring the result back to the rows. A copy of
 * the composer is held from a successful add until its write finishes, so that a failed write can
 * restore what was typed.
 */
#include "Modules/Reminders/RemindersViewModel.h"

#include <QCoreApplication>
#include <QHash>

namespace korvel {

using namespace reminders_view;

namespace {
// Keeps the store's order, so comparing two results notices a reorder as well as an added or
// removed reminder.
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
    // Only a starting value for the date field: chosenDate ignores it until hasDueDate is set.
    m_composer.dueDate = now();
    // First, so the rows are current for everything that follows the change.
    QObject::connect(this, &RemindersViewModel::changed, this, &RemindersViewModel::publishRows);
    // No signal has fired yet, so the first rows are published by hand.
    publishRows();
    for (auto signal : {&RemindersStore::connectionStateChanged, &RemindersStore::isLoadingChanged,
                        &RemindersStore::listsChanged, &RemindersStore::errorChanged})
        QObject::connect(&store, signal, this, &RemindersViewModel::changed);
    for (auto signal : {&RemindersStore::selectedListIDChanged, &RemindersStore::selectedReminderIDChanged})
        QObject::connect(&store, signal, this, &RemindersViewModel::changed);
    // Not relayed directly like the signals above: the slot first drops a selection whose reminder
    // is gone, then emits `changed`.
    QObject::connect(&store, &RemindersStore::remindersChanged, this, &RemindersViewModel::remindersChanged);
    // Connected after the relay of the same signal to `changed`. Slots run in connection order, so
    // the writable list options are already republished when composerListTitle is read again.
    QObject::connect(&store, &RemindersStore::listsChanged, this, &RemindersViewModel::composerChanged);
    QObject::connect(&store, &RemindersStore::reminderWriteFinished, this, &RemindersViewModel::reminderWriteFinished);
}

void RemindersViewModel::reminderWriteFinished(const QString& identifier, bool takenBack)
{
    const auto writing = m_writingAdds.find(identifier);
    // Finished completions arrive here too, as do reminders that were not added through this
    // composer; neither has an entry.
    if (writing == m_writingAdds.end())
        return;
    // Copied, because erasing the entry destroys the composer it holds.
    const reminders_view::Composer composer = writing->second;
    m_writingAdds.erase(writing);
    // A successful write only drops the copy. After a failed one, a composer that is open now
    // wins, so text being typed is not overwritten.
    if (!takenBack || m_composer.isComposing)
        return;
    // The copy dates from before Composer::added cleared the fields, so the title and due date
    // come back with it.
    m_composer = composer;
    emit composerChanged();
}

void RemindersViewModel::remindersChanged()
{
    QStringList identifiers = identifiersOf(m_store.reminders());
    // A change that leaves the identifiers as they were, such as an edited title, skips the
    // selection check but still emits `changed` below.
    if (identifiers != m_identifiers) {
        m_identifiers = std::move(identifiers);
        // Cleared before `changed` goes out, so the screen and detail are read with the selection
        // already gone.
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
    // An unknown list counts as read-only, so its reminders cannot be completed from the detail
    // pane.
    return false;
}

void RemindersViewModel::publishRows()
{
    // Holds what the row texts depend on, including locale and time zone, so a change to either of
    // those also rebuilds the rows at the next publish.
    RowSources sources{m_store.visibleReminders(), m_store.lists(), m_store.selectedListID().isEmpty(), QLocale(),
                       QTimeZone::systemTimeZone()};
    // One check serves the whole pass, so all rows are measured against the same moment.
    const OverdueCheck overdue(now(), sources.zone);
    // m_rowSources is empty before the first publish and then compares unequal, so the first call
    // builds the rows. Later calls with equal sources only need the overdue marks, which change
    // with time alone.
    if (sources == m_rowSources) {
        markOverdue(overdue);
        return;
    }
    QHash<QString, const ReminderList*> lists;
    // On a duplicate identifier the first list is kept, matching the loops in listTitle and
    // listAllowsChanges. The pointers refer into `sources.lists`, which must stay unchanged until
    // the rows are built.
    for (const ReminderList& list : sources.lists)
        if (!lists.contains(list.calendarIdentifier))
            lists.insert(list.calendarIdentifier, &list);
    std::vector<ReminderRow> rows;
    rows.reserve(sources.reminders.size());
    for (const Reminder& reminder : sources.reminders) {
        // Null for a reminder whose list is unknown; its row then has no list title and cannot be
        // completed.
        const ReminderList* list = lists.value(reminder.calendarIdentifier);
        ReminderRow row{reminder.calendarItemIdentifier,
                        displayTitle(reminder),
                        sources.allLists && list ? list->title : QString(),
                        list && list->allowsContentModifications,
                        completeLabel(reminder),
                        openLabel(reminder),
                        QString(),
                        false};
        if (const auto due = RemindersStore::dueDate(reminder)) {
            row.dueText = dueLabel(reminder, *due, sources.locale, sources.zone);
            row.overdue = overdue(reminder, *due);
        }
        rows.push_back(std::move(row));
    }
    m_rows.setRows(std::move(rows));
    m_listOptions.setLists(m_store.lists(), QCoreApplication::translate("RemindersModuleView", "All lists"));
    m_writableListOptions.setLists(m_store.writableLists());
    // Stored along with the rows it produced, since markOverdue pairs reminders and rows by index.
    m_rowSources = std::move(sources);
}

// Needs m_rowSources to be set and to match the published rows, which publishRows ensures by
// calling this only when the sources are equal.
void RemindersViewModel::markOverdue(const OverdueCheck& overdue)
{
    const std::vector<Reminder>& reminders = m_rowSources->reminders;
    std::vector<ReminderRow> rows;
    for (std::size_t index = 0; index < reminders.size(); ++index) {
        const auto due = RemindersStore::dueDate(reminders[index]);
        const bool passed = due && overdue(reminders[index], *due);
        if (passed == m_rows.rows()[index].overdue)
            continue;
        // The rows are copied at the first difference only; when no mark has changed, nothing is
        // copied and the model is left alone.
        if (rows.empty())
            rows = m_rows.rows();
        rows[index].overdue = passed;
    }
    if (!rows.empty())
        m_rows.setRows(std::move(rows));
}

QVariantMap RemindersViewModel::detail() const
{
    // Uses the same choice as screen(), so the map is filled exactly when the screen is "detail".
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
    // Calling an empty std::function throws, so the hook is tested first. Without a linked meeting
    // the key stays absent.
    if (m_hooks.meetingTitleForReminder) {
        if (const auto title = m_hooks.meetingTitleForReminder(reminder.calendarItemIdentifier))
            detail[QStringLiteral("meetingTitle")] = *title;
    }
    return detail;
}

QString RemindersViewModel::countText() const
{
    return reminders_view::countText(m_rows.rowCount());
}

QString RemindersViewModel::emptyText() const
{
    return emptyStateText(!m_store.lists().empty());
}

bool RemindersViewModel::showsProgress() const
{
    // A reload with reminders already at hand shows no progress, so the list stays in view.
    return m_store.isLoading() && m_store.reminders().empty();
}

void RemindersViewModel::setComposerTitle(const QString& title)
{
    // Setting an equal value emits nothing, which keeps a field bound in both directions from
    // signalling itself again.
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
    // An invalid date is ignored and the previous one stays.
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
    // Worked out afresh from the connection state; while connecting it is disabled, so a press
    // does nothing.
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
    // Only opening needs a writable list; an open composer can still be closed after the last one
    // has gone.
    if (!m_composer.isComposing && !canCompose())
        return;
    m_composer.toggle(m_store.defaultListID());
    emit composerChanged();
}

void RemindersViewModel::addReminder()
{
    // The chosen date serves as both due date and alarm; with the due date switched off, both are
    // nullopt.
    const auto date = m_composer.chosenDate();
    const auto made = m_store.createReminder(m_composer.title, m_composer.listID, date, date);
    // Must come before added(), which clears the title and due date that a failed write has to
    // bring back.
    if (made)
        m_writingAdds[*made] = m_composer;
    // On failure this leaves the composer open with its fields as typed, so the user can try
    // again.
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
