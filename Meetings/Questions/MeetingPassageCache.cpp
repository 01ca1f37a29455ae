#include "Meetings/Questions/MeetingPassageCache.h"

#include "Core/ParallelFor.h"
#include "Meetings/Questions/MeetingRecordPassages.h"

#include <QSet>

#include <utility>
#include <vector>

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
    // One record after the other: the kept ones are found and the transcript languages of the
    // others read. The others are then prepared at once, and all are kept in record order.
    struct Slot {
        Entry::Inputs inputs;
        std::shared_ptr<const MeetingPreparedRecord> ready;
        QString language; // of a record to prepare
    };
    std::vector<Slot> rows;
    rows.reserve(size_t(records.size()));
    std::vector<size_t> toPrepare;
    for (const MeetingRecord& record : records) {
        if (cancellation.isCancelled())
            break;
        Slot slot{Entry::Inputs(record), nullptr, {}};
        // Compared outside the lock: an entry never changes, it is only replaced.
        if (const std::shared_ptr<const Entry> kept = entry(record.id); kept && kept->inputs == slot.inputs) {
            slot.ready = kept->prepared;
        } else {
            slot.language = MeetingQuestionRetrieval::transcriptLanguage(record, *m_languages);
            toPrepare.push_back(rows.size());
        }
        rows.push_back(std::move(slot));
    }
    // Kept with the inputs just given, also when equal, so the entry shares the caller's data
    // rather than an older copy of it. A replaced entry is freed outside the lock.
    const auto keepReady = [&] {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].ready)
                keep(records[qsizetype(i)].id,
                     std::make_shared<const Entry>(Entry{std::move(rows[i].inputs), rows[i].ready}));
    };
    try {
        parallelFor(qsizetype(toPrepare.size()), [&](qsizetype k) {
            Slot& slot = rows[toPrepare[size_t(k)]];
            slot.ready = std::make_shared<const MeetingPreparedRecord>(
                MeetingQuestionRetrieval::prepared(records[qsizetype(toPrepare[size_t(k)])], slot.language));
        });
    } catch (...) {
        keepReady();
        throw;
    }
    keepReady();
    if (cancellation.isCancelled())
        return {};
    QList<std::shared_ptr<const MeetingPreparedRecord>> out;
    out.reserve(records.size());
    for (const Slot& slot : rows)
        out.append(slot.ready);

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
