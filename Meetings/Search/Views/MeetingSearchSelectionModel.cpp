/*
 * Holds a copy of the open hit and keeps the detail model in step with it and with the query.
 * Opening, closing and the loss of a meeting all end in setSelectedHit, the one place that changes
 * the hit and emits selectionChanged.
 */
#include "Meetings/Search/Views/MeetingSearchSelectionModel.h"

#include "Meetings/Search/Views/MeetingSearchViewModel.h"

namespace korvel {

MeetingSearchSelectionModel::MeetingSearchSelectionModel(MeetingSearchViewModel& view)
    : MeetingSearchViewPart(view, {"selectionChanged"})
{
}

void MeetingSearchSelectionModel::queryChanged(const QString& query)
{
    // setSelectedHit would return early here, as the hit is the same and just the query is new.
    if (m_selectedHit)
        m_detail.setHit(m_selectedHit, query);
}

void MeetingSearchSelectionModel::keepOpen(const QSet<QUuid>& present)
{
    if (m_selectedHit && !present.contains(m_selectedHit->meetingID))
        setSelectedHit(std::nullopt);
}

void MeetingSearchSelectionModel::openHit(const QString& hitId)
{
    if (!m_view.searchModel())
        return;
    for (const MeetingSearchHit& hit : m_view.searchModel()->response().hits)
        if (hit.id == hitId)
            return open(hit);
}

void MeetingSearchSelectionModel::closeDetail()
{
    if (!m_selectedHit)
        return;
    // Comes first, while the detail still has its hit; setSelectedHit then takes it away.
    m_detail.closed();
    setSelectedHit(std::nullopt);
}

void MeetingSearchSelectionModel::setSelectedHit(std::optional<MeetingSearchHit> hit)
{
    if (m_selectedHit == hit)
        return;
    m_selectedHit = std::move(hit);
    m_detail.setHit(m_selectedHit, m_view.searchModel() ? m_view.searchModel()->query() : QString());
    emit selectionChanged();
}

} // namespace korvel

#include "moc_MeetingSearchSelectionModel.cpp"
