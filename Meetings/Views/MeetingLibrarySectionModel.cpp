/*
 * Turns the store's records and recording state into the rows, texts and flags of the meetings
 * tab. Texts and flags are read from the store on demand, with a neutral value when there is none;
 * only the rows and the selection are held here. Store changes come in through updateFromStore()
 * and user actions through open() and record(). Every path that may move the selection takes its
 * value first and lets setSelection() compare.
 */
#include "Meetings/Views/MeetingLibrarySectionModel.h"

#include "Core/NotificationCenter.h"
#include "Core/Text/DrawnText.h"
#include "Meetings/Model/MeetingNotifications.h"
#include "Meetings/Model/MeetingTexts.h"

#include <QCoreApplication>
#include <QLocale>

namespace korvel {

QVariant MeetingLibraryRows::data(const QModelIndex& index, int role) const
{
    const QUuid* id = rowAt(index);
    return id && role == meetingIdRole ? QVariant(meetingIDText(*id)) : QVariant();
}

MeetingLibrarySectionModel::MeetingLibrarySectionModel(QObject* parent) : MeetingStoreView(parent) {}

QList<QUuid> MeetingLibrarySectionModel::recordIDs() const
{
    QList<QUuid> ids;
    if (store()) {
        ids.reserve(store()->list().records().size());
        for (const MeetingRecord& record : store()->list().records())
            ids.append(record.id);
    }
    return ids;
}

void MeetingLibrarySectionModel::updateFromStore()
{
    const QList<QUuid> ids = recordIDs();
    m_rows.update(ids);
    // This must be a copy: selectedID() returns a reference, and a reference would follow the
    // changes below and make the comparison always equal.
    const auto before = m_selection.selectedID();
    // The active meeting goes first, so when both inputs change in one update, a row just opened
    // is still checked against the new ids. The other order could leave a selection that is not in
    // the list.
    m_selection.activeMeetingChanged(store() ? store()->recording().activeMeetingID() : std::nullopt);
    m_selection.recordIDsChanged(ids);
    setSelection(before);
}

// Moves nothing itself: the caller has already changed m_selection and passes the earlier value,
// so opening the row that is already open by a rule emits no signal.
void MeetingLibrarySectionModel::setSelection(const std::optional<QUuid>& before)
{
    if (m_selection.selectedID() != before)
        emit selectionChanged();
}

QString MeetingLibrarySectionModel::selectedId() const
{
    return m_selection.selectedID() ? meetingIDText(*m_selection.selectedID()) : QString();
}

QString MeetingLibrarySectionModel::activeId() const
{
    const auto id = store() ? store()->recording().activeMeetingID() : std::nullopt;
    return id ? meetingIDText(*id) : QString();
}

QString MeetingLibrarySectionModel::countText() const
{
    // The default locale formats the number, so 1200 reads "1,200" in US English.
    return QLocale().toString(store() ? store()->list().records().size() : 0);
}

bool MeetingLibrarySectionModel::isStarting() const { return store() && store()->recording().isStarting(); }

QString MeetingLibrarySectionModel::recordTitle() const
{
    return isStarting() ? QCoreApplication::translate("MeetingLibrary", "Starting…")
                        : QCoreApplication::translate("MeetingLibrary", "Record meeting");
}

bool MeetingLibrarySectionModel::canRecord() const
{
    const MeetingStore* s = store();
    // Starting and stopping are tested apart from the active id, so the button stays off through
    // both transitions, and also while the list is still loading.
    return s && !s->recording().activeMeetingID() && !s->recording().isStarting() && !s->recording().isStopping() && !s->list().isLoading();
}

bool MeetingLibrarySectionModel::isEmpty() const { return !store() || store()->list().records().isEmpty(); }

QString MeetingLibrarySectionModel::errorText() const
{
    return store() ? drawnText(store()->recording().errorMessage().value_or(QString())) : QString();
}

void MeetingLibrarySectionModel::appeared()
{
    const auto before = m_selection.selectedID();
    // Until this call the selection ignores store updates, though the rows follow them. Passing
    // the current ids gives later updates something to compare with.
    m_selection.appeared(store() ? store()->recording().activeMeetingID() : std::nullopt, recordIDs());
    setSelection(before);
}

void MeetingLibrarySectionModel::open(const QString& meetingId)
{
    const auto before = m_selection.selectedID();
    m_selection.open(meetingIDFromText(meetingId));
    setSelection(before);
}

void MeetingLibrarySectionModel::record()
{
    if (!store())
        return;
    // Only the title is filled in; the other fields keep their defaults, which is what leaves the
    // meeting without a calendar event.
    MeetingEventContext event;
    event.title = untitledMeetingTitle();
    store()->recording().start(event, {});
}

void MeetingLibrarySectionModel::searchAll() { NotificationCenter::shared().post(kSearchMeetingsNotification); }

} // namespace korvel

#include "moc_MeetingLibrarySectionModel.cpp"
