// The transcript tab's text: `turnText` of every turn of a two-hour meeting with four
// speakers, in clean wording and with audio, as switching the wording re-renders them all.

#include "Meetings/Detail/Transcript/MeetingTranscriptRules.h"

#include "TwoHourMeeting.h"

#include <benchmark/benchmark.h>

using namespace korvel;

namespace {

MeetingRecord twoHourMeeting()
{
    return bench::twoHourMeeting({u"Um, so I think we should, uh, ship the budget review next quarter."_qs,
                                  u"Yeah yeah, that works for me if the numbers are in by Friday."_qs,
                                  u"Let's let's check with finance & legal <before> we commit."_qs, u"Okay."_qs});
}

void TurnTextOfEveryTurnClean(benchmark::State& state)
{
    const MeetingRecord meeting = twoHourMeeting();
    MeetingTurnTextStyle style;
    style.localeIdentifier = u"en_US"_qs;
    style.hasAudio = true;
    style.linkColor = QColor(Qt::white);
    style.accent = QColor(255, 120, 90);
    qsizetype turns = 0;
    for (auto _ : state) {
        const QList<MeetingTranscriptTurn> all = meetingTranscriptTurns(meeting);
        turns = all.size();
        for (const MeetingTranscriptTurn& turn : all)
            benchmark::DoNotOptimize(meetingTurnText(turn, style));
    }
    state.counters["segments"] = double(meeting.transcript.size());
    state.counters["turns"] = double(turns);
}
BENCHMARK(TurnTextOfEveryTurnClean)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
