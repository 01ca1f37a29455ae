/*
 * Builds the timeline from the current response: publishDays groups the hits into days and
 * meetings, turns them into display rows and hands them to m_days, while the getters pick the
 * title, content mode, footer and empty state. Folds live in m_collapsed as meeting ids and
 * outlast a rebuild of the rows, until filterChanged empties the set. The toggles change that set
 * and invalidate the view, since a fold reaches the rows when publishDays runs next.
 */
#include "Meetings/Search/Views/MeetingSearchTimelineModel.h"

#include "Core/Text/DrawnText.h"
#include "Meetings/Model/MeetingTexts.h"
#include "Meetings/Search/Views/MeetingSearchViewModel.h"
#include "Meetings/Store/MeetingStore.h"

#include <QLocale>

namespace korvel {

MeetingSearchTimelineModel::MeetingSearchTimelineModel(MeetingSearchViewModel& view) : MeetingSearchViewPart(view) {}

QString MeetingSearchTimelineModel::timelineTitle() const
{
    const MeetingSearchModel* model = m_view.searchModel();
    if (!model)
        return {};
    return model->query().isEmpty() ? meetingSearchScopeOverviewTitle(model->scope())
                                    : meetingSearchViewText("Timeline", "Heading for meeting search results");
}

bool MeetingSearchTimelineModel::showsCollapseAll() const
{
    return m_view.searchModel() && !meetingSearchCollapsibleMeetings(m_view.searchModel()->response().hits).isEmpty();
}

bool MeetingSearchTimelineModel::allMeetingsCollapsed() const
{
    return m_view.searchModel()
        && meetingSearchAllCollapsed(meetingSearchCollapsibleMeetings(m_view.searchModel()->response().hits), m_collapsed);
}

QString MeetingSearchTimelineModel::dayFilterText() const
{
    const MeetingSearchModel* model = m_view.searchModel();
    if (!model || !model->selectedDate())
        return {};
    return meetingSearchDateText(*model->selectedDate(), QStringLiteral("MMMd"), m_view.zone());
}

QString MeetingSearchTimelineModel::contentMode() const
{
    const bool hasHits = m_view.searchModel() && !m_view.searchModel()->response().hits.isEmpty();
    // Hits win over an answer, which fills the content just when the list has nothing to show.
    if (!hasHits && m_view.question()->showsAnswer())
        return QStringLiteral("answer");
    return hasHits ? QStringLiteral("list") : QStringLiteral("empty");
}

void MeetingSearchTimelineModel::publishDays()
{
    std::vector<MeetingSearchResultDay> days;
    const MeetingSearchModel* model = m_view.searchModel();
    // An empty list is published here, so that rows of an earlier response don't stay behind.
    if (!model || !m_view.store()) {
        m_days.setDays(std::move(days));
        return;
    }
    const QTimeZone timeZone = m_view.zone();
    const QString query = model->query();
    const QLocale locale;
    for (const MeetingSearchDaySection& section : meetingSearchDaySections(model->response().hits, timeZone)) {
        std::vector<MeetingSearchResultMeeting> meetings;
        for (const MeetingSearchGroup& group : section.groups) {
            // Hits of a meeting the view has no record of are left out, even if the response still
            // lists them.
            if (group.hits.isEmpty() || !m_view.hasRecord(group.meetingID))
                continue;
            const MeetingSearchHit& first = group.hits.first();
            // Every hit of a group is of the same meeting and carries its title.
            const QString title = drawnText(first.meetingTitle);
            std::vector<MeetingSearchResultItem> items;
            for (const MeetingSearchHit& hit : group.hits) {
                // A hit of kind meeting gives no item, as the meeting has its own row. It can
                // still be the first hit, so a meeting with no other hits has a firstHitId while
                // hasItems is false.
                if (hit.kind == MeetingSearchHitKind::meeting)
                    continue;
                items.push_back({hit.id, meetingSearchKindSymbol(hit.kind), drawnText(hit.snippet),
                                 meetingSearchKindTitle(hit.kind), hit.isCompleted.value_or(false),
                                 drawnText(hit.detail.value_or(QString())),
                                 hit.timestamp ? meetingDurationText(*hit.timestamp) : QString(),
                                 meetingSearchKindOpenLabel(hit.kind, title, drawnText(hit.text))});
            }
            // Counts the items, not the hits: one hit of kind meeting and two others make 2.
            const std::optional<QString> findings = meetingSearchFindingsLabel(query, int(items.size()));
            const QString startTime = meetingSearchDateText(first.startedAt, QStringLiteral("jmm"), timeZone);
            // Read before items is moved into the row below.
            const bool hasItems = !items.empty();
            meetings.push_back({group.meetingID.toString(QUuid::WithoutBraces), title,
                                drawnText(meetingSearchFactsLine(startTime, findings, first)), hasItems,
                                m_collapsed.contains(group.meetingID), first.id, std::move(items)});
        }
        // A day whose meetings were all left out gets no row, so no date stands there without
        // meetings.
        if (meetings.empty())
            continue;
        // Noon keeps the formatted date clear of midnight. The 43200 seconds are elapsed time, so
        // on a day that skips an hour in the morning this is 13:00, still the same day.
        const QDateTime noon = section.day.startOfDay(timeZone).addSecs(12 * 3600);
        days.push_back({section.day.toString(Qt::ISODate), meetingSearchDateText(noon, QStringLiteral("d"), timeZone),
                        locale.toUpper(meetingSearchDateText(noon, QStringLiteral("LLL"), timeZone)),
                        std::move(meetings)});
    }
    m_days.setDays(std::move(days));
}

QString MeetingSearchTimelineModel::footerText() const
{
    if (!m_view.searchModel())
        return {};
    const MeetingSearchResponse& response = m_view.searchModel()->response();
    // With 50 hits of 80 the footer names 50; with 80 of 80 nothing was left out and the text is
    // empty.
    if (response.hits.size() >= response.totalHitCount)
        return {};
    return meetingSearchListedText(int(response.hits.size()));
}

MeetingSearchEmptyState MeetingSearchTimelineModel::emptyState() const
{
    return meetingSearchEmptyState(m_view.searchModel() && m_view.searchModel()->isSearching(),
                                   m_view.store() && !m_view.store()->list().records().isEmpty(), m_view.filter());
}

void MeetingSearchTimelineModel::filterChanged()
{
    m_collapsed.clear();
    emit scrollToTopRequested();
}

void MeetingSearchTimelineModel::toggleCollapsed(const QString& meetingId)
{
    const QUuid id = QUuid::fromString(meetingId);
    // remove() returns false when the id was not in the set, so an open meeting is folded and a
    // folded one opened.
    if (!m_collapsed.remove(id))
        m_collapsed.insert(id);
    m_view.invalidate();
}

void MeetingSearchTimelineModel::toggleAllCollapsed()
{
    if (!m_view.searchModel())
        return;
    const QSet<QUuid> collapsible = meetingSearchCollapsibleMeetings(m_view.searchModel()->response().hits);
    // When the check finds a meeting still open, uniting folds the rest and leaves folded ones
    // alone. Subtracting removes just the collapsible ids, so folds of meetings outside this
    // response stay.
    if (meetingSearchAllCollapsed(collapsible, m_collapsed))
        m_collapsed.subtract(collapsible);
    else
        m_collapsed.unite(collapsible);
    m_view.invalidate();
}

} // namespace korvel

#include "moc_MeetingSearchTimelineModel.cpp"
