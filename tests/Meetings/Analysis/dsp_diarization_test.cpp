/*
 * Checks the signal-processing diarization engine on synthesised speech whose voices and turn
 * times are known. A track is built from a list of voices, run through MeetingSpeakerDiarizer, and
 * the returned spans are compared with the turns. Speaker IDs are the engine's own labels, so the
 * checks don't expect a certain ID for a voice but a one-to-one match between the two, besides the
 * number of speakers. Limits on the number of speakers, silence and an empty file are covered as
 * well.
 */
#include "Meetings/Analysis/DspDiarizationEngine.h"
#include "Meetings/Analysis/MeetingSpeakerDiarizer.h"
#include "tests/support/SpeechFixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <set>

using namespace korvel;
using test::SpokenPiece;

namespace {

const QString kSentences[] = {
    QStringLiteral("Good morning everyone, let us look at the budget for the next quarter."),
    QStringLiteral("I think the marketing numbers are a little higher than we planned."),
    QStringLiteral("Could you send the updated figures to the whole team by Friday afternoon?"),
    QStringLiteral("Yes, and we should also talk about hiring two more engineers this spring."),
    QStringLiteral("The customer survey came back and most people liked the new design."),
    QStringLiteral("Then we can ship the release at the end of the month as planned."),
};

struct Diarized {
    QList<MeetingSpeakerSpan> spans;
    // Start and end of each spoken piece, filled in by makeSpeechTrack, and matched by index with
    // voices.
    QList<std::pair<double, double>> turns;
    QStringList voices;
};

// Voices taking turns (one sentence each, a pause before each), diarized with the
// signal-processing engine.
Diarized diarize(const QTemporaryDir& dir, const QString& name, const QStringList& turnVoices,
                 std::optional<int> maxSpeakers = std::nullopt)
{
    QList<SpokenPiece> pieces;
    // The sentences repeat after the sixth, so turn 7 says the same as turn 1, whatever its voice.
    for (qsizetype i = 0; i < turnVoices.size(); ++i)
        pieces.append({0.6, kSentences[i % std::size(kSentences)], turnVoices[i]});
    Diarized result;
    result.voices = turnVoices;
    const QString path = test::makeSpeechTrack(dir.path(), name, pieces, 1.0, 1, &result.turns);
    // A fatal ASSERT needs a function returning void, so this helper can only record the failure
    // and go on.
    EXPECT_FALSE(path.isEmpty());
    MeetingSpeakerDiarizer diarizer(DspDiarizationEngine::kind(), dir.filePath(QStringLiteral("models")));
    // Progress may repeat a value but not fall, and it has to finish at exactly 1.
    double last = 0;
    result.spans = diarizer.process(path, maxSpeakers, [&](double fraction) {
        EXPECT_GE(fraction, last);
        last = fraction;
    });
    EXPECT_EQ(last, 1.0);
    return result;
}

// The speaker holding the most time within a turn.
QString majoritySpeaker(const QList<MeetingSpeakerSpan>& spans, std::pair<double, double> turn)
{
    std::map<QString, double> time;
    // Overlap of span and turn: a span of 1 to 4 and a turn of 3 to 6 share min(4, 6) - max(1, 3)
    // = 1 s. Without the clamp at 0, spans lying outside the turn would subtract time.
    for (const MeetingSpeakerSpan& span : spans)
        time[span.speakerID] += std::max(0.0, std::min(span.end, turn.second) - std::max(span.start, turn.first));
    QString best;
    double bestTime = 0;
    // The comparison is strict, so a turn that no span touches gives an empty string, and a tie
    // goes to the ID that sorts first.
    for (const auto& [speaker, seconds] : time)
        if (seconds > bestTime) {
            best = speaker;
            bestTime = seconds;
        }
    return best;
}

int speakerCount(const QList<MeetingSpeakerSpan>& spans)
{
    std::set<QString> speakers;
    for (const MeetingSpeakerSpan& span : spans)
        speakers.insert(span.speakerID);
    return int(speakers.size());
}

// Every turn's majority speaker belongs to its voice alone.
void expectTurnsFollowVoices(const Diarized& d, const char* name)
{
    ASSERT_EQ(d.turns.size(), d.voices.size()) << name;
    // Both directions are needed. If one speaker were given to both "slt" and "awb", the first map
    // would find no conflict, but the second would.
    std::map<QString, QString> speakerOfVoice, voiceOfSpeaker;
    for (qsizetype i = 0; i < d.turns.size(); ++i) {
        const QString speaker = majoritySpeaker(d.spans, d.turns[i]);
        EXPECT_FALSE(speaker.isEmpty()) << name << " turn " << i;
        // try_emplace keeps the entry from the voice's first turn, so later turns are compared
        // with that one.
        const auto [voiceIt, newVoice] = speakerOfVoice.try_emplace(d.voices[i], speaker);
        EXPECT_EQ(voiceIt->second, speaker) << name << " turn " << i << " (" << d.voices[i].toStdString() << ")";
        const auto [speakerIt, newSpeaker] = voiceOfSpeaker.try_emplace(speaker, d.voices[i]);
        EXPECT_EQ(speakerIt->second, d.voices[i]) << name << " turn " << i;
    }
}

} // namespace

