/*
 * Keeps the search window's parts in step with three inputs it does not own: the search model, the
 * meeting store and the question. Each setter drops the old input's connections, connects the new
 * one and publishes at once. Later signals go through handlers that compare the new filter,
 * matching meetings or record ids with a stored snapshot, so that unfolding, month moves and
 * pruning happen on real changes only. These handlers end in invalidate(), which rebuilds the days
 * and calendar cells before the parts compare their values.
 */
#include "Meetings/Search/Views/MeetingSearchViewModel.h"

#include "Meetings/Questions/MeetingAskModel.h"
#include "Meetings/Search/MeetingSearchDays.h"
#include "Meetings/Store/MeetingStore.h"

namespace korvel {

namespace {

// Works from stored handles, so it cuts exactly the connections made for the old input and leaves
// other connections between the same objects alone. The list ends empty, ready for the next input.
void dropConnections(QList<QMetaObject::Connection>& connections)
{
    for (const QMetaObject::Connection& connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
}

} // namespace

// The clock is set in the initializer list and declared before the parts, so a part that asks for
// the time finds something callable; calling an empty std::function would throw.
MeetingSearchViewModel::MeetingSearchViewModel(QObject* parent)
    : QObject(parent), m_now([] { return QDateTime::currentDateTime(); })
{
    m_calendar.refreshCells();
}

MeetingSearchViewModel::~MeetingSearchViewModel() = default;

void MeetingSearchViewModel::setModel(MeetingSearchModel* model)
{
    if (m_model == model)
        return;
    dropConnections(m_modelConnections);
    m_model = model;
    if (model) {
        m_modelConnections << connect(model, &MeetingSearchModel::queryChanged, this, [this] {
            // A query of spaces alone also drops the answer. This comes before the filter
            // reaction, so the parts are notified with the answer already cleared.
            if (m_ask && m_model->query().trimmed().isEmpty())
                m_ask->clear();
            filterMayHaveChanged();
        });
        // The signals fit in one braced list because they have the same signature; one with other
        // parameters needs its own connect.
        for (auto signal : {&MeetingSearchModel::scopeChanged, &MeetingSearchModel::categoryChanged,
                            &MeetingSearchModel::personChanged, &MeetingSearchModel::selectedDateChanged})
            m_modelConnections << connect(model, signal, this, &MeetingSearchViewModel::filterMayHaveChanged);
        m_modelConnections << connect(model, &MeetingSearchModel::requestedHitChanged, this,
                                      &MeetingSearchViewModel::takeRequestedHit);
        m_modelConnections << connect(model, &MeetingSearchModel::allResponseChanged, this,
                                      &MeetingSearchViewModel::followMatches);
        for (auto signal : {&MeetingSearchModel::responseChanged, &MeetingSearchModel::dayCountsChanged,
                            &MeetingSearchModel::categoriesChanged, &MeetingSearchModel::peopleChanged})
            m_modelConnections << connect(model, signal, this, &MeetingSearchViewModel::invalidate);
        m_modelConnections << connect(model, &MeetingSearchModel::isSearchingChanged, this,
                                      &MeetingSearchViewModel::notifyParts);
        // Snapshots start from the new model, so its first signal is not measured against the
        // previous model's filter and matches. filter() reads m_model, which must already be
        // assigned.
        m_lastFilter = filter();
        m_lastMatching = {};
        for (auto it = model->allResponse().matchingMeetingDates.begin();
             it != model->allResponse().matchingMeetingDates.end(); ++it)
            m_lastMatching.insert(it.key());
    }
    emit modelChanged();
    invalidate();
    // A hit requested before the connections existed sent no signal that could be caught here, so
    // it is looked up once.
    takeRequestedHit();
}

void MeetingSearchViewModel::setStore(MeetingStore* store)
{
    if (m_store == store)
        return;
    dropConnections(m_storeConnections);
    m_store = store;
    m_selection.setStore(store);
    if (store) {
        m_storeConnections << connect(&store->list(), &MeetingList::recordsChanged, this,
                                      &MeetingSearchViewModel::followRecords);
        m_storeConnections << connect(&store->recording(), &MeetingRecordingControl::errorMessageChanged, this,
                                      &MeetingSearchViewModel::notifyParts);
        m_lastRecordIDs.clear();
        for (const MeetingRecord& record : store->list().records())
            m_lastRecordIDs << record.id;
    }
    emit storeChanged();
    invalidate();
}

MeetingStore* MeetingSearchViewModel::store() const
{
    return m_store.data();
}

MeetingAskModel* MeetingSearchViewModel::ask() const
{
    return m_ask.data();
}

void MeetingSearchViewModel::setAsk(MeetingAskModel* ask)
{
    if (m_ask == ask)
        return;
    dropConnections(m_askConnections);
    m_ask = ask;
    if (ask)
        m_askConnections << connect(ask, &MeetingAskModel::stateChanged, this, &MeetingSearchViewModel::notifyParts);
    emit askChanged();
    invalidate();
}

void MeetingSearchViewModel::setWidth(double width)
{
    // qFuzzyCompare is relative and matches zero with nothing but zero. Adding 1 to both sides
    // makes it usable for the initial width of 0, and differences from rounding alone emit
    // nothing.
    if (qFuzzyCompare(m_width + 1, width + 1))
        return;
    m_width = width;
    emit layoutChanged();
}

void MeetingSearchViewModel::setHeight(double height)
{
    if (qFuzzyCompare(m_height + 1, height + 1))
        return;
    m_height = height;
    emit layoutChanged();
}

// The days and cells are rebuilt first: the parts announce only values that moved, and would
// otherwise compare against stale results.
void MeetingSearchViewModel::invalidate()
{
    m_timeline.publishDays();
    m_calendar.refreshCells();
    notifyParts();
}

void MeetingSearchViewModel::notifyParts()
{
    // The element type is spelled out because the pointers have different classes and need
    // converting to the common base.
    for (MeetingSearchViewPart* part : std::initializer_list<MeetingSearchViewPart*>{
             &m_filters, &m_calendar, &m_timeline, &m_selection, &m_question})
        part->notifyMoved();
}

QTimeZone MeetingSearchViewModel::zone() const
{
    return m_model ? m_model->timeZone() : QTimeZone::systemTimeZone();
}

QList<MeetingRecord> MeetingSearchViewModel::records() const
{
    return m_store ? m_store->list().records() : QList<MeetingRecord>();
}

bool MeetingSearchViewModel::hasRecord(const QUuid& id) const
{
    if (!m_store)
        return false;
    const QList<MeetingRecord>& all = m_store->list().records();
    return std::any_of(all.begin(), all.end(), [&](const MeetingRecord& record) { return record.id == id; });
}

MeetingSearchFilter MeetingSearchViewModel::filter() const
{
    if (!m_model)
        return {};
    MeetingSearchFilter filter{m_model->query(), m_model->scope(), m_model->category(), m_model->person(), {}};
    if (m_model->selectedDate())
        filter.date = meetingSearchDay(*m_model->selectedDate(), zone());
    return filter;
}

QList<QDateTime> MeetingSearchViewModel::matchingDates() const
{
    return m_model ? m_model->allResponse().matchingMeetingDates.values() : QList<QDateTime>();
}

void MeetingSearchViewModel::shown()
{
    emit focusSearchRequested();
    if (m_model)
        m_calendar.showChosenMonth();
    // Comes after the calendar has chosen its month, so the month of a requested hit wins.
    takeRequestedHit();
}

// Reactions.

void MeetingSearchViewModel::takeRequestedHit()
{
    if (!m_model || !m_model->requestedHit())
        return;
    // A copy, because the request is reset below while the hit's data is still the model's. If
    // that reset signals a change, the nested call finds no request and returns at the guard.
    const MeetingSearchHit hit = *m_model->requestedHit();
    m_calendar.setMonth(hit.startedAt.toTimeZone(zone()).date());
    m_selection.open(hit);
    m_model->setRequestedHit(std::nullopt);
}

void MeetingSearchViewModel::followMatches()
{
    QSet<QUuid> matching;
    if (m_model)
        for (auto it = m_model->allResponse().matchingMeetingDates.begin();
             it != m_model->allResponse().matchingMeetingDates.end(); ++it)
            matching.insert(it.key());
    // Only a different set of meetings moves the month. If the same matches arrive again after the
    // user has paged elsewhere, the calendar stays where it is.
    if (matching != m_lastMatching) {
        m_lastMatching = matching;
        if (const std::optional<QDate> month = meetingSearchFollowedMonth(m_calendar.month(), matchingDates(), zone()))
            m_calendar.setMonth(*month);
    }
    invalidate();
}

void MeetingSearchViewModel::filterMayHaveChanged()
{
    const MeetingSearchFilter current = filter();
    if (current != m_lastFilter) {
        m_lastFilter = current;
        m_timeline.filterChanged();
    }
    // This handler runs from the model's own signals, so m_model is used unchecked; a caller
    // elsewhere would have to make sure a model is set. The selection is told the query even when
    // the filter compares equal.
    m_selection.queryChanged(m_model->query());
    invalidate();
}

void MeetingSearchViewModel::followRecords()
{
    QList<QUuid> ids;
    for (const MeetingRecord& record : records())
        ids << record.id;
    // The ids are compared as a list, so a new order counts as a change too. An edit that leaves
    // the ids alone skips the pruning but is still published below.
    if (ids != m_lastRecordIDs) {
        m_lastRecordIDs = ids;
        const QSet<QUuid> present(ids.begin(), ids.end());
        m_timeline.keepCollapsed(present);
        m_selection.keepOpen(present);
    }
    invalidate();
}

} // namespace korvel

#include "moc_MeetingSearchViewModel.cpp"
