// The notes tab's derived values for a two-hour meeting with four speakers: the timeline,
// the sections, the people chips with their shares and the point rows, as one evaluation
// of the tab computes them.

#include "Meetings/Detail/Notes/MeetingNotesModel.h"
#include "Meetings/Detail/Notes/MeetingNotesRules.h"

#include "TwoHourMeeting.h"

#include <benchmark/benchmark.h>

using namespace korvel;

namespace {

MeetingRecord twoHourMeeting()
{
    // With a single sentence to draw from, every segment has the same text; only lengths and
    // speakers vary.
    MeetingRecord record = bench::twoHourMeeting({u"We should ship the budget review next quarter."_qs});
    MeetingSummary summary;
    // Point i cites segment i * 40 + 1, so 0, 1, 2 cite system-1, system-41, system-81. The
    // highest, system-281, exists because a segment and its pause take at most 9.3 s, giving over
    // 770 in two hours.
    const auto points = [&](int count, const char* prefix) {
        QList<MeetingInsight> list;
        for (int i = 0; i < count; ++i)
            list.append(MeetingInsight{QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i), u"A point of the notes."_qs,
                                       {QStringLiteral("system-%1").arg(i * 40 + 1)}});
        return list;
    };
    summary.overview = points(5, "o");
    summary.decisions = points(8, "d");
    // Ids p0 to p3 and their citations repeat in each section.
    for (int i = 0; i < 10; ++i)
        summary.sections.append(MeetingNoteSection{QStringLiteral("s%1").arg(i), u"A topic"_qs, points(4, "p")});
    // The benchmark dereferences this optional, so it must be set.
    record.summary = summary;
    record.notesRevision = kCurrentNotesRevision;
    return record;
}

void NotesTabDerivedValues(benchmark::State& state)
{
    // Built before the loop, so its cost is not timed.
    const MeetingRecord meeting = twoHourMeeting();
    const QLocale locale(QLocale::English);
    for (auto _ : state) {
        // Rebuilt in each pass, so its cost counts; the sections and the chips share it.
        const MeetingTimeline timeline = meetingTimeline(meeting);
        // DoNotOptimize keeps the compiler from dropping a result nobody reads.
        benchmark::DoNotOptimize(meetingNotesSections(meeting, timeline));
        benchmark::DoNotOptimize(meetingPeopleChips(meeting, timeline, locale));
        benchmark::DoNotOptimize(meetingTopicSections(*meeting.summary));
        benchmark::DoNotOptimize(meetingInsightRows(meeting.summary->overview));
        benchmark::DoNotOptimize(meetingInsightRows(meeting.summary->decisions));
        benchmark::DoNotOptimize(meetingNotesProvenance(meeting));
    }
    state.counters["segments"] = double(meeting.transcript.size());
}
BENCHMARK(NotesTabDerivedValues)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
