// The transcript tab's text: `turnText` of every turn of a two-hour meeting with four
// speakers, in clean wording and with audio, as switching the wording re-renders them all.

#include "Meetings/Detail/MeetingTranscriptRules.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace korvel;

namespace {

MeetingRecord twoHourMeeting()
{
    MeetingRecord record;
    record.status = MeetingStatus::ready;
    record.duration = 2 * 60 * 60;
    record.microphoneFile = kMeetingMicrophoneFileName;
    record.systemFile = kMeetingSystemFileName;
    record.speakers = {MeetingSpeaker{u"you"_qs, QString()}};
    for (int i = 1; i <= 3; ++i)
        record.speakers.append(MeetingSpeaker{QStringLiteral("speaker-%1").arg(i), QString()});
    const QStringList sentences{u"Um, so I think we should, uh, ship the budget review next quarter."_qs,
                                u"Yeah yeah, that works for me if the numbers are in by Friday."_qs,
                                u"Let's let's check with finance & legal <before> we commit."_qs,
                                u"Okay."_qs};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> who(0, 3);
    std::uniform_int_distribution<int> which(0, int(sentences.size()) - 1);
    std::uniform_real_distribution<double> length(2, 9);
    double time = 0;
    int index = 0;
    while (time < record.duration) {
        const double end = time + length(random);
        const int speaker = who(random);
        record.transcript.append(MeetingTranscriptSegment{
            QStringLiteral("system-%1").arg(++index), record.speakers[speaker].id, sentences[which(random)], time, end,
            speaker == 0 ? MeetingAudioTrack::microphone : MeetingAudioTrack::system});
        time = end + 0.3;
    }
    return record;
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
