// The brief of one calendar event over a library of 1,000 saved meetings in 25 series, each
// with notes, action items and a transcript, as the agenda computes it while it renders.

#include "Meetings/Brief/MeetingBrief.h"

#include <benchmark/benchmark.h>

using namespace korvel;

namespace {

constexpr int kMeetings = 1000;
constexpr int kSeries = 25;
const ReferenceDate kNow{800000000.0};

// Only the title and the third attendee depend on the series, so two events of one series agree in
// these and differ in start and item id, while the first two attendees are shared by the whole
// library.
MeetingEventContext seriesEvent(int series, ReferenceDate start)
{
    MeetingEventContext event;
    event.title = QStringLiteral("Weekly planning – Team %1").arg(series);
    event.attendees = {QStringLiteral("ann.lee@example.com"), QStringLiteral("bob@example.com"),
                       QStringLiteral("Cy %1").arg(series)};
    event.calendarIdentifier = QStringLiteral("work");
    // Every occurrence carries an item id of its own, so the titles and attendees decide.
    event.calendarItemIdentifier = QStringLiteral("item-%1").arg(start.seconds);
    event.occurrenceStart = start;
    return event;
}

// Records run from the newest back: record i started (i + 1) * 2 hours before kNow and belongs to
// series i % 25, so each series has 40 meetings, 50 hours apart.
QList<MeetingRecord> library()
{
    QList<MeetingRecord> records;
    for (int i = 0; i < kMeetings; ++i) {
        MeetingRecord record;
        record.startedAt = kNow.addingSeconds(-(i + 1) * 7200.0);
        record.event = seriesEvent(i % kSeries, record.startedAt);
        record.status = MeetingStatus::ready;
        record.speakers = {{QStringLiteral("you"), QStringLiteral("You")}, {QStringLiteral("speaker-1"), QStringLiteral("Ann Lee")}};
        for (int s = 0; s < 60; ++s)
            record.transcript.append({QStringLiteral("microphone-%1").arg(s), QStringLiteral("you"),
                                      QStringLiteral("We should ship the release next quarter."), s * 5.0, s * 5.0 + 4,
                                      MeetingAudioTrack::microphone});
        MeetingSummary summary;
        for (int p = 0; p < 5; ++p)
            summary.overview.append({QStringLiteral("o%1").arg(p), QStringLiteral("A point of the meeting."), {}});
        for (int a = 0; a < 4; ++a) {
            MeetingActionItem item;
            item.id = QStringLiteral("a%1").arg(a);
            item.text = QStringLiteral("Send the numbers");
            // Items 1 and 3 belong to speaker-1, items 0 and 2 to the user; only item 0 is done,
            // so each meeting leaves three open.
            item.ownerSpeakerID = a % 2 ? QStringLiteral("speaker-1") : QStringLiteral("you");
            item.isCompleted = a == 0;
            summary.actionItems.append(item);
        }
        record.summary = summary;
        records.append(record);
    }
    return records;
}

void BM_BriefOverLibrary(benchmark::State& state)
{
    const QList<MeetingRecord> records = library();
    // Series 7 is records 7, 32 and so on up to 982, 40 earlier occurrences spread through the
    // list, the newest 16 hours before kNow. Library and event are built ahead of the loop, so
    // only make is timed.
    const MeetingEventContext next = seriesEvent(7, kNow.addingSeconds(3600));
    for (auto _ : state) {
        auto brief = MeetingBrief::make(next, records, kNow);
        benchmark::DoNotOptimize(brief);
    }
}
BENCHMARK(BM_BriefOverLibrary)->Unit(benchmark::kMicrosecond);

} // namespace
