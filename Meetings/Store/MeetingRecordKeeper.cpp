/*
 * Holds the meeting records in memory and mirrors them to the repository: the load fills the list,
 * an edit changes it and signals, and a save then carries a fresh revision to disk. A save is
 * tracked by a token until it ends and by its meeting's newest revision, so an outdated result
 * can't decide whether that meeting is stored. Meetings whose newest save failed gather in a map
 * served by one shared retry timer. The set of ids being deleted holds back edits, retries and
 * load-time name completion, while set-aside notes go only into the copy that is written.
 */
#include "Meetings/Store/MeetingRecordKeeper.h"

#include "Core/ParallelFor.h"
#include "Core/Text/CodePointOrder.h"
#include "Meetings/Model/MeetingSpeakerNames.h"
#include "Meetings/Store/MeetingStoreMessages.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace korvel {

MeetingRecordKeeper::MeetingRecordKeeper(const QString& directory, MeetingRepository::TrashItem trashItem,
                                         std::function<QString()> accountName, Scheduler& scheduler, QObject* parent)
    : QObject(parent),
      m_accountName(std::move(accountName)),
      m_scheduler(scheduler),
      m_repository(directory, std::move(trashItem))
{
}

void MeetingRecordKeeper::load()
{
    // The loading flag is true from construction, so nothing is raised here; finishLoading()
    // lowers it on both the good and the failed path.
    m_repository.load(this, [this](Outcome<MeetingRepository::LoadResult> outcome) { libraryLoaded(std::move(outcome)); });
}

namespace {

// The user's own names in a meeting: the event's current user, then the account name.
QStringList ownNames(const MeetingRecord& record, const QString& accountName)
{
    QStringList names;
    // Blank names are dropped but equal ones are not merged: a current user "Ana " and an account
    // name "Ana" give two entries "Ana".
    for (const QString& name : {record.event.currentUser.value_or(QString()), accountName}) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            names.append(trimmed);
    }
    return names;
}

struct CompletedSpeakers {
    QUuid id;
    QList<MeetingSpeaker> before; // what the completion started from
    QList<MeetingSpeaker> after;
};

// Speaker names completed from the attendees and talk time, for the ready meetings whose
// names change, in the records' order. Reads every transcript, so it runs off the main
// thread, several records at once.
QList<CompletedSpeakers> completedSpeakers(const QList<MeetingRecord>& records, const QString& accountName)
{
    // One slot per record lets the parallel passes write without a lock, and reading the slots by
    // index afterwards keeps the records' order whichever pass ends first.
    std::vector<std::optional<CompletedSpeakers>> completions(size_t(records.size()));
    parallelFor(records.size(), [&](qsizetype i) {
        const MeetingRecord& record = records[i];
        if (record.status != MeetingStatus::ready)
            return;
        QList<MeetingSpeaker> completed = MeetingSpeakerNames::completingNames(
            record.speakers, record.event.expectedAttendees(), ownNames(record, accountName),
            MeetingSpeakerNames::talkTime(record.transcript));
        // An unchanged list leaves its slot empty, so the load saves no meeting whose names stay
        // the same.
        if (completed != record.speakers)
            completions[size_t(i)] = CompletedSpeakers{record.id, record.speakers, std::move(completed)};
    });
    QList<CompletedSpeakers> changes;
    for (std::optional<CompletedSpeakers>& completion : completions)
        if (completion)
            changes.append(*std::move(completion));
    return changes;
}

} // namespace

void MeetingRecordKeeper::libraryLoaded(Outcome<MeetingRepository::LoadResult> outcome)
{
    if (!outcome.ok()) {
        setErrorMessage(meetingStoreText("Meeting recordings could not be loaded. ")
                        + describeMeetingStoreError(outcome.error()));
        // A failed load ends the loading state too; otherwise isLoading() would stay true and the
        // recorder would refuse to start for good.
        finishLoading();
        return;
    }
    MeetingRepository::LoadResult& result = outcome.get();
    m_records = std::move(result.records);
    emit recordsChanged();
    emit recordsStored();
    if (!result.messages.isEmpty())
        setErrorMessage(result.messages.join(QLatin1Char('\n')));
    // The account name may come from the account database, so it is read on the worker too.
    m_fileWorker.run([loaded = m_records, accountName = m_accountName] { return completedSpeakers(loaded, accountName()); },
                     this, [this](Outcome<QList<CompletedSpeakers>> changes) {
                         // When the worker failed, the names stay as loaded and loading still ends
                         // below.
                         if (changes.ok())
                             for (const CompletedSpeakers& change : changes.get()) {
                                 // A rename or deletion since the load wins over the completion.
                                 MeetingRecord* current = record(change.id);
                                 if (!current || current->speakers != change.before || m_deletingIDs.contains(change.id))
                                     continue;
                                 // Only the speakers are taken over, because the worker saw a copy
                                 // of the records; other edits made since then stay.
                                 current->speakers = change.after;
                                 emit recordsChanged();
                                 persist(*current);
                             }
                         finishLoading();
                     });
}

