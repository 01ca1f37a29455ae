#include "Meetings/Search/Views/MeetingSearchViewModel.h"

#include "Core/Locale/DateFormatting.h"
#include "Core/Text/DrawnText.h"
#include "Meetings/Model/MeetingTexts.h"
#include "Meetings/Questions/MeetingAskModel.h"
#include "Meetings/Questions/MeetingPassageSearchHit.h"
#include "Meetings/Questions/MeetingQuestionDetection.h"
#include "Meetings/Search/MeetingSearchDays.h"
#include "Meetings/Store/MeetingStore.h"

#include <QCoreApplication>
#include <QLocale>

namespace korvel {

namespace {

QString viewText(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("korvel::MeetingSearchView", text, comment);
}

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

QString formatted(const QDateTime& moment, const QString& skeleton, const QTimeZone& zone)
{
    return formatDate(ReferenceDate::fromDateTime(moment), skeleton, QLocale(), zone);
}

void dropConnections(QList<QMetaObject::Connection>& connections)
{
    for (const QMetaObject::Connection& connection : std::as_const(connections))
        QObject::disconnect(connection);
    connections.clear();
}

} // namespace

MeetingSearchViewModel::MeetingSearchViewModel(QObject* parent)
    : QObject(parent), m_now([] { return QDateTime::currentDateTime(); })
{
    const QDate today = QDate::currentDate();
    m_month = QDate(today.year(), today.month(), 1);
    connect(this, &MeetingSearchViewModel::changed, this, &MeetingSearchViewModel::refreshCalendarCells);
    refreshCalendarCells();
}

MeetingSearchViewModel::~MeetingSearchViewModel() = default;

void MeetingSearchViewModel::setModel(QObject* object)
{
    auto* model = qobject_cast<MeetingSearchModel*>(object);
    if (m_model == model)
        return;
    dropConnections(m_modelConnections);
    m_model = model;
    if (model) {
        m_modelConnections << connect(model, &MeetingSearchModel::queryChanged, this, [this] {
            if (m_ask && m_model->query().trimmed().isEmpty())
                m_ask->clear();
            filterMayHaveChanged();
        });
        for (auto signal : {&MeetingSearchModel::scopeChanged, &MeetingSearchModel::categoryChanged,
                            &MeetingSearchModel::personChanged, &MeetingSearchModel::selectedDateChanged})
            m_modelConnections << connect(model, signal, this, &MeetingSearchViewModel::filterMayHaveChanged);
        m_modelConnections << connect(model, &MeetingSearchModel::requestedHitChanged, this,
                                      &MeetingSearchViewModel::takeRequestedHit);
        m_modelConnections << connect(model, &MeetingSearchModel::allResponseChanged, this,
                                      &MeetingSearchViewModel::followMatches);
        for (auto signal : {&MeetingSearchModel::responseChanged, &MeetingSearchModel::dayCountsChanged,
                            &MeetingSearchModel::categoriesChanged, &MeetingSearchModel::peopleChanged,
                            &MeetingSearchModel::isSearchingChanged})
            m_modelConnections << connect(model, signal, this, &MeetingSearchViewModel::invalidate);
        m_lastFilter = filter();
        m_lastMatching = {};
        for (auto it = model->allResponse().matchingMeetingDates.begin();
             it != model->allResponse().matchingMeetingDates.end(); ++it)
            m_lastMatching.insert(it.key());
    }
    emit modelChanged();
    invalidate();
    takeRequestedHit();
}

QObject* MeetingSearchViewModel::storeObject() const
{
    return m_store.data();
}

void MeetingSearchViewModel::setStore(QObject* object)
{
    auto* store = qobject_cast<MeetingStore*>(object);
    if (m_store == store)
        return;
    dropConnections(m_storeConnections);
    m_store = store;
    m_detail.setStore(store);
    if (store) {
        m_storeConnections << connect(&store->list(), &MeetingList::recordsChanged, this,
                                      &MeetingSearchViewModel::followRecords);
        m_storeConnections << connect(&store->recording(), &MeetingRecordingControl::errorMessageChanged, this,
                                      &MeetingSearchViewModel::invalidate);
        m_lastRecordIDs.clear();
        for (const MeetingRecord& record : store->list().records())
            m_lastRecordIDs << record.id;
    }
    emit storeChanged();
    invalidate();
}

QObject* MeetingSearchViewModel::askObject() const
{
    return m_ask.data();
}

void MeetingSearchViewModel::setAsk(QObject* object)
{
    auto* ask = qobject_cast<MeetingAskModel*>(object);
    if (m_ask == ask)
        return;
    dropConnections(m_askConnections);
    m_ask = ask;
    if (ask)
        m_askConnections << connect(ask, &MeetingAskModel::stateChanged, this, &MeetingSearchViewModel::invalidate);
    emit askChanged();
    invalidate();
}

void MeetingSearchViewModel::setWidth(double width)
{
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

void MeetingSearchViewModel::invalidate()
{
    publishDays();
    emit changed();
}

QDateTime MeetingSearchViewModel::now() const
{
    return m_now();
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

// Field, counts and error.

bool MeetingSearchViewModel::showsSearchProgress() const
{
    return m_model && m_model->isSearching() && m_store && !m_store->list().records().isEmpty();
}

bool MeetingSearchViewModel::showsAsk() const
{
    return m_model && !m_model->query().trimmed().isEmpty();
}

bool MeetingSearchViewModel::showsClear() const
{
    return m_model && !m_model->query().isEmpty();
}

int MeetingSearchViewModel::meetingCount() const
{
    return m_model ? int(m_model->allResponse().matchingMeetingDates.size()) : 0;
}

int MeetingSearchViewModel::totalHitCount() const
{
    return m_model ? m_model->allResponse().totalHitCount : 0;
}

std::optional<int> MeetingSearchViewModel::meetingsFoundByAsking() const
{
    if (!m_ask || m_ask->state() != MeetingAskModel::State::searched || totalHitCount() > 0)
        return std::nullopt;
    return m_ask->sources()->count();
}

QString MeetingSearchViewModel::meetingCountText() const
{
    return meetingSearchMeetingCountText(meetingsFoundByAsking().value_or(meetingCount()));
}

QString MeetingSearchViewModel::hitCountText() const
{
    return meetingSearchHitCountText(m_model ? m_model->query() : QString(), totalHitCount());
}

bool MeetingSearchViewModel::showsHitCount() const
{
    return m_model && meetingSearchShowsHitCount(m_model->query(), m_model->scope()) && !meetingsFoundByAsking();
}

QString MeetingSearchViewModel::errorMessage() const
{
    return m_store ? m_store->recording().errorMessage().value_or(QString()) : QString();
}

int MeetingSearchViewModel::scopeIndex() const
{
    return m_model ? int(m_model->scope()) : 0;
}

// Menus.

QString MeetingSearchViewModel::topicLabel() const
{
    return hasTopic() ? drawnText(*m_model->category()) : viewText("All topics");
}

bool MeetingSearchViewModel::hasTopic() const
{
    return m_model && m_model->category().has_value();
}

bool MeetingSearchViewModel::topicEnabled() const
{
    return m_model && (!m_model->categories().isEmpty() || hasTopic());
}

QString MeetingSearchViewModel::topicHelp() const
{
    return m_model && !m_model->categories().isEmpty()
        ? viewText("Filter meetings by topic")
        : viewText("Add topics in a meeting to organize projects, clients, or subjects.");
}

QStringList MeetingSearchViewModel::topicOptions() const
{
    return QStringList{viewText("All topics")} + (m_model ? drawnTexts(m_model->categories()) : QStringList());
}

QString MeetingSearchViewModel::personLabel() const
{
    return hasPerson() ? drawnText(*m_model->person())
                       : viewText("Everyone", "Meeting search filter: meetings with anyone");
}

bool MeetingSearchViewModel::hasPerson() const
{
    return m_model && m_model->person().has_value();
}

bool MeetingSearchViewModel::personEnabled() const
{
    return m_model && (!m_model->people().isEmpty() || hasPerson());
}

QString MeetingSearchViewModel::personHelp() const
{
    return m_model && !m_model->people().isEmpty()
        ? viewText("Show meetings with one person, and what they said and took on")
        : viewText("Name speakers or record calendar meetings to filter by person.");
}

QStringList MeetingSearchViewModel::personOptions() const
{
    return QStringList{viewText("Everyone", "Meeting search filter: meetings with anyone")}
        + (m_model ? drawnTexts(m_model->people()) : QStringList());
}

// Sidebar and calendar.

bool MeetingSearchViewModel::hasDay() const
{
    return m_model && m_model->selectedDate().has_value();
}

QString MeetingSearchViewModel::legendText() const
{
    return m_model && !m_model->query().isEmpty() ? viewText("Days matching your search") : viewText("Days with saved meetings");
}

QString MeetingSearchViewModel::monthTitle() const
{
    return formatted(m_month.startOfDay(zone()).addSecs(12 * 3600), QStringLiteral("LLLL"), zone());
}

QString MeetingSearchViewModel::yearText() const
{
    return formatted(m_month.startOfDay(zone()).addSecs(12 * 3600), QStringLiteral("y"), zone());
}

QStringList MeetingSearchViewModel::weekdaySymbols() const
{
    return meetingSearchWeekdaySymbols(QLocale());
}

void MeetingSearchViewModel::refreshCalendarCells()
{
    const QTimeZone timeZone = zone();
    const QDate today = now().toTimeZone(timeZone).date();
    const std::optional<QDate> selected = filter().date;
    const QMap<QDate, int> counts = m_model ? m_model->dayCounts() : QMap<QDate, int>();
    std::vector<QVariantMap> cells;
    for (int day : meetingSearchMonthCells(m_month, QLocale().firstDayOfWeek())) {
        const int cell = int(cells.size());
        if (day == 0) {
            cells.push_back({{QStringLiteral("cell"), cell},
                             {QStringLiteral("day"), 0},
                             {QStringLiteral("dateKey"), QString()},
                             {QStringLiteral("meetingCount"), 0},
                             {QStringLiteral("isSelected"), false},
                             {QStringLiteral("isToday"), false},
                             {QStringLiteral("accessibleName"), QString()}});
            continue;
        }
        const QDate date(m_month.year(), m_month.month(), day);
        const int count = counts.value(date, 0);
        const QString name = formatDate(ReferenceDate::fromDateTime(date.startOfDay(timeZone)), DateStyle::fullStyle,
                                        DateStyle::none, QLocale(), timeZone)
            + QStringLiteral(", ") + QString::number(count) + viewText(" matching meetings");
        cells.push_back({{QStringLiteral("cell"), cell},
                         {QStringLiteral("day"), day},
                         {QStringLiteral("dateKey"), date.toString(Qt::ISODate)},
                         {QStringLiteral("meetingCount"), count},
                         {QStringLiteral("isSelected"), selected == date},
                         {QStringLiteral("isToday"), date == today},
                         {QStringLiteral("accessibleName"), name}});
    }
    m_calendarCells.setRows(std::move(cells));
}

// Timeline.

QString MeetingSearchViewModel::timelineTitle() const
{
    if (!m_model)
        return {};
    return m_model->query().isEmpty() ? meetingSearchScopeOverviewTitle(m_model->scope())
                                      : viewText("Timeline", "Heading for meeting search results");
}

bool MeetingSearchViewModel::showsCollapseAll() const
{
    return m_model && !meetingSearchCollapsibleMeetings(m_model->response().hits).isEmpty();
}

bool MeetingSearchViewModel::allMeetingsCollapsed() const
{
    return m_model && meetingSearchAllCollapsed(meetingSearchCollapsibleMeetings(m_model->response().hits), m_collapsed);
}

QString MeetingSearchViewModel::dayFilterText() const
{
    if (!m_model || !m_model->selectedDate())
        return {};
    return formatted(*m_model->selectedDate(), QStringLiteral("MMMd"), zone());
}

bool MeetingSearchViewModel::showsAnswer() const
{
    return m_ask && m_ask->state() != MeetingAskModel::State::idle;
}

QString MeetingSearchViewModel::contentMode() const
{
    const bool hasHits = m_model && !m_model->response().hits.isEmpty();
    if (!hasHits && showsAnswer())
        return QStringLiteral("answer");
    return hasHits ? QStringLiteral("list") : QStringLiteral("empty");
}

void MeetingSearchViewModel::publishDays()
{
    std::vector<MeetingSearchResultDay> days;
    if (!m_model || !m_store) {
        m_days.setDays(std::move(days));
        return;
    }
    const QTimeZone timeZone = zone();
    const QString query = m_model->query();
    const QLocale locale;
    for (const MeetingSearchDaySection& section : meetingSearchDaySections(m_model->response().hits, timeZone)) {
        std::vector<MeetingSearchResultMeeting> meetings;
        for (const MeetingSearchGroup& group : section.groups) {
            if (group.hits.isEmpty() || !hasRecord(group.meetingID))
                continue;
            const MeetingSearchHit& first = group.hits.first();
            // Every hit of a group is of the same meeting and carries its title.
            const QString title = drawnText(first.meetingTitle);
            std::vector<MeetingSearchResultItem> items;
            for (const MeetingSearchHit& hit : group.hits) {
                if (hit.kind == MeetingSearchHitKind::meeting)
                    continue;
                items.push_back({hit.id, meetingSearchKindSymbol(hit.kind), drawnText(hit.snippet),
                                 meetingSearchKindTitle(hit.kind), hit.isCompleted.value_or(false),
                                 drawnText(hit.detail.value_or(QString())),
                                 hit.timestamp ? meetingDurationText(*hit.timestamp) : QString(),
                                 meetingSearchKindOpenLabel(hit.kind, title, drawnText(hit.text))});
            }
            const std::optional<QString> findings = meetingSearchFindingsLabel(query, int(items.size()));
            const QString startTime = formatted(first.startedAt, QStringLiteral("jmm"), timeZone);
            const bool hasItems = !items.empty();
            meetings.push_back({idText(group.meetingID), title,
                                drawnText(meetingSearchFactsLine(startTime, findings, first)), hasItems,
                                m_collapsed.contains(group.meetingID), first.id, std::move(items)});
        }
        if (meetings.empty())
            continue;
        const QDateTime noon = section.day.startOfDay(timeZone).addSecs(12 * 3600);
        days.push_back({section.day.toString(Qt::ISODate), formatted(noon, QStringLiteral("d"), timeZone),
                        locale.toUpper(formatted(noon, QStringLiteral("LLL"), timeZone)), std::move(meetings)});
    }
    m_days.setDays(std::move(days));
}

QString MeetingSearchViewModel::footerText() const
{
    if (!m_model)
        return {};
    const MeetingSearchResponse& response = m_model->response();
    if (response.hits.size() >= response.totalHitCount)
        return {};
    return meetingSearchListedText(int(response.hits.size()));
}

MeetingSearchEmptyState MeetingSearchViewModel::emptyState() const
{
    return meetingSearchEmptyState(m_model && m_model->isSearching(), m_store && !m_store->list().records().isEmpty(),
                                   filter());
}

// Actions.

void MeetingSearchViewModel::submit()
{
    if (m_model && MeetingQuestionDetection::looksLikeQuestion(m_model->query()))
        askNow();
}

void MeetingSearchViewModel::askNow()
{
    if (!m_model || !m_ask || !m_store)
        return;
    m_ask->ask(m_model->query(), m_store->list().records(), m_store->processing().localeIdentifier());
}

void MeetingSearchViewModel::clearQuery()
{
    if (m_model)
        m_model->setQuery(QString());
    emit focusSearchRequested();
}

void MeetingSearchViewModel::dismissError()
{
    if (m_store)
        m_store->recording().setErrorMessage(std::nullopt);
}

void MeetingSearchViewModel::chooseScope(int index)
{
    const auto cases = allCases<MeetingSearchScope>();
    if (m_model && index >= 0 && index < int(cases.size()))
        m_model->setScope(cases[std::size_t(index)]);
}

int MeetingSearchViewModel::moveScope(int step)
{
    const int index = meetingSearchMovedIndex(scopeIndex(), step, int(allCases<MeetingSearchScope>().size()));
    chooseScope(index);
    return index;
}

void MeetingSearchViewModel::chooseTopic(int index)
{
    if (!m_model)
        return;
    const QStringList& options = m_model->categories();
    m_model->setCategory(index >= 1 && index <= options.size() ? std::optional(options[index - 1]) : std::nullopt);
}

void MeetingSearchViewModel::choosePerson(int index)
{
    if (!m_model)
        return;
    const QStringList& options = m_model->people();
    m_model->setPerson(index >= 1 && index <= options.size() ? std::optional(options[index - 1]) : std::nullopt);
}

void MeetingSearchViewModel::setMonth(const QDate& day)
{
    const QDate month(day.year(), day.month(), 1);
    if (month == m_month)
        return;
    m_month = month;
    invalidate();
}

void MeetingSearchViewModel::stepMonth(int step)
{
    m_direction = step < 0 ? -1 : 1;
    setMonth(m_month.addMonths(step));
    emit changed();
}

void MeetingSearchViewModel::toggleDay(const QString& key)
{
    const QDate day = QDate::fromString(key, Qt::ISODate);
    if (!m_model || !day.isValid())
        return;
    if (filter().date == day)
        m_model->setSelectedDate(std::nullopt);
    else
        m_model->setSelectedDate(day.startOfDay(zone()));
}

void MeetingSearchViewModel::showAllDates()
{
    if (!m_model)
        return;
    m_model->setSelectedDate(std::nullopt);
    const std::optional<QDate> target = m_model->selectedDate()
        ? std::optional(meetingSearchDay(*m_model->selectedDate(), zone()))
        : meetingSearchNewestDay(matchingDates(), zone());
    if (target)
        setMonth(*target);
}

void MeetingSearchViewModel::clearDay()
{
    if (m_model)
        m_model->setSelectedDate(std::nullopt);
}

void MeetingSearchViewModel::toggleCollapsed(const QString& meetingId)
{
    const QUuid id = QUuid::fromString(meetingId);
    if (!m_collapsed.remove(id))
        m_collapsed.insert(id);
    invalidate();
}

void MeetingSearchViewModel::toggleAllCollapsed()
{
    if (!m_model)
        return;
    const QSet<QUuid> collapsible = meetingSearchCollapsibleMeetings(m_model->response().hits);
    if (meetingSearchAllCollapsed(collapsible, m_collapsed))
        m_collapsed.subtract(collapsible);
    else
        m_collapsed.unite(collapsible);
    invalidate();
}

void MeetingSearchViewModel::showAllMeetings()
{
    if (m_model) {
        m_model->setQuery(QString());
        m_model->setCategory(std::nullopt);
        m_model->setPerson(std::nullopt);
        m_model->setSelectedDate(std::nullopt);
        m_model->setScope(MeetingSearchScope::all);
    }
    emit focusSearchRequested();
}

void MeetingSearchViewModel::open(const MeetingSearchHit& hit)
{
    setSelectedHit(hit);
}

void MeetingSearchViewModel::openHit(const QString& hitId)
{
    if (!m_model)
        return;
    for (const MeetingSearchHit& hit : m_model->response().hits)
        if (hit.id == hitId)
            return open(hit);
}

void MeetingSearchViewModel::openSource(int index)
{
    if (!m_ask)
        return;
    const std::optional<MeetingQuestionPassage> passage = m_ask->source(index);
    if (!passage)
        return;
    setMonth(passage->date.toDateTime().toTimeZone(zone()).date());
    open(searchHit(*passage));
}

void MeetingSearchViewModel::closeDetail()
{
    if (!m_selectedHit)
        return;
    m_detail.closed();
    setSelectedHit(std::nullopt);
}

void MeetingSearchViewModel::shown()
{
    emit focusSearchRequested();
    if (m_model) {
        const std::optional<QDate> target = m_model->selectedDate()
            ? std::optional(meetingSearchDay(*m_model->selectedDate(), zone()))
            : meetingSearchNewestDay(matchingDates(), zone());
        if (target)
            setMonth(*target);
    }
    takeRequestedHit();
}

void MeetingSearchViewModel::setSelectedHit(std::optional<MeetingSearchHit> hit)
{
    if (m_selectedHit == hit)
        return;
    m_selectedHit = std::move(hit);
    m_detail.setHit(m_selectedHit, m_model ? m_model->query() : QString());
    emit selectionChanged();
}

// Reactions.

void MeetingSearchViewModel::takeRequestedHit()
{
    if (!m_model || !m_model->requestedHit())
        return;
    const MeetingSearchHit hit = *m_model->requestedHit();
    setMonth(hit.startedAt.toTimeZone(zone()).date());
    open(hit);
    m_model->setRequestedHit(std::nullopt);
}

void MeetingSearchViewModel::followMatches()
{
    QSet<QUuid> matching;
    if (m_model)
        for (auto it = m_model->allResponse().matchingMeetingDates.begin();
             it != m_model->allResponse().matchingMeetingDates.end(); ++it)
            matching.insert(it.key());
    if (matching != m_lastMatching) {
        m_lastMatching = matching;
        if (const std::optional<QDate> month = meetingSearchFollowedMonth(m_month, matchingDates(), zone()))
            setMonth(*month);
    }
    invalidate();
}

void MeetingSearchViewModel::filterMayHaveChanged()
{
    const MeetingSearchFilter current = filter();
    if (current != m_lastFilter) {
        m_lastFilter = current;
        m_collapsed.clear();
        emit scrollToTopRequested();
    }
    if (m_selectedHit)
        m_detail.setHit(m_selectedHit, m_model->query());
    invalidate();
}

void MeetingSearchViewModel::followRecords()
{
    QList<QUuid> ids;
    for (const MeetingRecord& record : records())
        ids << record.id;
    if (ids != m_lastRecordIDs) {
        m_lastRecordIDs = ids;
        const QSet<QUuid> present(ids.begin(), ids.end());
        m_collapsed.intersect(present);
        if (m_selectedHit && !present.contains(m_selectedHit->meetingID))
            setSelectedHit(std::nullopt);
    }
    invalidate();
}

} // namespace korvel

#include "moc_MeetingSearchViewModel.cpp"
