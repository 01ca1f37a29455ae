/*
 * Runs a spoken clip through the real recogniser, from synthesised speech to a search hit. Text is
 * spoken by flite, converted by sox to raw samples and encoded as a clip; the store then
 * transcribes it, with fake audio but real speech recognition. The test follows the outcome
 * through the two sidecar files, the segments and words, the database row and the library search.
 * The clip is written before the store is made, so that loading finds it.
 */
#include "Modules/Recorder/RecorderTranscriptFiles.h"
#include "Modules/Recorder/VoiceRecorderStore.h"
#include "Platform/Speech/PocketsphinxSpeechFramework.h"
#include "Storage/HistoryDatabase.h"
#include "tests/Modules/Recorder/FakeVoiceAudio.h"
#include "tests/Modules/Recorder/RecorderAudioFixture.h"
#include "tests/support/SpeechFixture.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

using namespace korvel;
using namespace korvel::test;

namespace {

// flite's voice at the encoder's rate, as the recorder would have written it.
std::vector<float> spokenSamples(const QString& directory, const QList<SpokenPiece>& pieces)
{
    const QString track = makeSpeechTrack(directory, QStringLiteral("spoken"), pieces);
    const QString raw = directory + QStringLiteral("/spoken.f32");
    // The track is tested first, so sox is not started without an input. It writes headerless
    // 32-bit float mono at the encoder's rate, which lets the bytes be taken as samples directly.
    // Either failure gives an empty vector, which the test asserts against.
    if (track.isEmpty() ||
        !runTool(QStringLiteral("sox"), {track, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-e"),
                                         QStringLiteral("floating-point"), QStringLiteral("-b"), QStringLiteral("32"),
                                         QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-r"),
                                         QString::number(AacFileWriter::kSampleRate), raw}))
        return {};
    const QByteArray bytes = readFile(raw);
    // The division drops an incomplete sample at the end: 10 bytes give 2 floats, and the copy
    // below then takes 8 bytes.
    std::vector<float> samples(std::size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

} // namespace

TEST(RecorderSpeech, AFliteClipIsTranscribedIndexedAndFound)
{
    TemporaryHome home;
    const QString folder = home.path() + QStringLiteral("/Recordings");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/5D0C6A52-7E0B-4C43-9D7E-3C1F6B0A1E27.m4a");
    const std::vector<float> samples = spokenSamples(
        home.path(), {{1.0, QStringLiteral("Please send the quarterly budget report to the marketing team.")},
                      {1.0, QStringLiteral("Thank you everyone for joining the call today.")}});
    ASSERT_FALSE(samples.empty());
    writeRecorderAudio(path, 0, samples);

    auto audio = std::make_shared<FakeVoiceAudio>();
    VoiceRecorderStore store(audio, folder, [] { return std::make_unique<HistoryDatabase>(); },
                             RecorderSpeech{std::make_shared<PocketsphinxSpeechFramework>(), QStringLiteral("en_US")});
    // Loading and the model check end independently; the checks below need both the clip list and
    // a settled model state.
    ASSERT_TRUE(pumpUntil([&] {
        return !store.isLoading() && store.speechModelState().kind != RecorderSpeechModelState::Kind::checking;
    }));
    EXPECT_EQ(store.speechModelState(), RecorderSpeechModelState::ready(QStringLiteral("en_US")));
    ASSERT_EQ(store.recordings().size(), 1u);
    store.transcribe(store.recordings().front());
    // Real recognition of two sentences takes its time, hence the explicit limit of 120000.
    ASSERT_TRUE(pumpUntil([&] { return !store.isTranscribing(); }, 120000));
    // The transcript's files and index row are written on the library's workers.
    ASSERT_TRUE(pumpUntil([&] { return store.isIdle(); }));
    ASSERT_EQ(store.errorMessage(), QString());

    // Both sidecars agree.
    const StoredRecorderTranscript stored = readRecorderTranscript(path);
    EXPECT_EQ(QString::fromUtf8(readFile(recorderTranscriptTextPath(path))), stored.transcript);
    const QString text = stored.transcript;
    // Each word found adds 1. Six of the eight are enough, because a real recogniser may mishear
    // one or two without anything being broken.
    int heard = 0;
    const char* words[] = {"budget", "report", "marketing", "team", "thank", "everyone", "joining", "today"};
    for (const char* word : words)
        heard += text.contains(QLatin1String(word), Qt::CaseInsensitive);
    EXPECT_GE(heard, 6) << text.toStdString();

    // Word times are finite and inside their segments.
    ASSERT_TRUE(stored.segments);
    ASSERT_FALSE(stored.segments->empty());
    for (const RecorderTranscriptSegment& segment : *stored.segments) {
        EXPECT_TRUE(segment.hasValidTiming());
        // A segment may have no word list; it then counts as an empty one and the loop does
        // nothing.
        for (const RecorderTranscriptWord& word : segment.words.value_or(std::vector<RecorderTranscriptWord>{})) {
            EXPECT_TRUE(std::isfinite(word.start) && std::isfinite(word.end));
            // The tolerance of 1e-6 absorbs rounding where a word starts or ends exactly with its
            // segment.
            EXPECT_GE(word.start, segment.start - 1e-6);
            EXPECT_LE(word.end, segment.end + 1e-6);
        }
    }

    // The index row exists and the library search finds a spoken word.
    HistoryDatabase database;
    // An empty query matches without a search word, so this counts the rows: one clip, one row.
    ASSERT_EQ(database.searchTranscripts(QString(), 10).size(), 1u);
    store.setQuery(QStringLiteral("marketing"));
    EXPECT_EQ(store.filteredRecordings().size(), 1u);
    const auto match = store.filteredRecordings().front().transcriptDocument().match(QStringLiteral("marketing"));
    ASSERT_TRUE(match);
    // The word comes near the end of the first sentence, so a match time of 0 or close to it would
    // mean that the word's own time was lost.
    EXPECT_GT(match->time, 1.0);
}
