#include "Meetings/Views/MeetingStoreView.h"

namespace korvel {

void MeetingStoreView::setStore(QObject* object)
{
    auto* store = qobject_cast<MeetingStore*>(object);
    if (store == m_store)
        return;
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_store = store;
    if (store) {
        const auto relay = [this] {
            storeDidChange();
            emit changed();
        };
        for (auto signal : {&MeetingStore::recordsChanged, &MeetingStore::activeMeetingIDChanged,
                            &MeetingStore::elapsedChanged, &MeetingStore::isStartingChanged,
                            &MeetingStore::errorMessageChanged, &MeetingStore::isStoppingChanged,
                            &MeetingStore::isPausedChanged, &MeetingStore::callOfferChanged,
                            &MeetingStore::autoStopCountdownChanged, &MeetingStore::isChangingPauseChanged,
                            &MeetingStore::detectedCallChanged, &MeetingStore::stopsWhenCallEndsChanged,
                            &MeetingStore::markedMomentChanged, &MeetingStore::speakerModelStateChanged,
                            &MeetingStore::modelDownloadTextChanged, &MeetingStore::modelDownloadProgressChanged,
                            &MeetingStore::summaryUnavailableReasonChanged, &MeetingStore::deletingIDsChanged,
                            &MeetingStore::isLoadingChanged})
            m_connections.append(connect(store, signal, this, relay));
    }
    storeDidChange();
    emit storeChanged();
    emit changed();
}

const MeetingRecord* MeetingStoreView::record(const QUuid& id) const
{
    if (!m_store || id.isNull())
        return nullptr;
    for (const MeetingRecord& candidate : m_store->records()) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

QString MeetingRecordView::meetingId() const { return meetingIDText(m_id); }

void MeetingRecordView::setMeetingId(const QString& id)
{
    const QUuid parsed = meetingIDFromText(id);
    if (parsed == m_id)
        return;
    m_id = parsed;
    emit changed();
}

QString meetingIDText(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }

QUuid meetingIDFromText(const QString& text) { return QUuid::fromString(text); }

} // namespace korvel
