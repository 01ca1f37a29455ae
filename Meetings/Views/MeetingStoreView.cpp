/*
 * Relays the change signals of a meeting store's recording, call watch, list and processing parts
 * into one changed() signal. setStore moves these connections from one store to the next, and
 * updateFromStore lets a subclass refresh its derived data before readers are told.
 * MeetingRecordView adds a meeting id, which it exchanges as text and holds as a QUuid.
 */
#include "Meetings/Views/MeetingStoreView.h"

namespace korvel {

void MeetingStoreView::setStore(MeetingStore* store)
{
    if (store == m_store)
        return;
    // The old store may live on, and without this its signals would still update this view.
    for (const auto& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_store = store;
    if (store) {
        // The refresh comes first, so that whoever reads a property on changed() sees the new
        // data.
        const auto relay = [this] {
            updateFromStore();
            emit changed();
        };
        MeetingRecordingControl* recording = &store->recording();
        // Listing signals in braces works only while they share one pointer type, so a signal with
        // other parameters needs its own connect.
        for (auto signal : {&MeetingRecordingControl::activeMeetingIDChanged, &MeetingRecordingControl::elapsedChanged,
                            &MeetingRecordingControl::isStartingChanged, &MeetingRecordingControl::errorMessageChanged,
                            &MeetingRecordingControl::isStoppingChanged, &MeetingRecordingControl::isPausedChanged,
                            &MeetingRecordingControl::isChangingPauseChanged, &MeetingRecordingControl::markedMomentChanged})
            m_connections.append(connect(recording, signal, this, relay));
        MeetingCallWatch* calls = &store->callWatch();
        for (auto signal : {&MeetingCallWatch::callOfferChanged, &MeetingCallWatch::autoStopCountdownChanged,
                            &MeetingCallWatch::detectedCallChanged, &MeetingCallWatch::stopsWhenCallEndsChanged})
            m_connections.append(connect(calls, signal, this, relay));
        MeetingList* list = &store->list();
        for (auto signal : {&MeetingList::recordsChanged, &MeetingList::deletingIDsChanged, &MeetingList::isLoadingChanged,
                            &MeetingList::saveFailuresChanged})
            m_connections.append(connect(list, signal, this, relay));
        MeetingProcessing* processing = &store->processing();
        for (auto signal : {&MeetingProcessing::speakerModelStateChanged, &MeetingProcessing::modelDownloadTextChanged,
                            &MeetingProcessing::modelDownloadProgressChanged,
                            &MeetingProcessing::summaryUnavailableReasonChanged})
            m_connections.append(connect(processing, signal, this, relay));
    }
    // Runs for a null store too, so an override must cope with store() being null.
    updateFromStore();
    emit storeChanged();
    emit changed();
}

const MeetingRecord* MeetingStoreView::record(const QUuid& id) const
{
    if (!m_store || id.isNull())
        return nullptr;
    // The result points at the list's own element, so look it up again after a change rather than
    // keeping it.
    for (const MeetingRecord& candidate : m_store->list().records()) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

QString MeetingRecordView::meetingId() const { return meetingIDText(m_id); }

void MeetingRecordView::setMeetingId(const QString& id)
{
    // Text that is no valid id parses to a null QUuid, for which record() returns nullptr.
    // Comparing parsed ids means a difference in letter case or braces is no change.
    const QUuid parsed = meetingIDFromText(id);
    if (parsed == m_id)
        return;
    m_id = parsed;
    emit changed();
}

QString meetingIDText(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }

QUuid meetingIDFromText(const QString& text) { return QUuid::fromString(text); }

} // namespace korvel

#include "moc_MeetingStoreView.cpp"
