#pragma once
// The state behind the meeting search window: the query and filters the window's controls
// set, an index rebuilt from every new list of records, and the results of the
// last completed search over all days and over the selected day. The index is built and
// searched on worker threads; a search runs 0.13 s after the last change, and only the
// latest search publishes.

#include "Core/Cancellation.h"
#include "Core/Clock.h"
#include "Core/Revision.h"
#include "Meetings/Search/MeetingSearchIndex.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <optional>

namespace korvel {

class MeetingSearchModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString scope READ scopeName WRITE setScopeName NOTIFY scopeChanged)
    // The chosen topic and person; empty for none.
    Q_PROPERTY(QString category READ categoryName WRITE setCategoryName NOTIFY categoryChanged)
    Q_PROPERTY(QString person READ personName WRITE setPersonName NOTIFY personChanged)
    Q_PROPERTY(QStringList categories READ categories NOTIFY categoriesChanged)
    Q_PROPERTY(QStringList people READ people NOTIFY peopleChanged)
    // The chosen day, as a moment in it; invalid for none.
    Q_PROPERTY(QDateTime selectedDate READ selectedDateValue WRITE setSelectedDateValue NOTIFY selectedDateChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
public:
    // `userFullName` is kept out of the people lists; days are those of `zone`. Nothing is
    // searched before the first update().
    MeetingSearchModel(Scheduler& scheduler, QString userFullName, QTimeZone zone = QTimeZone::systemTimeZone(),
                       QObject* parent = nullptr);
    ~MeetingSearchModel() override;

    // An item the window is asked to open; the window takes it and sets it back to none.
    const std::optional<MeetingSearchHit>& requestedHit() const { return m_requestedHit; }
    void setRequestedHit(std::optional<MeetingSearchHit> hit);

    // A change of the query, scope, topic or person clears the day and searches; a change
    // of the day searches. Setting the value it has changes nothing.
    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    MeetingSearchScope scope() const { return m_scope; }
    void setScope(MeetingSearchScope scope);
    const std::optional<QString>& category() const { return m_category; }
    void setCategory(const std::optional<QString>& category);
    const std::optional<QString>& person() const { return m_person; }
    void setPerson(const std::optional<QString>& person);
    const std::optional<QDateTime>& selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const std::optional<QDateTime>& date);

    // The index's lists, as of the last completed search.
    const QStringList& categories() const { return m_categories; }
    const QStringList& people() const { return m_people; }
    // The results for the selected day; with no day, the same as allResponse().
    const MeetingSearchResponse& response() const { return m_response; }
    const MeetingSearchResponse& allResponse() const { return m_allResponse; }
    // Matching meetings per local day of the all-days search.
    const QMap<QDate, int>& dayCounts() const { return m_dayCounts; }
    bool isSearching() const { return m_isSearching; }
    const QTimeZone& timeZone() const { return m_zone; }

    // Rebuilds the index from `records` and searches again.
    void update(const QList<MeetingRecord>& records);

    QString scopeName() const;
    void setScopeName(const QString& name);
    QString categoryName() const { return m_category.value_or(QString()); }
    void setCategoryName(const QString& name);
    QString personName() const { return m_person.value_or(QString()); }
    void setPersonName(const QString& name);
    QDateTime selectedDateValue() const { return m_selectedDate.value_or(QDateTime()); }
    void setSelectedDateValue(const QDateTime& date);

signals:
    void requestedHitChanged();
    void queryChanged();
    void scopeChanged();
    void categoryChanged();
    void categoriesChanged();
    void personChanged();
    void peopleChanged();
    void selectedDateChanged();
    void responseChanged();
    void allResponseChanged();
    void dayCountsChanged();
    void isSearchingChanged();

private:
    struct IndexTask;
    struct SearchTask;
    struct Request;
    struct Results;

    void search();
    void runSearch(const std::shared_ptr<SearchTask>& task, const std::shared_ptr<IndexTask>& indexTask,
                   const Request& request);
    void publish(const Results& results, const std::shared_ptr<const MeetingSearchIndex>& index);
    void setIsSearching(bool searching);

    Scheduler& m_scheduler;
    QString m_userFullName;
    QTimeZone m_zone;

    std::optional<MeetingSearchHit> m_requestedHit;
    QString m_query;
    MeetingSearchScope m_scope = MeetingSearchScope::all;
    std::optional<QString> m_category;
    QStringList m_categories;
    std::optional<QString> m_person;
    QStringList m_people;
    std::optional<QDateTime> m_selectedDate;
    MeetingSearchResponse m_response;
    MeetingSearchResponse m_allResponse;
    QMap<QDate, int> m_dayCounts;
    bool m_isSearching = false;

    std::shared_ptr<IndexTask> m_indexTask;
    std::shared_ptr<SearchTask> m_searchTask;
    RevisionCounter m_revision;
};

} // namespace korvel
