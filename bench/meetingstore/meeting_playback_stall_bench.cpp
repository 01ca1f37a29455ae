// The meeting player on the sound server with a one-hour meeting of two 48 kHz tracks:
// play, pause, resume, seeks while playing and stop, five rounds. Reports the longest
// stretch the main thread spent away from its event loop during each kind of action and
// until its effect is seen. Three settings: the tracks in the page cache; the tracks
// dropped from the page cache before every action, so the stream's reads go to the disk;
// and the server's loop held by another thread for 20 ms of every 30, as a slow read in
// the stream's write callback holds it.
// Needs a PulseAudio server: run it inside scripts/with-test-services.sh.

#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "Meetings/Store/MeetingHub.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/PulseAudio/PulseAudioPlaybackOutput.h"
#include "Platform/PulseAudio/PulseConnection.h"
#include "bench/BenchMain.h"
#include "bench/BenchPlayerStalls.h"
#include "tests/support/SystemMeetingStoreParts.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

#include <fcntl.h>
#include <unistd.h>

using namespace korvel;

namespace {

using bench::LoopHolder;
using bench::StallMeter;

constexpr double kRate = 48000;
constexpr int kMeetingSeconds = 3600;

bool writeHourTrack(const QString& path, double frequency)
{
    int status = 0;
    auto writer = AudioFileWriter::create(path, cafFloatSettings(kRate), status);
    if (!writer)
        return false;
    std::vector<float> second(static_cast<size_t>(kRate));
    for (size_t i = 0; i < second.size(); ++i)
        second[i] = float(0.1 * std::sin(2 * std::numbers::pi * frequency * double(i) / kRate));
    for (int s = 0; s < kMeetingSeconds; ++s)
        if (writer->write(second.data(), std::int64_t(second.size())) != 0)
            return false;
    return writer->close() == 0;
}

// Drops a file's pages from the page cache.
void evict(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void meetingPlaybackStalls(benchmark::State& state)
{
    const int setting = int(state.range(0));
    QTemporaryDir library;
    MeetingRecord meeting;
    meeting.event.title = QStringLiteral("Planning");
    meeting.status = MeetingStatus::ready;
    meeting.duration = kMeetingSeconds;
    meeting.microphoneFile = QStringLiteral("microphone.caf");
    meeting.systemFile = QStringLiteral("system.caf");
    const QString folder = meetingFolderPath(library.path(), meeting.id);
    QDir().mkpath(folder);
    QFile record(meetingRecordPath(library.path(), meeting.id));
    if (!record.open(QIODevice::WriteOnly) || record.write(encodeMeetingRecord(meeting)) < 0) {
        state.SkipWithError("the meeting record could not be written");
        return;
    }
    record.close();
    const QStringList tracks = {folder + QStringLiteral("/microphone.caf"), folder + QStringLiteral("/system.caf")};
    if (!writeHourTrack(tracks[0], 440) || !writeHourTrack(tracks[1], 1000)) {
        state.SkipWithError("the tracks could not be written");
        return;
    }

    auto connection = std::make_shared<PulseConnection>();
    const std::shared_ptr<PulseContext> context = bench::readyContext(state, *connection);
    if (!context)
        return;
    MeetingHub store(
        test::systemMeetingStoreParts(library.path(), nullptr, std::make_shared<PulseAudioPlaybackOutput>(connection)));
    {
        StallMeter loading;
        loading.measure([] {}, [&] { return !store.list().isLoading(); });
    }
    std::optional<LoopHolder> holder;
    if (setting == 2)
        holder.emplace(context, 20, 30);

    MeetingPlayer& player = store.playback();
    const auto time = [&] { return player.playbackClock().time(); };
    const auto act = [&](StallMeter& meter, const std::function<void()>& action, const std::function<bool()>& done,
                         int atLeastMs) {
        if (setting == 1)
            for (const QString& track : tracks)
                evict(track);
        meter.measure(action, done, atLeastMs);
    };

    StallMeter play, pause, seek, stop;
    bool failed = false;
    for (auto _ : state) {
        for (int round = 0; round < 5 && !failed; ++round) {
            act(play, [&] { player.play(meeting); }, [&] { return time() > 0.3; }, 0);
            act(pause, [&] { player.play(meeting); }, [&] { return !player.isPlaying(); }, 200);
            const double pausedAt = time();
            act(play, [&] { player.play(meeting); }, [&] { return time() > pausedAt + 0.3; }, 0);
            for (int i = 1; i <= 4; ++i) {
                const double to = 700.0 * i + 37.0 * round;
                act(seek, [&] { player.seek(meeting, to, false); }, [&] { return time() > to + 0.3; }, 0);
            }
            act(stop, [&] { player.stopPlayback(); }, [&] { return !player.playingMeetingID(); }, 200);
            failed = store.recording().errorMessage().has_value();
        }
    }
    if (failed) {
        state.SkipWithError(qPrintable(*store.recording().errorMessage()));
        return;
    }
    bench::reportControlStalls(state, play, pause, seek, stop);
}

} // namespace

// 0: tracks in the page cache; 1: dropped from it before every action; 2: the server's
// loop held 20 ms of every 30 by another thread.
BENCHMARK(meetingPlaybackStalls)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
