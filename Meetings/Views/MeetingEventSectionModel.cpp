/*
 * Turns one calendar event, the calendar around it and the meeting store into the state of the
 * event's card. New events and store changes run update(), which refreshes the rows, then the
 * expanded record, then the brief, and signals what changed. The getters combine the rows of the
 * last update with the store's present recording state. The rules themselves are the functions and
 * the selection class of the event card; this class supplies their inputs. The view has to call
 * appeared() once the card is shown, or ended recordings will not open their record.
 */
#include "Meetings/Views/MeetingEventSectionModel.h"

#include "Core/Text/DrawnText.h"
#include "Meetings/Brief/MeetingBrief.h"
#include "Meetings/Recording/MeetingRecordingPreferences.h"

#include <QCoreApplication>
#include <QJSValue>

namespace korvel {

MeetingEventSectionModel::MeetingEventSectionModel(QObject* parent) : MeetingStoreView(parent) {}

void MeetingEventSectionModel::setEvent(const QVariant& event)
{
    // A variant that holds no context gives a default-constructed one, so clearing the property
    // clears the event.
    const MeetingEventContext context = event.value<MeetingEventContext>();
    if (context == m_event)
        return;
    m_event = context;
    emit inputsChanged();
    update();
}

void MeetingEventSectionModel::setCalendarEvents(const QVariant& events)
{
    // A list from C++, or a script array of contexts.
    QList<MeetingEventContext> list;
    if (events.metaType() == QMetaType::fromType<QList<MeetingEventContext>>()) {
        list = events.value<QList<MeetingEventContext>>();
    } else {
        // An array from script can arrive wrapped in a QJSValue, which has to be unwrapped before
        // toList() can see its items.
        const QVariant plain = events.metaType() == QMetaType::fromType<QJSValue>() ? events.value<QJSValue>().toVariant()
                                                                                   : events;
        for (const QVariant& item : plain.toList())
            list.append(item.value<MeetingEventContext>());
    }
    if (list == m_calendarEvents)
        return;
    // Stored before the signal, so that handlers of inputsChanged read the new list.
    m_calendarEvents = list;
    emit inputsChanged();
    update();
}

// No update() here or in setCanJoinMeeting(): rows, selection and brief depend on neither value.
void MeetingEventSectionModel::setRecordingPreferences(MeetingRecordingPreferences* preferences)
{
    if (preferences == m_preferences)
        return;
    m_preferences = preferences;
    emit inputsChanged();
}

void MeetingEventSectionModel::setCanJoinMeeting(bool canJoin)
{
    if (canJoin == m_canJoinMeeting)
        return;
    m_canJoinMeeting = canJoin;
    emit inputsChanged();
}

// The ids of the store's records for this event, in the store's order; empty without a store.
QList<QUuid> MeetingEventSectionModel::eventRecordIDs() const
{
    QList<QUuid> ids;
    if (store()) {
        for (const MeetingRecord& record : store()->list().records(m_event, m_calendarEvents))
            ids.append(record.id);
    }
    return ids;
}

// Uses the rows of the last update rather than asking the store again, so the current record is
// always one the card lists.
std::optional<QUuid> MeetingEventSectionModel::current() const
{
    return meetingCardCurrent(m_rows.ids(), store() ? store()->recording().activeMeetingID() : std::nullopt);
}

void MeetingEventSectionModel::updateFromStore() { update(); }

void MeetingEventSectionModel::update()
{
    const QList<QUuid> ids = eventRecordIDs();
    // Comes first because current() and appeared() read the ids from m_rows.
    m_rows.update(ids);
    // This has to be a copy: selectedID() returns a reference to the member that the next two
    // calls may change.
    const auto before = m_selection.selectedID();
    // Both calls get the same ids, so a record opened by the first is not dropped by the second.
    // Comparing afterwards gives one signal at most for the two steps.
    m_selection.activeMeetingChanged(store() ? store()->recording().activeMeetingID() : std::nullopt, ids);
    m_selection.recordIDsChanged(ids);
    if (m_selection.selectedID() != before)
        emit selectionChanged();
    // The brief is shown only before the event's first record.
    std::optional<MeetingBrief> brief;
    if (store() && ids.isEmpty())
        brief = MeetingBrief::make(m_event, store()->list().records(), m_clock->now());
    // Signals when a brief appears, vanishes or differs in content. With none before and none now,
    // both tests fail and nothing is sent.
    if (brief.has_value() != m_brief.isValid() || (brief && *brief != m_brief.value<MeetingBrief>())) {
        m_brief = brief ? QVariant::fromValue(*brief) : QVariant();
        emit briefChanged();
    }
    // Sent on every update, because getters such as canRecord() and errorText() read the store
    // directly and nothing here tracks their old values. It comes last, when rows, selection and
    // brief are up to date.
    emit changed();
}

QString MeetingEventSectionModel::title() const
{
    return QCoreApplication::translate("MeetingEventCard", "Meeting notes");
}

QString MeetingEventSectionModel::introTitle() const
{
    return QCoreApplication::translate("MeetingEventCard", "Be here. Keep the conversation.");
}

QString MeetingEventSectionModel::introText() const
{
    return QCoreApplication::translate(
        "MeetingEventCard", "Record your microphone and computer audio. Find the transcript and notes here afterward.");
}

QString MeetingEventSectionModel::block() const
{
    // Both inputs rest on the same rows, so "recording" is shown only while the event has records.
    return meetingCardBlockName(meetingCardBlock(current().has_value(), !m_rows.ids().isEmpty()));
}

QString MeetingEventSectionModel::currentId() const
{
    const auto id = current();
    return id ? meetingIDText(*id) : QString();
}

bool MeetingEventSectionModel::isStarting() const { return store() && store()->recording().isStarting(); }

bool MeetingEventSectionModel::canRecord() const
{
    const MeetingStore* s = store();
    // The values are matched by position to isRecording, isStarting, isStopping and isLoading.
    // Without a store the button is disabled.
    return s && meetingRecordButtonEnabled({s->recording().isRecording(), s->recording().isStarting(), s->recording().isStopping(), s->list().isLoading()});
}

QString MeetingEventSectionModel::recordHint() const
{
    return meetingRecordButtonHint(store() && store()->recording().isRecording());
}

QString MeetingEventSectionModel::errorText() const
{
    return store() ? drawnText(store()->recording().errorMessage().value_or(QString())) : QString();
}

QString MeetingEventSectionModel::selectedId() const
{
    return m_selection.selectedID() ? meetingIDText(*m_selection.selectedID()) : QString();
}

void MeetingEventSectionModel::appeared()
{
    // Takes the ids from the last update(), the same list the card is showing.
    m_selection.appeared(store() ? store()->recording().activeMeetingID() : std::nullopt, m_rows.ids());
}

// Opening the record that is already expanded closes it, after which selectedId() is empty.
void MeetingEventSectionModel::open(const QString& meetingId)
{
    const auto before = m_selection.selectedID();
    m_selection.open(meetingIDFromText(meetingId));
    if (m_selection.selectedID() != before)
        emit selectionChanged();
}

void MeetingEventSectionModel::record()
{
    if (store())
        store()->recording().start(m_event, {});
}

} // namespace korvel

#include "moc_MeetingEventSectionModel.cpp"
