/*
 * Keeps the search inputs of the user interface and runs index builds and searches on pool
 * threads, handing the results back on the main thread. update() starts a build, and each change
 * of an input leads to search(), which waits for a short pause and for the index, then runs in the
 * background and ends in publish(). Newer work cancels older work, and a revision number keeps
 * late results from being shown. Workers use copies of the inputs and shared tasks, and the model
 * itself is touched only back on the main thread.
 */
#include "Meetings/Search/MeetingSearchModel.h"

#include "Core/MainThread.h"
#include "Meetings/Search/MeetingSearchDays.h"

#include <QPointer>
#include <QThreadPool>

#include <utility>
#include <vector>

namespace korvel {
namespace {

constexpr Duration kDebounce = std::chrono::milliseconds(130);
// Limits the hits listed, not the counts: totals and matching dates cover the rest as well.
constexpr int kResponseLimit = 200;

} // namespace

// The build of one index; its waiters run on the main thread once it has finished.
struct MeetingSearchModel::IndexTask {
    CancellationSource cancellation;
    // This flag, the index and the waiters are set in the callback posted to the main thread, not
    // by the worker, which is why they have no lock.
    bool finished = false;
    std::shared_ptr<const MeetingSearchIndex> index; // none when the build was cancelled
    std::vector<std::function<void()>> waiters;
};

struct MeetingSearchModel::SearchTask {
    CancellationSource cancellation;
    TimerHandle debounce;
    RevisionCounter::Revision revision = 0;
};

// A snapshot of the inputs, taken when the search is scheduled, so the worker never reads members
// that the main thread may be changing.
struct MeetingSearchModel::Request {
    QString query;
    MeetingSearchScope scope = MeetingSearchScope::all;
    std::optional<QString> category;
    std::optional<QString> person;
    std::optional<MeetingSearchInterval> day;
    QTimeZone zone;
};

// `all` leaves the selected day out of account and feeds the day counts; `response` is narrowed to
// that day, if there is one.
struct MeetingSearchModel::Results {
    MeetingSearchResponse all;
    MeetingSearchResponse response;
    QMap<QDate, int> dayCounts;
};

MeetingSearchModel::MeetingSearchModel(Scheduler& scheduler, QString userFullName, QTimeZone zone, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_userFullName(std::move(userFullName)), m_zone(std::move(zone))
{
}

// Running workers hold their own references to the tasks and may outlive the model. Cancelling
// makes them stop early, and their callbacks find the QPointer null.
MeetingSearchModel::~MeetingSearchModel()
{
    if (m_indexTask)
        m_indexTask->cancellation.cancel();
    if (m_searchTask)
        m_searchTask->cancellation.cancel();
}

void MeetingSearchModel::setRequestedHit(std::optional<MeetingSearchHit> hit)
{
    if (m_requestedHit == hit)
        return;
    m_requestedHit = std::move(hit);
    emit requestedHitChanged();
}

void MeetingSearchModel::setQuery(const QString& query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit queryChanged();
    // The new query is stored before the date is cleared, because clearing a set date starts a
    // search of its own. The search() that follows replaces that one before its pause is over. The
    // other setters keep this order too.
    setSelectedDate(std::nullopt);
    search();
}

void MeetingSearchModel::setScope(MeetingSearchScope scope)
{
    if (m_scope == scope)
        return;
    m_scope = scope;
    emit scopeChanged();
    setSelectedDate(std::nullopt);
    search();
}

void MeetingSearchModel::setCategory(const std::optional<QString>& category)
{
    if (m_category == category)
        return;
    m_category = category;
    emit categoryChanged();
    setSelectedDate(std::nullopt);
    search();
}

void MeetingSearchModel::setPerson(const std::optional<QString>& person)
{
    if (m_person == person)
        return;
    m_person = person;
    emit personChanged();
    setSelectedDate(std::nullopt);
    search();
}

void MeetingSearchModel::setSelectedDate(const std::optional<QDateTime>& date)
{
    if (m_selectedDate == date)
        return;
    m_selectedDate = date;
    emit selectedDateChanged();
    search();
}

QString MeetingSearchModel::scopeName() const { return rawString(m_scope); }

void MeetingSearchModel::setScopeName(const QString& name)
{
    // A name that matches no scope leaves the current one in place.
    if (const auto scope = enumFromRaw<MeetingSearchScope>(name))
        setScope(*scope);
}

void MeetingSearchModel::setCategoryName(const QString& name)
{
    // An empty string stands for no filter, since a string property cannot be unset.
    setCategory(name.isEmpty() ? std::nullopt : std::optional(name));
}

void MeetingSearchModel::setPersonName(const QString& name)
{
    setPerson(name.isEmpty() ? std::nullopt : std::optional(name));
}

void MeetingSearchModel::setSelectedDateValue(const QDateTime& date)
{
    setSelectedDate(date.isValid() ? std::optional(date) : std::nullopt);
}

void MeetingSearchModel::update(const QList<MeetingRecord>& records)
{
    if (m_indexTask)
        m_indexTask->cancellation.cancel();
    auto task = std::make_shared<IndexTask>();
    m_indexTask = task;
    QPointer<MeetingSearchModel> self(this);
    QThreadPool::globalInstance()->start(
        [task, records, userFullName = m_userFullName, token = task->cancellation.token(), self] {
            // Stays null when the build is cancelled. The callback is posted even then, so that
            // waiting searches are let go.
            std::shared_ptr<const MeetingSearchIndex> index;
            try {
                index = sharedFreedOffMainThread(
                    std::make_unique<const MeetingSearchIndex>(records, userFullName, token));
            } catch (const Cancelled&) {
            }
            postToMainThread([task, index = std::move(index), self] {
                if (!self)
                    return;
                task->finished = true;
                task->index = index;
                // The list is emptied before the waiters run, so none runs twice and a change to
                // the list meanwhile does not disturb the loop.
                for (auto& waiter : std::exchange(task->waiters, {}))
                    waiter();
            });
        });
    // A scheduled search is tied to the index task it was made with, so a new one is needed to use
    // the new index.
    search();
}

void MeetingSearchModel::search()
{
    if (m_searchTask) {
        m_searchTask->cancellation.cancel();
        m_searchTask->debounce.cancel();
    }
    // Advanced on each call, even without an index, so that results still on their way count as
    // outdated.
    const auto revision = m_revision.advance();
    if (!m_indexTask)
        return;
    Request request{m_query, m_scope, m_category, m_person, std::nullopt, m_zone};
    if (m_selectedDate)
        request.day = meetingSearchDayInterval(meetingSearchDay(*m_selectedDate, m_zone), m_zone);
    setIsSearching(true);

    auto task = std::make_shared<SearchTask>();
    task->revision = revision;
    m_searchTask = task;
    // The handle lives in the task the model holds, so the timer goes with the model.
    task->debounce = m_scheduler.after(kDebounce, [this, weakTask = std::weak_ptr(task), indexTask = m_indexTask,
                                                   request = std::move(request)] {
        // The task owns the timer handle, so a strong reference in the callback would make the two
        // keep each other alive. From here on `run` holds the task strongly, as it may have to
        // wait for the index.
        const auto task = weakTask.lock();
        if (!task || task->cancellation.isCancelled())
            return;
        const auto run = [this, task, indexTask, request] { runSearch(task, indexTask, request); };
        if (indexTask->finished)
            run();
        else
            indexTask->waiters.push_back(run);
    });
}

void MeetingSearchModel::runSearch(const std::shared_ptr<SearchTask>& task, const std::shared_ptr<IndexTask>& indexTask,
                                   const Request& request)
{
    // Time may have passed in the index's waiter list, and a newer search may have cancelled this
    // one meanwhile.
    if (task->cancellation.isCancelled())
        return;
    if (!indexTask->index) {
        // The index was cancelled under a search that was not.
        if (m_revision.isCurrent(task->revision))
            setIsSearching(false);
        return;
    }
    QPointer<MeetingSearchModel> self(this);
    QThreadPool::globalInstance()->start([task, index = indexTask->index, request, self] {
        std::optional<Results> results;
        try {
            const CancellationToken token = task->cancellation.token();
            Results computed;
            // Searched without the day, so the day counts also show the other days that have
            // matches. The second search is made only when a day is selected; otherwise the same
            // response serves for both.
            computed.all = index->search(request.query, request.scope, kResponseLimit, std::nullopt, request.category,
                                         request.person, token);
            computed.dayCounts = meetingSearchDayCounts(computed.all.matchingMeetingDates, request.zone, token);
            computed.response = request.day ? index->search(request.query, request.scope, kResponseLimit, request.day,
                                                            request.category, request.person, token)
                                            : computed.all;
            results = std::move(computed);
        } catch (const Cancelled&) {
        }
        // Checked again on the main thread, where inputs change: a search replaced while its
        // callback was queued must neither publish nor switch off the newer one's busy state.
        postToMainThread([task, index, results = std::move(results), self] {
            if (!self || task->cancellation.isCancelled())
                return;
            if (!self->m_revision.isCurrent(task->revision))
                return;
            if (results)
                self->publish(*results, index);
            else
                self->setIsSearching(false);
        });
    });
}

void MeetingSearchModel::publish(const Results& results, const std::shared_ptr<const MeetingSearchIndex>& index)
{
    // Lists and day counts are announced only when they differ, the two responses each time. The
    // busy state is cleared last, so whoever reacts to its end finds the new results in place.
    if (m_categories != index->categories()) {
        m_categories = index->categories();
        emit categoriesChanged();
    }
    if (m_people != index->people()) {
        m_people = index->people();
        emit peopleChanged();
    }
    m_allResponse = results.all;
    emit allResponseChanged();
    m_response = results.response;
    emit responseChanged();
    if (m_dayCounts != results.dayCounts) {
        m_dayCounts = results.dayCounts;
        emit dayCountsChanged();
    }
    setIsSearching(false);
}

void MeetingSearchModel::setIsSearching(bool searching)
{
    if (m_isSearching == searching)
        return;
    m_isSearching = searching;
    emit isSearchingChanged();
}

} // namespace korvel

#include "moc_MeetingSearchModel.cpp"
