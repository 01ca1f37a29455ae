/*
 * Turns the shown meeting's action items into display rows and passes row commands on to the
 * store. The changed signal, which the dismissed switch and the linked reminders also raise, runs
 * refreshRows, and that rebuilds the full row list from the current record and the shared action
 * rules. Commands carry just an action ID, which is looked up again in the current record, so an
 * ID that is no longer there does nothing.
 */
#include "Meetings/Detail/ActionItems/MeetingActionItemsModel.h"

#include "Core/Text/DrawnText.h"
#include "Meetings/Detail/ActionItems/MeetingActionRules.h"
#include "Meetings/Detail/Common/MeetingDetailServices.h"
#include "Meetings/Detail/Common/MeetingSpeakerColors.h"
#include "Modules/Reminders/RemindersStore.h"
#include "Platform/Clipboard/ClipboardWriter.h"

#include <QVariantMap>

namespace korvel {

namespace {
const QList<MeetingActionItem>& actionItems(const MeetingRecord* meeting)
{
    // Static because the function returns a reference: without a meeting or a summary it has to
    // refer to a list that outlives the call.
    static const QList<MeetingActionItem> none;
    return meeting && meeting->summary ? meeting->summary->actionItems : none;
}
} // namespace

MeetingActionItemsModel::MeetingActionItemsModel(QObject* parent) : MeetingRecordView(parent)
{
    connect(this, &MeetingActionItemsModel::changed, this, &MeetingActionItemsModel::refreshRows);
}

void MeetingActionItemsModel::setShowsDismissed(bool shows)
{
    if (m_showsDismissed == shows)
        return;
    // Set before the signal, because refreshRows reads the flag when changed is delivered.
    m_showsDismissed = shows;
    emit changed();
}

QString MeetingActionItemsModel::progressText() const
{
    return meetingActionProgressText(actionItems(meeting())).value_or(QString());
}

QString MeetingActionItemsModel::dismissedToggleText() const
{
    return meetingDismissedToggleText(actionItems(meeting()), m_showsDismissed);
}

void MeetingActionItemsModel::refreshRows()
{
    const MeetingRecord* shown = meeting();
    if (!shown) {
        m_rows.setRows({});
        return;
    }
    static const LinkedReminders::LinkedReminderStates noStates;
    // With no reminders store the states are empty, so an item that has a reminder identifier
    // shows as linked and one without still offers to add a reminder.
    const auto& states = m_reminders ? m_reminders->linkedReminderStates() : noStates;
    std::vector<QVariantMap> rows;
    for (const MeetingActionItem& item : meetingListedActions(actionItems(shown), m_showsDismissed)) {
        const std::optional<QString> owner = shown->actionOwnerName(item);
        // This depends on item.owner alone, while the name comes from the record, so ownerDot is
        // left empty below when there is no name. A secondary dot carries an invalid QColor;
        // otherwise the color is found by speaker ID among the meeting's speakers.
        const bool secondaryDot = meetingOwnerDot(item) == MeetingOwnerDot::secondary;
        const MeetingReminderStatus status = meetingReminderStatus(item, states);
        rows.push_back(QVariantMap{
            {QStringLiteral("actionId"), item.id},
            {QStringLiteral("text"), drawnText(item.text)},
            {QStringLiteral("isCompleted"), item.isCompleted},
            {QStringLiteral("isDismissed"), item.isDismissed},
            {QStringLiteral("checkboxLabel"), meetingActionCheckboxLabel(item)},
            {QStringLiteral("owner"), drawnText(owner.value_or(QString()))},
            {QStringLiteral("ownerDot"),
             owner ? (secondaryDot ? QStringLiteral("secondary") : QStringLiteral("speaker")) : QString()},
            {QStringLiteral("ownerColor"),
             secondaryDot ? QColor() : meetingSpeakerColor(item.ownerSpeakerID, shown->speakers)},
            {QStringLiteral("dueText"), meetingActionHasDue(item) ? drawnText(*item.dueText) : QString()},
            {QStringLiteral("segmentIDs"), item.segmentIDs},
            {QStringLiteral("reminderText"), item.isDismissed ? QString() : meetingReminderStatusText(status)},
            {QStringLiteral("reminderOffersAdd"), meetingReminderStatusOffersAdd(status)},
            {QStringLiteral("reminderSymbol"), meetingReminderStatusSymbol(status)},
            {QStringLiteral("reminderHelp"), meetingReminderStatusHelp(status)},
            {QStringLiteral("dismissHelp"), meetingActionDismissHelp(item)},
            {QStringLiteral("dismissLabel"), meetingActionDismissLabel(item)},
            {QStringLiteral("dismissMenuText"), meetingActionDismissMenuText(item)},
        });
    }
    m_rows.setRows(std::move(rows));
}

bool MeetingActionItemsModel::isDeleting() const { return store() && store()->list().deletingIDs().contains(id()); }

void MeetingActionItemsModel::toggle(const QString& actionID)
{
    if (store() && item(actionID))
        store()->actions().toggleActionItem(id(), actionID);
}

void MeetingActionItemsModel::toggleDismissed(const QString& actionID)
{
    // The new value comes from the record at the time of the call, not from the row: an item
    // stored as not dismissed is sent true, a dismissed one false.
    if (const MeetingActionItem* found = item(actionID))
        store()->actions().setActionDismissed(id(), actionID, !found->isDismissed);
}

void MeetingActionItemsModel::addReminder(const QString& actionID)
{
    if (store() && item(actionID))
        store()->actions().addReminder(id(), actionID);
}

MeetingDetailServices* MeetingActionItemsModel::services() const { return m_services; }

void MeetingActionItemsModel::setServices(MeetingDetailServices* services)
{
    if (services == m_services)
        return;
    m_services = services;
    emit servicesChanged();
}

void MeetingActionItemsModel::copy(const QString& actionID)
{
    const MeetingActionItem* found = item(actionID);
    if (!found)
        return;
    // A writer given to setClipboardWriter wins over the services' clipboard; with neither,
    // nothing is copied. m_services turns null when its object is destroyed, but m_writer is a
    // plain pointer, so its object must stay alive while it is set here.
    ClipboardWriter* writer = m_writer ? m_writer : m_services ? &m_services->clipboard() : nullptr;
    if (writer)
        writer->write({{kPlainTextMimeType, found->text.toUtf8()}});
}

void MeetingActionItemsModel::updateFromStore()
{
    LinkedReminders* reminders = store() ? store()->actions().reminders() : nullptr;
    // Keeping the connection for the same object stops repeated calls from stacking connections,
    // which would rebuild the rows several times for one state change.
    if (reminders == m_reminders)
        return;
    // Without this, a previous reminders store that is still alive would keep raising changed
    // here. On first use the handle is empty and disconnect merely returns false.
    disconnect(m_remindersConnection);
    m_reminders = reminders;
    if (reminders)
        m_remindersConnection =
            connect(reminders, &LinkedReminders::linkedReminderStatesChanged, this, &MeetingActionItemsModel::changed);
}

// The result points into the current record's list, or is null for an unknown ID. Use it at once
// and don't keep it across a change of the record.
const MeetingActionItem* MeetingActionItemsModel::item(const QString& actionID) const
{
    for (const MeetingActionItem& candidate : actionItems(meeting()))
        if (candidate.id == actionID)
            return &candidate;
    return nullptr;
}

} // namespace korvel

#include "moc_MeetingActionItemsModel.cpp"
