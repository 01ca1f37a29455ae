/*
 * Runs the recogniser on speech tracks built for each test and checks the results of live and file
 * use. The spoken pieces become a track, sox turns it into raw samples, and these go to a module
 * in buffers before the result stream is read to its end. The live test looks at the order of
 * running and final results and at their times, and compares them with a file run over the same
 * samples. The file test compares one worker with two, down to the words and their times.
 */
#include "Platform/Speech/MeetingSpeechEngine.h"
#include "Platform/Speech/PocketsphinxSpeechFramework.h"
#include "tests/support/SpeechFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>

using namespace korvel;
using korvel::test::SpokenPiece;

namespace {

const QString kBudget = QStringLiteral("Please send the quarterly budget report to the marketing team before Friday.");
const QString kThanks = QStringLiteral("Thank you everyone for joining the call today.");
const QString kSales = QStringLiteral("Let us review the sales numbers for the last quarter.");

// The track as 16 kHz 16-bit samples, as the recogniser takes them.
std::vector<std::int16_t> recogniserSamples(const QTemporaryDir& dir, const QList<SpokenPiece>& pieces)
{
    const QString track = test::makeSpeechTrack(dir.path(), QStringLiteral("track"), pieces);
    const QString raw = dir.filePath(QStringLiteral("track.raw"));
    // Without dither, so the samples are the same at every run.
    EXPECT_TRUE(test::runTool(QStringLiteral("sox"), {QStringLiteral("-D"), track, QStringLiteral("-r"), QStringLiteral("16000"),
                                                      QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-e"),
                                                      QStringLiteral("signed-integer"), QStringLiteral("-t"),
                                                      QStringLiteral("raw"), raw}));
    const QByteArray bytes = test::readFile(raw);
    // Two bytes make a sample. The division drops an odd last byte, so the copy below reads no
    // more than the file held.
    std::vector<std::int16_t> samples(size_t(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

// Feeds `samples` in `piece`-sized buffers and collects every result.
std::vector<SpeechResult> recognise(SpeechFramework& speech, SpeechPurpose purpose,
                                    const std::vector<std::int16_t>& samples, size_t piece)
{
    const auto module = MeetingSpeechEngine::module(speech, MeetingSpeechEngine::Engine::transcriber,
                                                    QStringLiteral("en_US"), purpose);
    SpeechResultStream stream = MeetingSpeechEngine::results(*module);
    // The last buffer takes what is left: 10000 samples in pieces of 4096 go in as 4096, 4096 and
    // 1808. An empty track makes no call at all.
    for (size_t at = 0; at < samples.size(); at += piece)
        module->analyze(std::span(samples).subspan(at, std::min(piece, samples.size() - at)));
    module->finalizeAndFinish();
    std::vector<SpeechResult> results;
    // The loop ends when next() gives nothing, so the input has to be finished before it starts.
    while (auto result = stream.next())
        results.push_back(std::move(*result));
    return results;
}

QString text(const SpeechResult& result) { return result.text.plainText(); }

} // namespace

TEST(PocketsphinxLive, GivesVolatileResultsThenOneFinalPerUtterance)
{
    QTemporaryDir dir;
    const auto samples = recogniserSamples(dir, {{1.0, kBudget}, {1.5, kThanks}});
    PocketsphinxSpeechFramework speech;
    const auto results = recognise(speech, SpeechPurpose::live, samples, SpeechModule::kSampleRate / 10);

    std::vector<SpeechResult> finals;
    // Running hypotheses seen since the last final result. The order running, running, final,
    // running, final counts 2, back to 0, 1, back to 0; two finals in a row would find it at 0 and
    // fail.
    int volatileSinceFinal = 0;
    for (const SpeechResult& result : results) {
        if (!result.isFinal) {
            ++volatileSinceFinal;
            continue;
        }
        EXPECT_GT(volatileSinceFinal, 0) << "a final result follows running hypotheses: " << text(result).toStdString();
        volatileSinceFinal = 0;
        finals.push_back(result);
    }
    EXPECT_EQ(volatileSinceFinal, 0) << "the last utterance ended with a final result";
    ASSERT_EQ(finals.size(), 2u);
    EXPECT_TRUE(text(finals[0]).contains(QStringLiteral("budget report"))) << text(finals[0]).toStdString();
    EXPECT_TRUE(text(finals[1]).contains(QStringLiteral("joining"))) << text(finals[1]).toStdString();
    // Times count from the first sample: the first word comes after the leading second of
    // silence, the second utterance after the first one.
    ASSERT_TRUE(finals[0].text.runs.front().range);
    EXPECT_GE(finals[0].text.runs.front().range->start, 1.0);
    // The end of the first utterance's last word is the lower bound for the second, so times must
    // run on across the pause and not start anew.
    EXPECT_GE(finals[1].text.runs.front().range->start, finals[0].text.runs.back().range->end());
    // The silence between utterances is not decoded, yet each utterance's words start where
    // the whole-file transcription, which cuts the same pauses, puts them.
    const auto whole = recognise(speech, SpeechPurpose::file, samples, 4096);
    ASSERT_EQ(whole.size(), finals.size());
    for (size_t i = 0; i < finals.size(); ++i) {
        ASSERT_TRUE(whole[i].text.runs.front().range && finals[i].text.runs.front().range);
        EXPECT_NEAR(finals[i].text.runs.front().range->start, whole[i].text.runs.front().range->start, 0.1) << i;
    }
}

TEST(PocketsphinxFile, OneWorkerAndTwoGiveTheSameWords)
{
    QTemporaryDir dir;
    const auto samples = recogniserSamples(dir, {{1.0, kBudget}, {1.0, kThanks}, {1.0, kSales}});
    // Both frameworks use the same model folder and differ only in the last argument, so a
    // difference in the results comes from sharing the work between two workers.
    PocketsphinxSpeechFramework one(PocketsphinxModel{PocketsphinxModel::defaultDirectory()}, 1);
    PocketsphinxSpeechFramework two(PocketsphinxModel{PocketsphinxModel::defaultDirectory()}, 2);
    const auto alone = recognise(one, SpeechPurpose::file, samples, 4096);
    const auto together = recognise(two, SpeechPurpose::file, samples, 4096);

    ASSERT_EQ(alone.size(), 3u);
    ASSERT_EQ(together.size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i) {
        EXPECT_TRUE(alone[i].isFinal);
        EXPECT_EQ(text(alone[i]), text(together[i]));
        // The run counts must agree before the loop uses one index for both lists.
        ASSERT_EQ(alone[i].text.runs.size(), together[i].text.runs.size());
        for (size_t w = 0; w < alone[i].text.runs.size(); ++w) {
            const auto& a = alone[i].text.runs[w];
            const auto& b = together[i].text.runs[w];
            ASSERT_TRUE(a.range && b.range);
            EXPECT_NEAR(a.range->start, b.range->start, 0.0101); // one frame, give or take rounding
            EXPECT_NEAR(a.range->end(), b.range->end(), 0.0101);
        }
    }
    EXPECT_TRUE(text(alone[2]).contains(QStringLiteral("sales numbers"))) << text(alone[2]).toStdString();
    // Runs read like the text: the first word without a space, the others after one.
    EXPECT_EQ(alone[0].text.runs[0].text, QStringLiteral("please"));
    // Joining the runs therefore gives the text with no separator added: "please" and " send" make
    // "please send".
    EXPECT_EQ(alone[0].text.runs[1].text, QStringLiteral(" send"));
}
