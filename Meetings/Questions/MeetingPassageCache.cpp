#include "Meetings/Questions/MeetingPassageCache.h"

#include <QSet>

#include <utility>

namespace korvel {

struct MeetingPassageCache::Entry {
    // The fields of a record that its preparation reads (see MeetingQuestionRetrieval::prepared).
    // Copies share the record's data, so comparing with an unchanged record costs a few
    // pointer checks; a record read anew compares in full.
    struct Inputs {
        QString title;
        QStringList attendees;
        ReferenceDate startedAt;
        QList<MeetingSpeaker> speakers;
        QStringList categories;
        QList<MeetingTranscriptSegment> transcript;
        std::optional<MeetingSummary> summary;

        explicit Inputs(const MeetingRecord& record)
            : title(record.event.title)
            , attendees(record.event.attendees)
            , startedAt(record.startedAt)
            , speakers(record.speakers)
            , categories(record.categories)
            , transcript(record.transcript)
            , summary(record.summary)
        {
        }

        bool operator==(const Inputs&) const = default;
    };

    Inputs inputs;
    std::shared_ptr<const MeetingPreparedRecord> prepared;
};

MeetingPassageCache::MeetingPassageCache(std::shared_ptr<const LanguageIdentifier> languages)
    : m_languages(std::move(languages))
{
}

MeetingPassageCache::~MeetingPassageCache() = default;

std::shared_ptr<const MeetingPassageCache::Entry> MeetingPassageCache::entry(const QUuid& id) const
{
    const std::lock_guard lock(m_mutex);
    return m_entries.value(id);
}

std::shared_ptr<const MeetingPassageCache::Entry> MeetingPassageCache::keep(const QUuid& id,
                                                                            std::shared_ptr<const Entry> entry)
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_entries[id], std::move(entry));
}

QList<std::shared_ptr<const MeetingPreparedRecord>> MeetingPassageCache::prepared(const QList<MeetingRecord>& records,
                                                                                  const CancellationToken& cancellation)
{
    QList<std::shared_ptr<const MeetingPreparedRecord>> out;
    out.reserve(records.size());
    for (const MeetingRecord& record : records) {
        if (cancellation.isCancelled())
            return {};
        Entry::Inputs inputs(record);
        // Compared outside the lock: an entry never changes, it is only replaced.
        std::shared_ptr<const MeetingPreparedRecord> ready;
        if (const std::shared_ptr<const Entry> kept = entry(record.id); kept && kept->inputs == inputs)
            ready = kept->prepared;
        else
            ready = std::make_shared<const MeetingPreparedRecord>(
                MeetingQuestionRetrieval::prepared(record, *m_languages));
        out.append(ready);
        // Kept with the inputs just given, also when equal, so the entry shares the caller's
        // data rather than an older copy of it. The replaced entry is freed outside the lock.
        keep(record.id, std::make_shared<const Entry>(Entry{std::move(inputs), std::move(ready)}));
    }
    if (cancellation.isCancelled())
        return {};

    QSet<QUuid> given;
    for (const MeetingRecord& record : records)
        given.insert(record.id);
    QList<std::shared_ptr<const Entry>> dropped; // freed outside the lock
    const std::lock_guard lock(m_mutex);
    for (auto kept = m_entries.begin(); kept != m_entries.end();) {
        if (given.contains(kept.key())) {
            ++kept;
        } else {
            dropped.append(std::move(kept.value()));
            kept = m_entries.erase(kept);
        }
    }
    return out;
}

qsizetype MeetingPassageCache::size() const
{
    const std::lock_guard lock(m_mutex);
    return m_entries.size();
}

} // namespace korvel
