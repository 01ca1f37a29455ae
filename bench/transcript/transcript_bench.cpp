// The transcript text stage on a generated two-hour meeting: about 20,000 words on each
// track, the microphone partly echoing the system audio.

#include "Meetings/Transcript/MeetingSpeakerAssignment.h"
#include "Meetings/Transcript/MeetingTranscriptEcho.h"
#include "Meetings/Transcript/MeetingTranscriptTurn.h"
#include "Meetings/Transcript/TranscriptCleanup.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <random>

using namespace korvel;

namespace {

// Generates one meeting from a fixed seed and times the text stages over it, singly and chained.
// The system track is generated first because the microphone track copies some of its sentences.
// Speaker assignment turns both tracks into segments, which feed echo removal and cleanup, while
// the last benchmark runs the whole chain through to cleaned turns. The meeting is built on first
// use and then shared unchanged by the benchmarks.
constexpr int kWordsPerTrack = 20000;
constexpr double kMeetingSeconds = 2 * 60 * 60;

// Drawn evenly, unlike the Zipf-weighted storage vocabulary. Fillers, a possessive, an accented
// word and a number are mixed in with the plain words.
const QStringList kVocabulary{
    u"the"_qs, u"budget"_qs, u"we"_qs, u"should"_qs, u"ship"_qs, u"it"_qs, u"um"_qs, u"uh"_qs, u"next"_qs,
    u"quarter"_qs, u"I"_qs, u"think"_qs, u"customer"_qs, u"release"_qs, u"very"_qs, u"so"_qs, u"to"_qs,
    u"review"_qs, u"Anna's"_qs, u"café"_qs, u"2024"_qs, u"really"_qs, u"go"_qs, u"and"_qs, u"plan"_qs};

struct Meeting {
    QList<MeetingTimedText> microphone;
    QList<MeetingTimedText> system;
    QList<MeetingSpeakerSpan> spans;
};

// Sentences of 6 to 18 words, 0.36 s per word; with `echoOf`, every fourth sentence repeats
// the system sentence of the same index, `delay` seconds after it.
QList<MeetingTimedText> sentences(std::mt19937& random, double delay, const QList<MeetingTimedText>* echoOf)
{
    QList<MeetingTimedText> texts;
    const double step = kMeetingSeconds / kWordsPerTrack;
    std::uniform_int_distribution<int> length(6, 18);
    std::uniform_int_distribution<qsizetype> pick(0, kVocabulary.size() - 1);
    int words = 0;
    while (words < kWordsPerTrack) {
        // The length is drawn without a look at the echoed sentence. If 10 words are drawn and the
        // source has 7, words 0 to 6 copy its text and times, and words 7 to 9 are random and
        // timed by this track's own position.
        const int count = length(random);
        MeetingTimedText text;
        const MeetingTimedText* source = echoOf && texts.size() % 4 == 0 && texts.size() < echoOf->size()
            ? &(*echoOf)[texts.size()]
            : nullptr;
        for (int i = 0; i < count; ++i) {
            const double start = source && i < source->words.size() ? source->words[i].start + delay
                                                                    : (words + i) * step;
            const QString word = source && i < source->words.size() ? source->words[i].text.trimmed()
                                                                    : kVocabulary[pick(random)];
            // Words after the first carry their own leading space, so joining them needs no
            // separator; trimmed() above takes the source's space off before a new one is added. A
            // word fills 80% of its step: 0.288 s of speech, then 0.072 s of silence.
            text.words.append({(i == 0 ? QString() : u" "_qs) + word + (i + 1 == count ? u"."_qs : QString()), start,
                               start + step * 0.8});
        }
        text.start = text.words.first().start;
        text.end = text.words.last().end;
        for (const MeetingTimedWord& word : text.words)
            text.text += word.text;
        // Echoed words advance the position too, so the track's length does not depend on the
        // echoes. The last sentence is not cut: starting at 19,999 words, it can end at 20,017.
        words += count;
        texts.append(std::move(text));
    }
    return texts;
}

const Meeting& meeting()
{
    static const Meeting generated = [] {
        std::mt19937 random(7);
        Meeting m;
        m.system = sentences(random, 0, nullptr);
        m.microphone = sentences(random, 0.3, &m.system);
        // 7200 s in steps of 20 s make 360 back-to-back spans. The speakers take turns: 0 s gives
        // speaker-1, 20 s speaker-2, 40 s speaker-3 and 60 s speaker-1 again.
        for (double t = 0; t < kMeetingSeconds; t += 20)
            m.spans.append({QStringLiteral("speaker-%1").arg(int(t / 20) % 3 + 1), t, t + 20});
        return m;
    }();
    return generated;
}

QList<MeetingTranscriptSegment> transcript()
{
    // The microphone track is assigned with an empty span list; the generated spans go to the
    // system track alone. The microphone's segments come first in the result, so the list as a
    // whole is not in time order.
    QList<MeetingTranscriptSegment> segments =
        MeetingSpeakerAssignment::assignSpeakers(meeting().microphone, {}, MeetingAudioTrack::microphone, 0);
    segments += MeetingSpeakerAssignment::assignSpeakers(meeting().system, meeting().spans, MeetingAudioTrack::system, 0);
    return segments;
}

void BM_AssignSpeakers(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(transcript());
    // Runs once more after the loop, outside the measured time, just to count the segments.
    state.counters["segments"] = double(transcript().size());
}
BENCHMARK(BM_AssignSpeakers)->Unit(benchmark::kMillisecond);

// One voice heard through the whole meeting (music, a hum) keeps the span cursor at its span,
// so every word also looks at all the spans that began since.
void BM_AssignSpeakersUnderAMeetingLongVoice(benchmark::State& state)
{
    // The long span goes first, so the list stays ordered by start time: it and the first
    // 20-second span both begin at 0.
    QList<MeetingSpeakerSpan> spans{{u"speaker-4"_qs, 0, kMeetingSeconds}};
    spans += meeting().spans;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            MeetingSpeakerAssignment::assignSpeakers(meeting().system, spans, MeetingAudioTrack::system, 0));
    }
}
BENCHMARK(BM_AssignSpeakersUnderAMeetingLongVoice)->Unit(benchmark::kMillisecond);

