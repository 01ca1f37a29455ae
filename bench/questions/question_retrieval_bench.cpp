// One question over 200 saved meetings, each with notes and a one-hour transcript: cold, with
// every passage, the three indexes and the ranking built for the question; and a second
// question over the same meetings, prepared for the first and kept (MeetingPassageCache).

#include "Meetings/Questions/MeetingPassageCache.h"
#include "Meetings/Questions/MeetingQuestionRetrieval.h"
#include "Meetings/Questions/MeetingQuestionTerms.h"
#include "Meetings/Questions/MeetingRecordPassages.h"
#include "Platform/LanguageIdentification/Cld2LanguageIdentifier.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <random>

using namespace korvel;

namespace {

constexpr int kMeetings = 200;
constexpr int kSegmentsPerHour = 720; // one every five seconds, 8 to 22 words each

const QStringList kVocabulary{
    u"the"_qs,     u"budget"_qs,   u"we"_qs,      u"should"_qs,   u"ship"_qs,    u"it"_qs,       u"um"_qs,
    u"next"_qs,    u"quarter"_qs,  u"I"_qs,       u"think"_qs,    u"customer"_qs, u"release"_qs, u"very"_qs,
    u"so"_qs,      u"to"_qs,       u"review"_qs,  u"Anna's"_qs,   u"café"_qs,    u"2024"_qs,     u"really"_qs,
    u"launch"_qs,  u"and"_qs,      u"plan"_qs,    u"design"_qs,   u"screens"_qs, u"pricing"_qs,  u"Thursday"_qs,
    u"numbers"_qs, u"migration"_qs, u"database"_qs, u"hiring"_qs, u"roadmap"_qs, u"feedback"_qs, u"support"_qs,
    u"tickets"_qs, u"decided"_qs,  u"agree"_qs,   u"onboarding"_qs, u"metrics"_qs, u"churn"_qs,  u"contract"_qs};

QString sentence(std::mt19937& random, int words)
{
    std::uniform_int_distribution<qsizetype> pick(0, kVocabulary.size() - 1);
    QStringList out;
    for (int i = 0; i < words; ++i)
        out.append(kVocabulary[pick(random)]);
    out.first()[0] = out.first()[0].toUpper();
    return out.join(u' ') + u'.';
}

MeetingRecord oneHourMeeting(std::mt19937& random, int index)
{
    std::uniform_int_distribution<int> length(8, 22);
    MeetingRecord record;
    record.event.title = QStringLiteral("Weekly planning %1").arg(index);
    record.event.attendees = {QStringLiteral("ann.lee@example.com"), QStringLiteral("bob@example.com")};
    record.startedAt = ReferenceDate{700000000.0 + index * 86400.0};
    record.duration = 3600;
    record.status = MeetingStatus::ready;
    record.speakers = {{QStringLiteral("you"), QStringLiteral("You")},
                       {QStringLiteral("speaker-1"), QStringLiteral("Ann Lee")},
                       {QStringLiteral("speaker-2"), QStringLiteral("Bob Stone")}};
    record.categories = {QStringLiteral("Product")};
    for (int i = 0; i < kSegmentsPerHour; ++i) {
        const bool mine = i % 3 == 0;
        record.transcript.append({(mine ? QStringLiteral("microphone-") : QStringLiteral("system-")) + QString::number(i),
                                  mine ? u"you"_qs : (i % 3 == 1 ? u"speaker-1"_qs : u"speaker-2"_qs),
                                  sentence(random, length(random)), i * 5.0, i * 5.0 + 4.2,
                                  mine ? MeetingAudioTrack::microphone : MeetingAudioTrack::system});
    }
    MeetingSummary summary;
    for (int i = 0; i < 5; ++i) {
        const QStringList cited{QStringLiteral("system-%1").arg(i * 7 + 1), QStringLiteral("system-%1").arg(i * 7 + 2)};
        summary.overview.append({QStringLiteral("o%1").arg(i), sentence(random, 12), cited});
        summary.decisions.append({QStringLiteral("d%1").arg(i), sentence(random, 10), cited});
        summary.actionItems.append({QStringLiteral("a%1").arg(i), sentence(random, 8), u"Ann"_qs, u"Friday"_qs, cited,
                                    false, std::nullopt, std::nullopt, i == 4});
    }
    for (int s = 0; s < 3; ++s) {
        MeetingNoteSection section{QStringLiteral("s%1").arg(s), sentence(random, 3), {}};
        for (int i = 0; i < 3; ++i)
            section.points.append({QStringLiteral("s%1p%2").arg(s).arg(i), sentence(random, 12),
                                   {QStringLiteral("microphone-%1").arg(s * 30 + i * 3)}});
        summary.sections.append(section);
    }
    record.summary = summary;
    return record;
}

const QList<MeetingRecord>& library()
{
    static const QList<MeetingRecord> records = [] {
        std::mt19937 random(11);
        QList<MeetingRecord> out;
        for (int i = 0; i < kMeetings; ++i)
            out.append(oneHourMeeting(random, i));
        return out;
    }();
    return records;
}

void BM_Question(benchmark::State& state)
{
    const Cld2LanguageIdentifier languages;
    const QString question = QStringLiteral("What did we decide about the launch budget?");
    const QList<MeetingRecord>& records = library(); // made before the clock runs
    for (auto _ : state)
        benchmark::DoNotOptimize(MeetingQuestionRetrieval::passages(question, records, 12, languages));
}
// Wall time: the records are prepared on the global pool's threads.
BENCHMARK(BM_Question)->Unit(benchmark::kMillisecond)->UseRealTime();

// A second question: the first one prepared the meetings, the cache hands them back.
// `readAnew` passes records read again (equal, but sharing no data with the kept ones, as
// after a reload): two such copies take turns, so every kept meeting is compared field by
// field before it is reused.
void secondQuestion(benchmark::State& state, bool readAnew)
{
    MeetingPassageCache cache(std::make_shared<const Cld2LanguageIdentifier>());
    benchmark::DoNotOptimize(MeetingQuestionRetrieval::passages(
        QStringLiteral("What did we decide about the launch budget?"), cache.prepared(library()), 12));
    QList<MeetingRecord> copies[2];
    for (QList<MeetingRecord>& copy : copies)
        for (const MeetingRecord& record : library())
            copy.append(readAnew ? decodeMeetingRecord(encodeMeetingRecord(record)) : record);
    const QString question = QStringLiteral("Who reviews the customer feedback on pricing?");
    int turn = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            MeetingQuestionRetrieval::passages(question, cache.prepared(copies[turn++ % 2]), 12));
}