void MeetingRecordKeeper::finishLoading()
{
    // Lowered before the signals, so a slot that asks isLoading() gets the new answer.
    m_isLoading = false;
    emit isLoadingChanged();
    emit loaded();
}

MeetingRecord* MeetingRecordKeeper::record(const QUuid& id)
{
    // The pointer leads into the list and holds only until the list changes. Looping over the
    // non-const list also detaches it from copies that share its data, such as the one the load
    // worker reads.
    for (MeetingRecord& record : m_records) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

void MeetingRecordKeeper::persist(const MeetingRecord& record)
{
    save(record);
    emit recordsStored();
}

void MeetingRecordKeeper::save(const MeetingRecord& record)
{
    const QUuid id = record.id;
    const qint64 revision = nextRevision();
    // Replaces the number of any earlier save of this meeting still under way, whose result then
    // no longer counts.
    m_lastSaveRevisions[id] = revision;
    // The key is a token, not the meeting's id, since one meeting can have several saves under way
    // at once.
    const QUuid token = QUuid::createUuid();
    MeetingStoreTaskHandle task = std::make_shared<MeetingStoreTask>();
    m_saveTasks[token] = task;
    emit busyMayHaveChanged();
    // While new notes are pending, the file keeps the notes they replace until they arrive.
    MeetingRecord saved = record;
    // Only the copy gets the old notes back; the record in the list stays without a summary.
    if (const auto aside = m_setAsideSummaries.find(id); !saved.summary && aside != m_setAsideSummaries.end())
        saved.summary = aside->second;
    m_repository.save(saved, revision, this, [this, token, task, id, revision](Outcome<void> outcome) {
        // The failure state is settled before the task ends, so whoever waits in whenSaved()
        // already finds it up to date.
        saveEnded(id, revision, outcome.ok() ? std::nullopt
                                             : std::optional<QString>(describeMeetingStoreError(outcome.error())));
        m_saveTasks.erase(token);
        MeetingStoreTaskHandle none;
        finishMeetingStoreTask(none, task);
        emit busyMayHaveChanged();
    });
}

void MeetingRecordKeeper::saveEnded(const QUuid& id, qint64 revision, const std::optional<QString>& failure)
{
    if (failure) {
        m_saveErrorMessage = meetingStoreText("Meeting changes could not be saved. ") + *failure;
        setErrorMessage(m_saveErrorMessage);
    }
    // Each save writes the whole record, so only the newest save of a meeting tells whether it is on disk.
    const auto last = m_lastSaveRevisions.find(id);
    // With saves 7 and 8 of one meeting under way, the map holds 8: the end of 7 stops here and 8
    // decides. A forgotten meeting has no entry and stops here too.
    if (last == m_lastSaveRevisions.end() || last->second != revision)
        return;
    // A missing entry means that no save of this meeting is under way, which saveUnsavedAgain()
    // relies on.
    m_lastSaveRevisions.erase(last);
    if (failure) {
        m_saveFailures[id] = *failure;
        emit saveFailuresChanged();
        scheduleRetry();
        return;
    }
    if (m_saveFailures.erase(id) > 0)
        emit saveFailuresChanged();
    // While another meeting is still unsaved, the timer, the grown delay and the error line stay.
    if (!m_saveFailures.empty())
        return;
    m_retryTimer.cancel();
    m_retryDelay = kFirstRetryDelay;
    // Clears the line only if it still shows the save failure; a later message about something
    // else is left alone.
    if (m_saveErrorMessage && m_errorMessage == m_saveErrorMessage)
        setErrorMessage(std::nullopt);
    m_saveErrorMessage.reset();
}

void MeetingRecordKeeper::scheduleRetry()
{
    // One timer serves all unsaved meetings, and a further failure doesn't push a running one
    // back.
    if (m_isQuitting || m_retryTimer.isActive())
        return;
    m_retryTimer = m_scheduler.after(seconds(m_retryDelay), [this] {
        // The delay doubles as the timer fires, before the saves go out, so repeated failures wait
        // 5, 10, 20, 40, then 60 seconds each time.
        m_retryDelay = std::min(2 * m_retryDelay, kLongestRetryDelay);
        saveUnsavedAgain();
    });
}

void MeetingRecordKeeper::saveUnsavedAgain()
{
    m_retryTimer.cancel();
    bool forgotten = false;
    bool waiting = false;
    for (auto failed = m_saveFailures.begin(); failed != m_saveFailures.end();) {
        const QUuid id = failed->first;
        const MeetingRecord* r = record(id);
        if (!r) {
            failed = m_saveFailures.erase(failed);
            forgotten = true;
            continue;
        }
        // Moved on before save() runs, so the loop no longer depends on this entry.
        ++failed;
        // A meeting being deleted only asks for another timer, and one with a save under way is
        // skipped because that save's result will settle its entry.
        if (m_deletingIDs.contains(id))
            waiting = true; // kept while its deletion may still fail
        else if (!m_lastSaveRevisions.count(id))
            save(*r);
    }
    if (forgotten)
        emit saveFailuresChanged();
    if (waiting)
        scheduleRetry();
}

std::optional<QString> MeetingRecordKeeper::saveFailure(const QUuid& id) const
{
    const auto failed = m_saveFailures.find(id);
    return failed != m_saveFailures.end() ? std::optional<QString>(failed->second) : std::nullopt;
}

void MeetingRecordKeeper::setQuitting()
{
    // From here scheduleRetry() declines, but a direct call of saveUnsavedAgain() still saves.
    m_isQuitting = true;
    m_retryTimer.cancel();
}

void MeetingRecordKeeper::updateRecord(const QUuid& id, const std::function<void(MeetingRecord&)>& change)
{
    if (m_deletingIDs.contains(id))
        return;
    MeetingRecord* r = record(id);
    if (!r)
        return;
    change(*r);
    emit recordsChanged();
    persist(*r);
}

void MeetingRecordKeeper::insertFirst(const MeetingRecord& record)
{
    m_records.insert(0, record);
    emit recordsChanged();
    persist(record);
}

void MeetingRecordKeeper::forget(const QUuid& id)
{
    if (m_records.removeIf([&](const MeetingRecord& r) { return r.id == id; }) > 0)
        emit recordsChanged();
    // Results of saves still under way then find no entry in saveEnded() and can't list a failure
    // for a meeting that is gone.
    m_lastSaveRevisions.erase(id);
    if (m_saveFailures.erase(id) > 0)
        emit saveFailuresChanged();
    emit recordsStored();
}

void MeetingRecordKeeper::saveEditedRecord(const MeetingRecord& record)
{
    // The reference may lead into the list, which a slot could change during the signal, so a copy
    // is taken first.
    const MeetingRecord saved = record;
    emit recordsChanged();
    persist(saved);
}

std::optional<MeetingSummary> MeetingRecordKeeper::takeSetAsideSummary(const QUuid& id)
{
    const auto aside = m_setAsideSummaries.find(id);
    if (aside == m_setAsideSummaries.end())
        return std::nullopt;
    MeetingSummary summary = aside->second;
    m_setAsideSummaries.erase(aside);
    return summary;
}

void MeetingRecordKeeper::restoreSetAsideSummary(const QUuid& id)
{
    // Taken out of the map first, so the save made by updateRecord() no longer finds them there.
    const std::optional<MeetingSummary> summary = takeSetAsideSummary(id);
    if (!summary)
        return;
    updateRecord(id, [&](MeetingRecord& r) {
        if (!r.summary)
            r.summary = summary;
    });
}

QStringList MeetingRecordKeeper::categories() const
{
    QStringList all;
    for (const MeetingRecord& r : m_records)
        all += r.categories;
    // std::unique drops only equal neighbours, so the sort must come first: b, a, b becomes a, b,
    // b and then a, b.
    std::sort(all.begin(), all.end(), codePointLess);
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

QStringList MeetingRecordKeeper::selfNames(const MeetingRecord& record) const
{
    return ownNames(record, m_accountName());
}

void MeetingRecordKeeper::setErrorMessage(const std::optional<QString>& message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

void MeetingRecordKeeper::whenSaved(std::function<void()> done) const
{
    // A snapshot: saves that begin after this call are not waited for.
    QList<MeetingStoreTaskHandle> saves;
    for (const auto& [token, save] : m_saveTasks)
        saves.append(save);
    whenMeetingStoreTasksEnded(saves, std::move(done));
}

} // namespace korvel

#include "moc_MeetingRecordKeeper.cpp"