TEST(DspDiarizationEngine, SeparatesVoicesTakingTurns)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        QStringList voices;
    } cases[] = {
        {"two voices", {"slt", "awb", "slt", "awb", "slt", "awb"}},
        {"three voices", {"slt", "awb", "kal", "awb", "slt", "kal"}},
    };
    for (const auto& c : cases) {
        const Diarized d = diarize(dir, QString::fromLatin1(c.name).replace(' ', '-'), c.voices);
        EXPECT_EQ(speakerCount(d.spans), int(std::set<QString>(c.voices.begin(), c.voices.end()).size())) << c.name;
        expectTurnsFollowVoices(d, c.name);
        // Spans must be sorted by start; they may still overlap.
        for (qsizetype i = 1; i < d.spans.size(); ++i)
            EXPECT_LE(d.spans[i - 1].start, d.spans[i].start) << c.name;
    }
}

TEST(DspDiarizationEngine, OneVoiceAMaximumAndSilence)
{
    QTemporaryDir dir;
    const Diarized one = diarize(dir, QStringLiteral("one"), {"slt", "slt", "slt", "slt"});
    EXPECT_EQ(speakerCount(one.spans), 1);
    ASSERT_FALSE(one.spans.isEmpty());
    EXPECT_EQ(one.spans.first().speakerID, QStringLiteral("speaker-1"));

    const QStringList four{"slt", "awb", "kal", "rms", "slt", "awb", "kal", "rms"};
    // Four voices under a maximum of 2 have to be merged, so the test bounds the count and does
    // not check which voices end up together.
    const Diarized capped = diarize(dir, QStringLiteral("four-capped"), four, 2);
    EXPECT_GE(speakerCount(capped.spans), 1);
    EXPECT_LE(speakerCount(capped.spans), 2);
    // The same voices without a maximum must give four speakers, which shows that the limit caused
    // the lower count above.
    const Diarized free = diarize(dir, QStringLiteral("four"), four);
    EXPECT_EQ(speakerCount(free.spans), 4);

    MeetingSpeakerDiarizer diarizer(DspDiarizationEngine::kind(), dir.filePath(QStringLiteral("models")));
    const QString silent = test::makeSilentTrack(dir.path(), QStringLiteral("silent"), 5.0);
    EXPECT_TRUE(diarizer.process(silent, std::nullopt, [](double) {}).isEmpty());
    const QString empty = test::makeSilentTrack(dir.path(), QStringLiteral("empty"), 0.0);
    // A maximum is only an upper limit: a file without samples gives no spans even when three
    // speakers are allowed.
    EXPECT_TRUE(diarizer.process(empty, 3, [](double) {}).isEmpty());
}
