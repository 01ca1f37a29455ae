#include "Core/KorvelError.h"
#include "Meetings/Analysis/MeetingAnalyzer.h"
#include "Meetings/Analysis/MeetingFileTranscription.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/LanguageModel/LanguageModelClient.h"
#include "Platform/ProcessMemory.h"
#include "Platform/Speech/PocketsphinxSpeechFramework.h"
#include "tests/Meetings/Analysis/CountingSpeechFramework.h"
#include "tests/support/SpeechFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <thread>

using namespace korvel;
using korvel::test::SpokenPiece;

namespace {

const QString kBudget = QStringLiteral("Please send the quarterly budget report to the marketing team before Friday.");
const QString kThanks = QStringLiteral("Thank you everyone for joining the call today.");

QList<MeetingTimedText> transcribe(const QString& path, const QString& locale = QStringLiteral("en_US"),
                                   const CancellationToken& token = {})
{
    PocketsphinxSpeechFramework speech;
    return transcribeMeetingTrack(speech, path, locale, {QStringLiteral("Korvel")}, token);
}

QString joined(const QList<MeetingTimedText>& texts)
{
    QStringList parts;
    for (const auto& text : texts)
        parts.append(text.text);
    return parts.join(u' ');
}

} // namespace

TEST(MeetingFileTranscription, KeyWordsComeBackWithRisingWordTimesAfterTheSilence)
{
    QTemporaryDir dir;
    // Two channels, to be mixed to one.
    const QString track =
        test::makeSpeechTrack(dir.path(), QStringLiteral("speech"), {{1.5, kBudget}, {1.0, kThanks}}, 1.0, 2);
    const auto texts = transcribe(track);
    ASSERT_FALSE(texts.isEmpty());
    const QString all = joined(texts);
    for (const char* word : {"budget", "marketing", "friday", "joining", "today"})
        EXPECT_TRUE(all.contains(QLatin1String(word))) << word << " missing from: " << all.toStdString();

    double previousStart = 1.5;
    for (const MeetingTimedText& text : texts) {
        EXPECT_LT(text.start, text.end);
        ASSERT_FALSE(text.words.isEmpty());
        for (const MeetingTimedWord& word : text.words) {
            EXPECT_TRUE(std::isfinite(word.start) && std::isfinite(word.end));
            EXPECT_LT(word.start, word.end);
            EXPECT_GE(word.start, previousStart) << word.text.toStdString();
            EXPECT_GE(word.start, text.start);
            EXPECT_LE(word.end, text.end);
            previousStart = word.start;
        }
        // The runs read like the text.
        QString runs;
        for (const MeetingTimedWord& word : text.words)
            runs += word.text;
        EXPECT_EQ(runs, text.text);
    }
}

TEST(MeetingFileTranscription, EmptySilentAndUnsupportedInputs)
{
    QTemporaryDir dir;
    EXPECT_TRUE(transcribe(test::makeSilentTrack(dir.path(), QStringLiteral("silent"), 3)).isEmpty());
    EXPECT_TRUE(transcribe(test::makeSilentTrack(dir.path(), QStringLiteral("empty"), 0)).isEmpty());
    try {
        transcribe(test::makeSilentTrack(dir.path(), QStringLiteral("german"), 1), QStringLiteral("de_DE"));
        ADD_FAILURE() << "German has no recogniser here";
    } catch (const Failure<MeetingAnalysisError>& failure) {
        EXPECT_EQ(failure.code(), MeetingAnalysisError::speechUnavailable);
    }
}

TEST(MeetingFileTranscription, CancellingALongFileStopsItsReadingWellBeforeTheEnd)
{
    QTemporaryDir dir;
    const QString once = test::makeSpeechTrack(dir.path(), QStringLiteral("once"), {{0.5, kBudget}, {0.7, kThanks}});
    const QString track = dir.filePath(QStringLiteral("long.caf"));
    // About four minutes of speech.
    ASSERT_TRUE(test::runTool(QStringLiteral("sox"), {once, track, QStringLiteral("repeat"), QStringLiteral("24")}));
    int status = 0;
    const auto file = AudioFileReader::open(track, status);
    ASSERT_TRUE(file) << status;
    const double fileSeconds = double(file->frameCount()) / file->settings().sampleRate;

    struct NoModel : LanguageModelClient {
        Json chat(const LanguageModelChat&, const CancellationToken&) override { return {}; }
        std::optional<int> tokenCount(const QString&, const CancellationToken&) override { return {}; }
        std::optional<int> contextSize() override { return {}; }
        LanguageModelState state() override { return LanguageModelState::notEnabled; }
        LanguageModelState freshState() override { return LanguageModelState::notEnabled; }
    };
    // Two decoders: the module then takes at most six utterances ahead of what is decoded.
    const auto speech = std::make_shared<test::CountingSpeechFramework>(2);
    MeetingAnalyzer analyzer(speech, std::make_shared<NoModel>());
    CancellationSource source;
    auto transcription = analyzer.transcribe(track, QStringLiteral("en_US"), {}, source.token());
    // Well under way: the decoders have been given ten seconds of the file.
    const auto underWay = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (speech->secondsGiven() < 10 && std::chrono::steady_clock::now() < underWay)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(speech->secondsGiven(), 10);
    ASSERT_EQ(transcription.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    source.cancel();
    // Only a hang outlasts this; how soon the cancellation ends it is a bench row.
    ASSERT_EQ(transcription.wait_for(std::chrono::minutes(2)), std::future_status::ready);
    EXPECT_THROW(transcription.get(), Cancelled);
    // The reading stopped where the cancellation found it, not at the file's end.
    EXPECT_LT(speech->secondsGiven(), fileSeconds / 2) << "of " << fileSeconds << " s";
}

namespace {

// Megabytes of this process's resident set.
double residentMegabytes()
{
    for (const QByteArray& line : test::readFile(QStringLiteral("/proc/self/status")).split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    ADD_FAILURE() << "no VmRSS in /proc/self/status";
    return 0;
}

} // namespace

// Each file loads four decoders of about 90 MB each on threads of their own; with the allocator
// set as Korvel sets it, what they held is back with the system once the file is done, the
// second and third time too (by default glibc keeps it in the threads' arenas from the second on).
TEST(MeetingFileTranscription, TheDecodersMemoryComesBackAfterEveryFile)
{
    setAllocatorToReturnMemory();
    QTemporaryDir dir;
    const QString spoken =
        test::makeSpeechTrack(dir.path(), QStringLiteral("spoken"),
                              {{0.5, kBudget}, {0.7, kThanks}, {0.6, kBudget}, {0.8, kThanks}, {0.6, kBudget}, {0.7, kThanks}});
    // At the recogniser's rate, so no resampler loads on the way.
    const QString track = dir.filePath(QStringLiteral("track.caf"));
    ASSERT_TRUE(test::runTool(QStringLiteral("sox"), {spoken, QStringLiteral("-r"), QStringLiteral("16000"), track}));
    const auto speech =
        std::make_shared<PocketsphinxSpeechFramework>(PocketsphinxModel{PocketsphinxModel::defaultDirectory()}, 4);

    const double before = residentMegabytes();
    for (int file = 1; file <= 3; ++file) {
        const auto texts = transcribeMeetingTrack(*speech, track, QStringLiteral("en_US"), {}, {});
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_LT(residentMegabytes() - before, 25) << "after file " << file << ", from " << before << " MB";
    }
}
