// Korvel's resident memory while it analyses meetings on all cores (inside
// scripts/with-test-services.sh; needs flite and sox). The library holds a recorded 30-minute
// meeting of flite speech taking turns and twenty recorded one-minute meetings, which Korvel
// analyses one after another as it starts (no language model, so no notes). Reports the peak
// during the 30-minute meeting's analysis, the level after each one-minute meeting, 60 s after
// the last analysis ended, and, as the level before a recording, that of the same home started
// again with nothing left to analyse, 60 s after its start. KORVEL_BINARY measures another build:
//   scripts/with-test-services.sh build-tests/bench/analysis/analysis_memory_bench

#include "Core/AtomicFile.h"
#include "Meetings/Model/MeetingRecord.h"
#include "Meetings/Repository/MeetingLibraryLayout.h"
#include "bench/BenchKorvel.h"
#include "bench/BenchMain.h"
#include "bench/BenchResident.h"
#include "bench/BenchSpeechTracks.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <map>

#include <unistd.h>

namespace korvel {
namespace {

using bench::MeetingTracks;
using bench::residentMegabytes;

constexpr double kLongMeetingSeconds = 30 * 60;
constexpr double kShortMeetingSeconds = 60;
constexpr int kShortMeetings = 20;
constexpr int kSettleMilliseconds = 60000;
constexpr int kSampleMilliseconds = 100;

// A meeting that was recorded and waits for its analysis; false when it could not be written.
bool addRecordedMeeting(const QString& library, const QString& title, double seconds, const MeetingTracks& tracks,
                        double startedAt, QUuid& id)
{
    MeetingRecord record;
    record.event.title = title;
    record.startedAt = ReferenceDate{startedAt};
    record.duration = seconds;
    record.status = MeetingStatus::recorded;
    record.microphoneFile = QStringLiteral("microphone.caf");
    record.systemFile = QStringLiteral("system.caf");
    id = record.id;
    const QString folder = meetingFolderPath(library, record.id);
    if (!QDir().mkpath(folder))
        return false;
    for (const auto& [track, name] : {std::pair{tracks.microphone, *record.microphoneFile},
                                      std::pair{tracks.system, *record.systemFile}}) {
        if (::link(QFile::encodeName(track).constData(), QFile::encodeName(folder + u'/' + name).constData()) != 0)
            return false;
    }
    writeFileAtomically(meetingRecordPath(library, record.id), encodeMeetingRecord(record));
    return true;
}

// Whether the meeting's analysis has ended, as its record on disk says.
bool analysisEnded(const QString& library, const QUuid& id)
{
    QFile file(meetingRecordPath(library, id));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    try {
        const MeetingStatus status = decodeMeetingRecord(file.readAll()).status;
        return status == MeetingStatus::ready || status == MeetingStatus::failed;
    } catch (...) {
        return false; // being replaced
    }
}

void BM_MeetingsAnalysedOneAfterAnother(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        state.SkipWithError("needs an X server: run inside scripts/with-test-services.sh");
        return;
    }
    QTemporaryDir dir;
    const MeetingTracks longTracks = bench::turnTakingMeeting(dir, QStringLiteral("long"), kLongMeetingSeconds);
    const MeetingTracks shortTracks = bench::turnTakingMeeting(dir, QStringLiteral("short"), kShortMeetingSeconds);
    if (longTracks.microphone.isEmpty() || longTracks.system.isEmpty() || shortTracks.microphone.isEmpty()
        || shortTracks.system.isEmpty()) {
        state.SkipWithError("flite or sox failed");
        return;
    }

    for (auto _ : state) {
        QTemporaryDir home;
        const QString library = home.filePath(QStringLiteral("data/Korvel/Meetings"));
        QUuid longMeeting;
        std::vector<QUuid> shortMeetings(kShortMeetings);
        bool written = addRecordedMeeting(library, QStringLiteral("Planning"), kLongMeetingSeconds, longTracks,
                                          800000000.0, longMeeting);
        for (int i = 0; i < kShortMeetings && written; ++i)
            written = addRecordedMeeting(library, QStringLiteral("Stand-up %1").arg(i + 1), kShortMeetingSeconds,
                                         shortTracks, 790000000.0 + i * 3600.0, shortMeetings[size_t(i)]);
        if (!written) {
            state.SkipWithError("the library could not be written");
            return;
        }

        double longPeak = 0, afterLong = 0, peak = 0, last = 0;
        std::vector<double> afterShort;
        std::map<QUuid, bool> ended;
        QElapsedTimer timer;
        double longSeconds = 0, allSeconds = 0;
        {
            bench::KorvelProcess korvel;
            if (!korvel.start({.pastGuide = true, .ownRuntime = true, .home = home.path()})) {
                state.SkipWithError("Korvel did not start");
                return;
            }
            timer.start();
            const qint64 pid = korvel.process.processId();
            while (int(afterShort.size()) < kShortMeetings || !ended[longMeeting]) {
                QThread::msleep(kSampleMilliseconds);
                last = residentMegabytes(pid);
                if (last < 0 || timer.elapsed() > 30 * 60 * 1000) {
                    state.SkipWithError("Korvel ended or the analyses did not end within 30 minutes");
                    return;
                }
                peak = std::max(peak, last);
                if (!ended[longMeeting]) {
                    longPeak = std::max(longPeak, last);
                    if (analysisEnded(library, longMeeting)) {
                        ended[longMeeting] = true;
                        afterLong = last;
                        longSeconds = double(timer.elapsed()) / 1000;
                    }
                }
                for (const QUuid& id : shortMeetings) {
                    if (!ended[id] && analysisEnded(library, id)) {
                        ended[id] = true;
                        afterShort.push_back(last);
                    }
                }
            }
            allSeconds = double(timer.elapsed()) / 1000;
            QThread::msleep(kSettleMilliseconds);
            last = residentMegabytes(pid);
        }
        // Nothing is left to analyse in the same home: the level before a recording.
        double before = 0;
        {
            bench::KorvelProcess korvel;
            if (!korvel.start({.pastGuide = true, .ownRuntime = true, .home = home.path()})) {
                state.SkipWithError("Korvel did not start again");
                return;
            }
            QThread::msleep(kSettleMilliseconds);
            before = residentMegabytes(korvel.process.processId());
        }
        state.counters["before_MB"] = before;
        state.counters["long_peak_MB"] = longPeak;
        state.counters["long_s"] = longSeconds;
        state.counters["after_long_MB"] = afterLong;
        state.counters["short_first_MB"] = afterShort.front();
        state.counters["short_last_MB"] = afterShort.back();
        state.counters["short_max_MB"] = *std::max_element(afterShort.begin(), afterShort.end());
        state.counters["all_s"] = allSeconds;
        state.counters["peak_MB"] = peak;
        state.counters["settled_60s_MB"] = last;
        state.counters["settled_minus_before_MB"] = last - before;
    }
}
BENCHMARK(BM_MeetingsAnalysedOneAfterAnother)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
} // namespace korvel

int main(int argc, char** argv)
{
    return korvel::bench::runBenchmarks<QCoreApplication>(argc, argv);
}
