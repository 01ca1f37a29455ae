#pragma once
// Saved meetings prepared for questions (MeetingPreparedRecord), kept between questions. A
// kept meeting is reused only while every field its preparation reads is unchanged, and only
// the meetings of the latest completed call are kept. Safe to use from several threads at once.

#include "Core/Cancellation.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Questions/MeetingPreparedRecord.h"
#include "Platform/LanguageIdentification/LanguageIdentifier.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <memory>
#include <mutex>

namespace korvel {

class MeetingPassageCache {
public:
    explicit MeetingPassageCache(std::shared_ptr<const LanguageIdentifier> languages);
    ~MeetingPassageCache();

    // Each of `records` prepared, in order: unchanged ones as kept, the others prepared now,
    // at once on the global pool's threads, and kept. A call that completes drops the meetings
    // it was not given. Empty once `cancellation` is cancelled (checked before each record);
    // the records reached before it are still prepared and kept.
    QList<std::shared_ptr<const MeetingPreparedRecord>> prepared(const QList<MeetingRecord>& records,
                                                                  const CancellationToken& cancellation = {});

    // The number of meetings kept.
    qsizetype size() const;

private:
    struct Entry;

    std::shared_ptr<const Entry> entry(const QUuid& id) const;
    // Stores `entry` under `id` and returns the entry it replaces.
    std::shared_ptr<const Entry> keep(const QUuid& id, std::shared_ptr<const Entry> entry);

    const std::shared_ptr<const LanguageIdentifier> m_languages;
    mutable std::mutex m_mutex;
    QHash<QUuid, std::shared_ptr<const Entry>> m_entries; // by record id
};

} // namespace korvel
