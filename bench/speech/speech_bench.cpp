// File transcription of long tracks of flite speech alternating with silence, as a
// meeting's track sounds: how many times faster than real time, and the memory it holds.
// Needs flite and sox. Pin it to cores, e.g. `taskset -c 2,3 build/bench/speech/speech_bench`.

#include "Meetings/Analysis/MeetingFileTranscription.h"
#include "Platform/Speech/PocketsphinxSpeechFramework.h"
#include "bench/BenchProcess.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace korvel;

namespace {

using bench::run;

// About a minute of talk: sentences with pauses of one to three seconds between them.
const std::pair<double, const char*> kTalk[] = {
    {1.0, "Please send the quarterly budget report to the marketing team before Friday."},
    {2.0, "Thank you everyone for joining the call today."},
    {1.5, "Let us review the sales numbers for the last quarter."},
    {3.0, "We agreed to move the product launch to the second week of March."},
    {1.0, "Can someone take notes and share them with the design group after the meeting?"},
    {2.5, "The new office will open in the spring and we will need more desks."},
    {1.2, "I will follow up with the customer about the contract and the price."},
    {2.0, "Does anybody have questions before we move on to the next topic?"},
};

class Tracks {
public:
    static Tracks& instance()
    {
        static Tracks tracks;
        return tracks;
    }
    // A 48 kHz float CAF track of about `minutes` minutes; empty when flite or sox failed.
    QString track(int minutes)
    {
        if (auto it = m_tracks.find(minutes); it != m_tracks.end())
            return it->second;
        const QString path = m_dir.filePath(QStringLiteral("talk-%1.caf").arg(minutes));
        const int repeats = int(std::ceil(minutes * 60 / m_talkSeconds)) - 1;
        if (m_talk.isEmpty() || !run(QStringLiteral("sox"), {m_talk, path, QStringLiteral("repeat"), QString::number(repeats)}))
            return m_tracks[minutes] = QString();
        return m_tracks[minutes] = path;
    }

private:
    Tracks()
    {
        QStringList parts;
        double seconds = 0;
        int index = 0;
        for (const auto& [pause, sentence] : kTalk) {
            const QString voice = m_dir.filePath(QStringLiteral("voice-%1.wav").arg(index));
            const QString part = m_dir.filePath(QStringLiteral("part-%1.wav").arg(index++));
            if (!run(QStringLiteral("flite"), {QStringLiteral("-voice"), QStringLiteral("slt"), QStringLiteral("-t"),
                                               QString::fromUtf8(sentence), QStringLiteral("-o"), voice})
                || !run(QStringLiteral("sox"), {voice, QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-e"),
                                                QStringLiteral("floating-point"), QStringLiteral("-b"), QStringLiteral("32"),
                                                part, QStringLiteral("pad"), QString::number(pause), QStringLiteral("0")}))
                return;
            parts.append(part);
        }
        const QString talk = m_dir.filePath(QStringLiteral("talk.caf"));
        if (!run(QStringLiteral("sox"), parts + QStringList{QStringLiteral("-t"), QStringLiteral("caf"), talk}))
            return;
        QProcess duration;
        duration.start(QStringLiteral("soxi"), {QStringLiteral("-D"), talk});
        duration.waitForFinished();
        seconds = duration.readAllStandardOutput().trimmed().toDouble();
        if (seconds > 0) {
            m_talk = talk;
            m_talkSeconds = seconds;
        }
    }

    QTemporaryDir m_dir;
    QString m_talk;
    double m_talkSeconds = 60;
    std::map<int, QString> m_tracks;
};

// The process's resident set, in MB.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Samples the resident set every half second while a run lasts.
class ResidentSampler {
public:
    ResidentSampler()
        : m_thread([this] {
              std::unique_lock lock(m_mutex);
              do
                  m_samples.push_back(residentMegabytes());
              while (!m_stop.wait_for(lock, std::chrono::milliseconds(500), [this] { return m_done; }));
          })
    {
    }
    // The largest resident set in the run's first and last quarters.
    std::pair<double, double> stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_stop.notify_all();
        m_thread.join();
        const size_t quarter = std::max<size_t>(1, m_samples.size() / 4);
        return {*std::max_element(m_samples.begin(), m_samples.begin() + std::ptrdiff_t(quarter)),
                *std::max_element(m_samples.end() - std::ptrdiff_t(quarter), m_samples.end())};
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_done = false;
    std::vector<double> m_samples;
    std::thread m_thread;
};

double durationSeconds(const QString& path)
{
    QProcess soxi;
    soxi.start(QStringLiteral("soxi"), {QStringLiteral("-D"), path});
    soxi.waitForFinished();
    return soxi.readAllStandardOutput().trimmed().toDouble();
}

// Arguments: minutes of audio, decoders.
void transcribeTrack(benchmark::State& state)
{
    const QString track = Tracks::instance().track(int(state.range(0)));
    if (track.isEmpty()) {
        state.SkipWithError("flite or sox failed");
        return;
    }
    const double seconds = durationSeconds(track);
    PocketsphinxSpeechFramework speech(PocketsphinxModel{PocketsphinxModel::defaultDirectory()}, int(state.range(1)));
    qsizetype sentences = 0;
    std::pair<double, double> resident;
    for (auto _ : state) {
        ResidentSampler sampler;
        const auto texts = transcribeMeetingTrack(speech, track, QStringLiteral("en_US"), {}, {});
        resident = sampler.stop();
        sentences = texts.size();
        benchmark::DoNotOptimize(texts);
    }
    state.counters["audio_s"] = seconds;
    state.counters["sentences"] = double(sentences);
    state.counters["x_real_time"] =
        benchmark::Counter(seconds * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["rss_first_quarter_MB"] = resident.first;
    state.counters["rss_last_quarter_MB"] = resident.second;
}

} // namespace

// Memory that stays flat with the file's length has the same largest resident set in the
// last quarter of a run as in the first.
BENCHMARK(transcribeTrack)
    ->Args({10, 1})
    ->Args({30, 1})
    ->Args({10, 2})
    ->Args({30, 2})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
