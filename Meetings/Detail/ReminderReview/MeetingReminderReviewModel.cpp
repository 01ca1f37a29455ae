/*
 * Backs the sheet that turns a meeting's reminder draft into a saved reminder. The constructor
 * seeds the draft, the due time and the list choices; appeared() then refreshes the reminders
 * store and settles on a list, and later store signals repeat that choice when the writable lists
 * differ. Edits stay in this object until save() merges the due time into the draft and hands it
 * to the meeting actions. Saving and cancelling end in closeRequested, except that a failed save
 * leaves the sheet open.
 */
#include "Meetings/Detail/ReminderReview/MeetingReminderReviewModel.h"

#include "Core/NotificationCenter.h"
#include "Meetings/Detail/ActionItems/MeetingActionRules.h"
#include "Modules/Reminders/RemindersNotifications.h"


namespace korvel {

// Both references are kept, so the actions and the reminders store must outlive this model; the
// clock is read once and not kept. m_hasDueDate and m_dueDate are computed from m_draft, which
// therefore has to stay declared before them.
MeetingReminderReviewModel::MeetingReminderReviewModel(MeetingActions& actions, RemindersStore& reminders,
                                                       MeetingReminderDraft draft, bool showsKorvelOption,
                                                       const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_actions(actions)
    , m_reminders(reminders)
    , m_draft(std::move(draft))
    , m_showsKorvelOption(showsKorvelOption)
    , m_hasDueDate(meetingReminderStartsWithTime(m_draft))
    , m_dueDate(meetingReminderStartTime(m_draft, clock.now()))
{
    // The signals below report only later changes, so the lists already known are loaded here.
    m_writableLists.setLists(m_reminders.writableLists());
    // The order matters: listTitle() reads m_writableLists, so the rows are replaced first, then
    // the chosen list is corrected, and only then do bindings read again. changed() is sent even
    // when the lists are the same, because the error or the connection state may have moved.
    const auto refresh = [this] {
        m_writableLists.setLists(m_reminders.writableLists());
        writableListsMaybeChanged();
        emit changed();
    };
    connect(&m_reminders, &RemindersStore::listsChanged, this, refresh);
    connect(&m_reminders, &RemindersStore::errorChanged, this, refresh);
    connect(&m_reminders, &RemindersStore::connectionStateChanged, this, refresh);
}

void MeetingReminderReviewModel::setTitle(const QString& title)
{
    if (m_draft.title == title)
        return;
    m_draft.title = title;
    emit changed();
}

void MeetingReminderReviewModel::setListID(const QString& listID)
{
    if (m_draft.listID == listID)
        return;
    m_draft.listID = listID;
    emit changed();
}

void MeetingReminderReviewModel::setHasDueDate(bool on)
{
    if (m_hasDueDate == on)
        return;
    // m_dueDate is left alone, so switching the time off and on again brings back the date picked
    // before. The draft learns of both only in save().
    m_hasDueDate = on;
    emit changed();
}

void MeetingReminderReviewModel::setDueDate(ReferenceDate date)
{
    if (m_dueDate == date)
        return;
    m_dueDate = date;
    emit changed();
}

QDateTime MeetingReminderReviewModel::dueDateTime() const
{
    // The cast drops fractions of a millisecond: 1.2345 s becomes 1234 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(m_dueDate.unixSeconds() * 1000.0));
}

void MeetingReminderReviewModel::setDueDateTime(const QDateTime& date)
{
    // An invalid date is ignored and the previous one stays.
    if (date.isValid())
        setDueDate(ReferenceDate::fromDateTime(date));
}

void MeetingReminderReviewModel::setShowInKorvel(bool on)
{
    if (m_showInKorvel == on)
        return;
    m_showInKorvel = on;
    emit changed();
}

bool MeetingReminderReviewModel::isConnected() const
{
    return m_reminders.connectionState() == RemindersConnectionState::connected;
}

bool MeetingReminderReviewModel::isConnecting() const
{
    return m_reminders.connectionState() == RemindersConnectionState::connecting;
}


QString MeetingReminderReviewModel::destinationText() const
{
    return meetingReminderDestinationText(m_reminders.connectionState(), !m_reminders.writableLists().empty());
}

QString MeetingReminderReviewModel::connectButtonText() const
{
    return meetingReminderConnectButtonText(m_reminders.connectionState());
}

QString MeetingReminderReviewModel::railHint() const
{
    return meetingReminderRailHint(m_showsKorvelOption, m_showInKorvel, m_hasDueDate);
}

QString MeetingReminderReviewModel::error() const
{
    return m_reminders.error().value_or(QString());
}

bool MeetingReminderReviewModel::canAdd() const
{
    return meetingReminderCanAdd(m_reminders.connectionState(), !m_reminders.writableLists().empty(),
                                 m_draft.listID, m_draft.title);
}

void MeetingReminderReviewModel::appeared()
{
    // The refresh comes before the snapshot, and m_appeared is still false on the first call, so
    // list signals sent during it choose nothing. The choice is then made once, against the IDs
    // just recorded, and later changes are compared with them.
    m_reminders.refreshAuthorizationAndReminders();
    m_lastWritableIDs = writableIDs();
    m_appeared = true;
    chooseDefaultList();
}

bool MeetingReminderReviewModel::save()
{
    // The merged draft is kept even if saving fails, so the sheet goes on showing what was
    // submitted and save() can be called again.
    m_draft = meetingReminderSavedDraft(m_draft, m_hasDueDate, m_dueDate);
    emit changed();
    if (!m_actions.saveReminder(m_draft))
        return false;
    // m_showInKorvel starts out true even when the option is not offered, so both flags have to be
    // tested.
    if (m_showsKorvelOption && m_showInKorvel)
        NotificationCenter::shared().post(kShowRemindersNotification);
    emit closeRequested();
    return true;
}

void MeetingReminderReviewModel::cancel()
{
    m_actions.clearReminderDraft();
    emit closeRequested();
}

void MeetingReminderReviewModel::connectReminders()
{
    // Asking for access is the path for every state but denied, where the user picks the reminders
    // folder instead.
    if (m_reminders.connectionState() == RemindersConnectionState::denied)
        m_reminders.chooseRemindersFolder();
    else
        m_reminders.requestAccess();
}

void MeetingReminderReviewModel::chooseDefaultList()
{
    // Goes through setListID(), so changed() is sent only if the choice really differs.
    setListID(meetingReminderChosenList(m_draft.listID, m_reminders.writableLists(), m_reminders.defaultListID()));
}

void MeetingReminderReviewModel::writableListsMaybeChanged()
{
    if (!m_appeared)
        return;
    const QStringList ids = writableIDs();
    // The comparison covers IDs and their order. A list that was merely renamed leaves the choice
    // alone, while a reordering runs it again.
    if (ids == m_lastWritableIDs)
        return;
    m_lastWritableIDs = ids;
    chooseDefaultList();
}

QStringList MeetingReminderReviewModel::writableIDs() const
{
    QStringList ids;
    for (const ReminderList& list : m_reminders.writableLists())
        ids << list.calendarIdentifier;
    return ids;
}

} // namespace korvel

#include "moc_MeetingReminderReviewModel.cpp"
