#include "Meetings/Store/MeetingRecordKeeper.h"

#include "Core/Text/CodePointOrder.h"
#include "Meetings/Model/MeetingSpeakerNames.h"
#include "Meetings/Store/MeetingStoreMessages.h"

#include <algorithm>

namespace korvel {

MeetingRecordKeeper::MeetingRecordKeeper(const QString& directory, MeetingRepository::TrashItem trashItem,
                                         std::function<QString()> accountName, QObject* parent)
    : QObject(parent), m_accountName(std::move(accountName)), m_repository(directory, std::move(trashItem))
{
}

void MeetingRecordKeeper::load()
{
    m_repository.load(this, [this](Outcome<MeetingRepository::LoadResult> outcome) { libraryLoaded(std::move(outcome)); });
}

void MeetingRecordKeeper::libraryLoaded(Outcome<MeetingRepository::LoadResult> outcome)
{
    if (outcome.ok()) {
        MeetingRepository::LoadResult& result = outcome.get();
        m_records = std::move(result.records);
        emit recordsChanged();
        emit recordsStored();
        const QList<MeetingRecord> loaded = m_records;
        for (const MeetingRecord& loadedRecord : loaded) {
            if (loadedRecord.status != MeetingStatus::ready)
                continue;
            const QList<MeetingSpeaker> completed = MeetingSpeakerNames::completingNames(
                loadedRecord.speakers, loadedRecord.event.expectedAttendees(), selfNames(loadedRecord),
                MeetingSpeakerNames::talkTime(loadedRecord.transcript));
            if (completed == loadedRecord.speakers || m_deletingIDs.contains(loadedRecord.id))
                continue;
            if (MeetingRecord* current = record(loadedRecord.id)) {
                current->speakers = completed;
                emit recordsChanged();
                persist(*current);
            }
        }
        if (!result.messages.isEmpty())
            setErrorMessage(result.messages.join(QLatin1Char('\n')));
    } else {
        setErrorMessage(meetingStoreText("Meeting recordings could not be loaded. ")
                        + describeMeetingStoreError(outcome.error()));
    }
    m_isLoading = false;
    emit isLoadingChanged();
    emit loaded();
}

MeetingRecord* MeetingRecordKeeper::record(const QUuid& id)
{
    for (MeetingRecord& record : m_records) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

void MeetingRecordKeeper::persist(const MeetingRecord& record)
{
    const qint64 revision = nextRevision();
    const QUuid token = QUuid::createUuid();
    MeetingStoreTaskHandle task = std::make_shared<MeetingStoreTask>();
    m_saveTasks[token] = task;
    emit busyMayHaveChanged();
    // While new notes are pending, the file keeps the notes they replace until they arrive.
    MeetingRecord saved = record;
    if (const auto aside = m_setAsideSummaries.find(record.id); !saved.summary && aside != m_setAsideSummaries.end())
        saved.summary = aside->second;
    m_repository.save(saved, revision, this, [this, token, task](Outcome<void> outcome) {
        if (!outcome.ok())
            setErrorMessage(meetingStoreText("Meeting changes could not be saved. ")
                            + describeMeetingStoreError(outcome.error()));
        m_saveTasks.erase(token);
        MeetingStoreTaskHandle none;
        finishMeetingStoreTask(none, task);
        emit busyMayHaveChanged();
    });
    emit recordsStored();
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
    emit recordsStored();
}

void MeetingRecordKeeper::saveEditedRecord(const MeetingRecord& record)
{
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
    std::sort(all.begin(), all.end(), codePointLess);
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

QStringList MeetingRecordKeeper::selfNames(const MeetingRecord& record) const
{
    QStringList names;
    for (const QString& name : {record.event.currentUser.value_or(QString()), m_accountName()}) {
        const QString trimmed = name.trimmed();
        if (!trimmed.isEmpty())
            names.append(trimmed);
    }
    return names;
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
    QList<MeetingStoreTaskHandle> saves;
    for (const auto& [token, save] : m_saveTasks)
        saves.append(save);
    whenMeetingStoreTasksEnded(saves, std::move(done));
}

} // namespace korvel
