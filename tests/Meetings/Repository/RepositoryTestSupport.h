#pragma once
// Calling the repository from a test: run an operation and pump the event loop until
// its completion arrives.

#include "Meetings/Repository/MeetingRepository.h"
#include "Meetings/Repository/MeetingRepositoryError.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QProcess>

#include <optional>

#include <unistd.h>

namespace korvel::test {

template <typename T, typename Call>
Outcome<T> awaitOutcome(Call call)
{
    QObject context;
    std::optional<Outcome<T>> result;
    call(&context, [&](Outcome<T> outcome) { result = std::move(outcome); });
    EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }));
    return std::move(*result);
}

inline MeetingRepository::LoadResult load(MeetingRepository& repository)
{
    return awaitOutcome<MeetingRepository::LoadResult>(
               [&](QObject* context, auto done) { repository.load(context, done); })
        .get();
}

inline Outcome<void> save(MeetingRepository& repository, const MeetingRecord& record, qint64 revision)
{
    return awaitOutcome<void>([&](QObject* context, auto done) { repository.save(record, revision, context, done); });
}

inline Outcome<QString> prepare(MeetingRepository& repository, const QUuid& id)
{
    return awaitOutcome<QString>([&](QObject* context, auto done) { repository.prepare(id, context, done); });
}

inline Outcome<void> trash(MeetingRepository& repository, const QUuid& id, qint64 revision)
{
    return awaitOutcome<void>([&](QObject* context, auto done) { repository.trash(id, revision, context, done); });
}

inline Outcome<MeetingRecord> trashAudio(MeetingRepository& repository, const MeetingRecord& record, qint64 revision)
{
    return awaitOutcome<MeetingRecord>(
        [&](QObject* context, auto done) { repository.trashAudio(record, revision, context, done); });
}

// The message of a failed outcome; empty for a success.
template <typename T>
QString failureMessage(const Outcome<T>& outcome)
{
    return outcome.ok() ? QString() : korvel::messageOf(outcome.error(), QStringLiteral("unknown failure"));
}

} // namespace korvel::test

namespace korvel::test {

template <typename T>
std::optional<MeetingRepositoryError> repositoryError(Outcome<T> outcome)
{
    try {
        outcome.get();
    } catch (const Failure<MeetingRepositoryError>& failure) {
        return failure.code();
    } catch (...) {
    }
    return std::nullopt;
}

// Sets the immutable attribute on a file or folder for the object's life, so that not
// even root can rename, replace or add to it. Needs root and a file system that has it.
class ImmutableEntry {
public:
    explicit ImmutableEntry(QString path) : m_path(std::move(path))
    {
        m_set = ::geteuid() == 0 && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_path}) == 0;
    }
    ~ImmutableEntry()
    {
        if (m_set)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    }
    ImmutableEntry(const ImmutableEntry&) = delete;
    ImmutableEntry& operator=(const ImmutableEntry&) = delete;
    bool isSet() const { return m_set; }

private:
    QString m_path;
    bool m_set = false;
};

inline MeetingRecord meeting(const QString& title, double startedAt = 700000000)
{
    MeetingRecord record;
    record.event.title = title;
    record.startedAt = ReferenceDate{startedAt};
    record.status = MeetingStatus::ready;
    return record;
}

} // namespace korvel::test