void BM_SecondQuestion(benchmark::State& state) { secondQuestion(state, false); }
BENCHMARK(BM_SecondQuestion)->Unit(benchmark::kMillisecond);

void BM_SecondQuestionRecordsReadAnew(benchmark::State& state) { secondQuestion(state, true); }
BENCHMARK(BM_SecondQuestionRecordsReadAnew)->Unit(benchmark::kMillisecond);

// The parts of one question: cutting every record into passages (language, echo removal,
// turns, clean wording), and the terms of every passage.
void BM_PassagesOfAllRecords(benchmark::State& state)
{
    const Cld2LanguageIdentifier languages;
    qsizetype count = 0;
    for (auto _ : state) {
        count = 0;
        for (const MeetingRecord& record : library())
            count += MeetingQuestionRetrieval::passages(record, languages).size();
    }
    state.counters["passages"] = double(count);
}
BENCHMARK(BM_PassagesOfAllRecords)->Unit(benchmark::kMillisecond);

void BM_TermsOfAllPassages(benchmark::State& state)
{
    const Cld2LanguageIdentifier languages;
    QStringList texts;
    for (const MeetingRecord& record : library())
        for (const MeetingQuestionPassage& passage : MeetingQuestionRetrieval::passages(record, languages))
            texts.append(passage.text + u' ' + passage.speaker);
    qsizetype count = 0;
    for (auto _ : state) {
        count = 0;
        for (const QString& text : texts)
            count += MeetingQuestionRetrieval::terms(text).size();
    }
    state.counters["terms"] = double(count);
}
BENCHMARK(BM_TermsOfAllPassages)->Unit(benchmark::kMillisecond);

} // namespace