void BM_EchoRemoval(benchmark::State& state)
{
    // Built before the loop, so assignment is not part of the measured time.
    const QList<MeetingTranscriptSegment> segments = transcript();
    qsizetype kept = 0;
    for (auto _ : state) {
        const QList<MeetingTranscriptSegment> result = MeetingTranscriptText::removingEcho(segments);
        kept = result.size();
        benchmark::DoNotOptimize(result);
    }
    // The number of segments by which the last result is shorter than the input.
    state.counters["echoes"] = double(segments.size() - kept);
}
BENCHMARK(BM_EchoRemoval)->Unit(benchmark::kMillisecond);

void BM_Cleanup(benchmark::State& state)
{
    const QList<MeetingTranscriptSegment> segments = transcript();
    for (auto _ : state) {
        // One iteration cleans the text of each segment in the transcript, so the time is for the
        // whole meeting and not for one segment.
        for (const MeetingTranscriptSegment& segment : segments)
            benchmark::DoNotOptimize(MeetingTranscriptText::cleaned(segment.text, u"en_US"_qs));
    }
}
BENCHMARK(BM_Cleanup)->Unit(benchmark::kMillisecond);

// Assignment of both tracks, echo removal, turns and their clean wording.
void BM_WholeTextStage(benchmark::State& state)
{
    for (auto _ : state) {
        // Unlike in the echo and cleanup benchmarks, transcript() is called inside the loop, so
        // assignment counts towards the time here.
        const QList<MeetingTranscriptSegment> segments = MeetingTranscriptText::removingEcho(transcript());
        const QList<MeetingTranscriptTurn> turns =
            MeetingTranscriptText::turns(segments, kMeetingTurnMaximumGap, kMeetingTurnMaximumDuration);
        for (const MeetingTranscriptTurn& turn : turns)
            benchmark::DoNotOptimize(turn.cleanedText(u"en_US"_qs));
    }
}
BENCHMARK(BM_WholeTextStage)->Unit(benchmark::kMillisecond);

} // namespace
