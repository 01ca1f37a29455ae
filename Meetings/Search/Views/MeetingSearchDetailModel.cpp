/*
 * Combines one search hit, its query and the live store into the values of the detail pane.
 * Nothing derived is cached: each getter works from the current hit and store, and a single
 * signal, changed, announces every change of either. What comes from the hit alone, such as the
 * date and the match text, outlasts the meeting's deletion, while playback and the recording state
 * need the record to be found. Playback requests go back to the store.
 */
#include "Meetings/Search/Views/MeetingSearchDetailModel.h"

#include "Core/Locale/DateFormatting.h"
#include "Core/Text/DrawnText.h"
#include "Meetings/Model/MeetingTexts.h"
#include "Meetings/Search/Views/MeetingSearchViewRules.h"
#include "Meetings/Store/MeetingStore.h"

#include <QCoreApplication>

namespace korvel {

MeetingSearchDetailModel::MeetingSearchDetailModel(QObject* parent) : QObject(parent) {}

void MeetingSearchDetailModel::setStore(MeetingStore* store)
{
    if (m_store == store)
        return;
    // Without this, a former store that is still alive would keep triggering changed here.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_store = store;
    if (store) {
        // Signals are grouped by the class that declares them, since one loop's list needs member
        // pointers of a single type.
        for (auto signal : {&MeetingRecordingControl::activeMeetingIDChanged, &MeetingRecordingControl::isStartingChanged,
                            &MeetingRecordingControl::errorMessageChanged})
            m_connections << connect(&store->recording(), signal, this, &MeetingSearchDetailModel::changed);
        for (auto signal : {&MeetingList::recordsChanged, &MeetingList::deletingIDsChanged})
            m_connections << connect(&store->list(), signal, this, &MeetingSearchDetailModel::changed);
        m_connections << connect(&store->playback(), &MeetingPlaybackControl::playingMeetingIDChanged, this,
                                 &MeetingSearchDetailModel::changed);
    }
    emit changed();
}

MeetingStore* MeetingSearchDetailModel::store() const
{
    return m_store.data();
}

void MeetingSearchDetailModel::setHit(const std::optional<MeetingSearchHit>& hit, const QString& query)
{
    if (m_hit == hit && m_query == query)
        return;
    m_hit = hit;
    m_query = query;
    emit changed();
}

const MeetingRecord* MeetingSearchDetailModel::meeting() const
{
    // A non-null result therefore proves that both m_store and m_hit are set; showsPlay,
    // playEnabled, isRecording and play dereference them on that basis.
    if (!m_store || !m_hit)
        return nullptr;
    for (const MeetingRecord& record : m_store->list().records())
        if (record.id == m_hit->meetingID)
            return &record;
    return nullptr;
}

QString MeetingSearchDetailModel::meetingId() const
{
    return m_hit ? m_hit->meetingID.toString(QUuid::WithoutBraces) : QString();
}

QString MeetingSearchDetailModel::title() const
{
    // The stored record's title wins, so a rename shows at once; the title kept in the hit serves
    // once the record is gone.
    if (const MeetingRecord* record = meeting())
        return drawnText(record->event.title);
    return m_hit ? drawnText(m_hit->meetingTitle) : QString();
}

QString MeetingSearchDetailModel::text() const { return m_hit ? meetingSearchDetailText(m_hit->text, m_query) : QString(); }

QString MeetingSearchDetailModel::dateText() const
{
    if (!m_hit)
        return {};
    return formatDate(ReferenceDate::fromDateTime(m_hit->startedAt), DateStyle::mediumStyle, DateStyle::shortStyle);
}

QString MeetingSearchDetailModel::errorMessage() const
{
    return m_store ? m_store->recording().errorMessage().value_or(QString()) : QString();
}

bool MeetingSearchDetailModel::showsMatchCard() const
{
    return m_hit && m_hit->kind != MeetingSearchHitKind::meeting && exists();
}

QString MeetingSearchDetailModel::caption() const
{
    return m_hit ? meetingSearchDetailCaption(m_hit->kind, m_query) : QString();
}

QString MeetingSearchDetailModel::captionSymbol() const
{
    return m_hit ? meetingSearchKindSymbol(m_hit->kind) : QString();
}

bool MeetingSearchDetailModel::showsPlay() const
{
    const MeetingRecord* record = meeting();
    // A time to start from is not enough: at least one of the two audio files must exist as well.
    return record && m_hit->timestamp && (record->microphoneFile || record->systemFile);
}

bool MeetingSearchDetailModel::playEnabled() const
{
    const MeetingRecord* record = meeting();
    // Any active recording disables playback, not just one of this meeting.
    return record && !m_store->recording().activeMeetingID() && !m_store->list().deletingIDs().contains(record->id);
}

QString MeetingSearchDetailModel::playLabel() const
{
    if (!m_hit || !m_hit->timestamp)
        return {};
    return QCoreApplication::translate("korvel::MeetingSearchView", "Play source at %1")
        .arg(meetingDurationText(*m_hit->timestamp));
}

bool MeetingSearchDetailModel::isRecording() const
{
    const MeetingRecord* record = meeting();
    // With no active recording the optional is empty and equals no id.
    return record && m_store->recording().activeMeetingID() == record->id;
}

bool MeetingSearchDetailModel::showsTranscript() const
{
    return m_hit && m_hit->kind == MeetingSearchHitKind::transcript;
}

void MeetingSearchDetailModel::play()
{
    const MeetingRecord* record = meeting();
    // The conditions are checked again because QML can call this whatever state the button is in.
    if (!record || !showsPlay() || !playEnabled())
        return;
    // The record belongs to the store's list, so a copy is passed on that stays valid if the list
    // changes during the call.
    const MeetingRecord copy = *record;
    m_store->playback().seek(copy, *m_hit->timestamp, true);
}

void MeetingSearchDetailModel::closed()
{
    // The id comes from the hit and not from a looked-up record, so this works for a deleted
    // meeting too. Playback of another meeting goes on.
    if (m_store && m_hit && m_store->playback().playingMeetingID() == m_hit->meetingID)
        m_store->playback().stopPlayback();
}

} // namespace korvel

#include "moc_MeetingSearchDetailModel.cpp"
