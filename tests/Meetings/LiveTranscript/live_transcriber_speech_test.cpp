#include "Meetings/Capture/MeetingLiveAudioQueue.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriber.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/Speech/PocketsphinxSpeechFramework.h"
#include "tests/support/SpeechFixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <mutex>
#include <thread>

using namespace korvel;

namespace {

std::vector<float> readTrack(const QString& path)
{
    int status = 0;
    const auto reader = AudioFileReader::open(path, status);
    EXPECT_TRUE(reader) << status;
    if (!reader)
        return {};
    std::vector<float> samples(size_t(reader->frameCount()));
    reader->read(samples.data(), reader->frameCount());
    return samples;
}

} // namespace

// A sentence placed 1.5 s into a track that starts 10 s into the recording, fed in 0.1 s
// chunks as it is recorded, comes out with its words at its place; pausing
// turns the line still forming into a final one.
TEST(MeetingLiveTranscriberSpeech, TranscribesAFeedAndFinalisesOnPause)
{
    QTemporaryDir dir;
    const QString track = test::makeSpeechTrack(
        dir.path(), QStringLiteral("live"),
        {{1.5, QStringLiteral("Please send the quarterly budget report to the marketing team.")}}, 0.2);
    ASSERT_FALSE(track.isEmpty());
    const std::vector<float> samples = readTrack(track);
    ASSERT_FALSE(samples.empty());

    PocketsphinxSpeechFramework framework;
    std::mutex mutex;
    std::vector<MeetingLiveLine> lines;
    MeetingLiveTranscriptStatus status;
    MeetingLiveTranscriber transcriber(framework, [&](int, std::vector<MeetingLiveLine> now, MeetingLiveTranscriptStatus s) {
        std::lock_guard lock(mutex);
        lines = std::move(now);
        status = std::move(s);
    });
    auto ready = transcriber.prepare(QStringLiteral("en-US"), {});
    ASSERT_TRUE(ready.get());
    MeetingLiveAudioFeed feed(64);
    transcriber.run(feed);

    constexpr double kRate = 48000;
    constexpr double kStart = 10.0;
    const auto chunk = size_t(kRate / 10);
    for (size_t at = 0; at < samples.size(); at += chunk) {
        const size_t count = std::min(chunk, samples.size() - at);
        feed.microphone->append(samples.data() + at, std::int64_t(count), kStart + double(at) / kRate, kRate);
        feed.microphone->publish();
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // as a recording delivers it
        // A busy machine may decode slower than that; wait rather than let the lane drop audio.
        for (int attempt = 0; attempt < 2400 && transcriber.pendingInputs()[0] > 8; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // Every input taken before the pause (only a hang outlasts a minute).
    for (int attempt = 0; attempt < 2400 && transcriber.pendingInputs()[0] > 0; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_EQ(transcriber.pendingInputs()[0], 0);
    transcriber.setPaused(true, 1);

    const auto settled = [&] {
        std::lock_guard lock(mutex);
        return status.kind == MeetingLiveTranscriptStatus::Kind::paused && !lines.empty()
            && std::none_of(lines.begin(), lines.end(), [](const MeetingLiveLine& line) { return line.isVolatile; });
    };
    for (int attempt = 0; attempt < 1200 && !settled(); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(settled());

    std::lock_guard lock(mutex);
    QString text;
    for (const MeetingLiveLine& line : lines)
        text += line.text + u' ';
    for (const char* word : {"budget", "report", "marketing"})
        EXPECT_TRUE(text.contains(QLatin1String(word), Qt::CaseInsensitive)) << word << " in " << text.toStdString();
    EXPECT_EQ(lines.front().track, MeetingAudioTrack::microphone);
    EXPECT_NEAR(lines.front().start, kStart + 1.5, 0.5);
    EXPECT_EQ(transcriber.droppedInputs(), (std::array<int, 2>{0, 0}));
}
