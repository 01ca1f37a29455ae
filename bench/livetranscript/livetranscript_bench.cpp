// Two lanes of 48 kHz flite speech fed at the pace of a recording through resampling and
// pocketsphinx: the processor time each lane costs (target: under a quarter of one core)
// and the delay from the end of an utterance to its published final line (target: under
// 2 s). Needs flite and sox; about 40 s of audio, so it runs that long.

#include "Meetings/Capture/MeetingLiveAudioQueue.h"
#include "Meetings/LiveTranscript/MeetingLiveTranscriber.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/Speech/PocketsphinxSpeechFramework.h"
#include "bench/BenchProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

using namespace korvel;
using SteadyClock = std::chrono::steady_clock;

namespace {

// Synthesizes these sentences into one talk, plays it in real time into both lanes of a live
// transcriber, and compares when final lines arrive with where each sentence ended. The
// transcriber's callback records finals under a mutex while the main thread feeds audio. Line
// ends, sentence ends and chunk times are all seconds on the talk's timeline, which is tied to the
// wall clock through one start point. The process exits with 1 if synthesis or the transcriber's
// preparation fails.
const char* const kSentences[] = {
    "Please send the quarterly budget report to the marketing team before Friday.",
    "Thank you everyone for joining the call today.",
    "Let us review the sales numbers for the last quarter.",
    "We agreed to move the product launch to the second week of March.",
    "Can someone take notes and share them with the design group after the meeting?",
};
// Seconds of silence before each sentence and after the last, which keep the utterances apart.
constexpr double kPause = 3.0;
constexpr double kRate = 48000;

using bench::run;

// User plus system time of the whole process across its threads, so the cost of the feeding loop
// is included too.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The talk as 48 kHz samples, with where each sentence ends.
bool makeTalk(const QString& directory, std::vector<float>& samples, std::vector<double>& ends)
{
    for (const char* sentence : kSentences) {
        const QString voice = directory + QStringLiteral("/voice.wav");
        const QString raw = directory + QStringLiteral("/voice.f32");
        // flite writes a WAV, then sox turns it into headerless 32-bit floats at 48 kHz, which is
        // why the bytes can be read below as samples directly. Both files are overwritten for each
        // sentence.
        if (!run(QStringLiteral("flite"), {QStringLiteral("-voice"), QStringLiteral("slt"), QStringLiteral("-t"),
                                           QString::fromLatin1(sentence), QStringLiteral("-o"), voice}, 120000)
            || !run(QStringLiteral("sox"), {voice, QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-e"),
                                            QStringLiteral("floating-point"), QStringLiteral("-b"), QStringLiteral("32"),
                                            QStringLiteral("-t"), QStringLiteral("raw"), raw}, 120000))
            return false;
        QFile file(raw);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = file.readAll();
        samples.insert(samples.end(), size_t(kPause * kRate), 0.0f);
        const auto* voiced = reinterpret_cast<const float*>(bytes.constData());
        samples.insert(samples.end(), voiced, voiced + bytes.size() / qsizetype(sizeof(float)));
        // Taken after the voice and before the next pause: a first sentence of 2 s ends at 5.0,
        // and the second starts at 8.0. Silence inside the synthesized file counts as part of the
        // sentence.
        ends.push_back(double(samples.size()) / kRate);
    }
    samples.insert(samples.end(), size_t(kPause * kRate), 0.0f);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir directory;
    std::vector<float> samples;
    std::vector<double> ends;
    if (!makeTalk(directory.path(), samples, ends)) {
        std::fprintf(stderr, "flite or sox failed\n");
        return 1;
    }

    PocketsphinxSpeechFramework framework;
    std::mutex mutex;
    // Zero point for both the publishing times and the feeding schedule, so the two can be
    // subtracted from each other.
    const SteadyClock::time_point start = SteadyClock::now();
    std::vector<std::pair<double, double>> finals; // (end on the timeline, seconds since start when published)
    // Both lanes carry the same speech, so the microphone's lines are enough to measure delay. A
    // line whose end was already seen is skipped, which keeps its first publishing time if it is
    // delivered again. The clock is read before the lock, so waiting for the mutex adds nothing to
    // the delay.
    MeetingLiveTranscriber transcriber(framework, [&](int, std::vector<MeetingLiveLine> lines, MeetingLiveTranscriptStatus) {
        const double now = std::chrono::duration<double>(SteadyClock::now() - start).count();
        std::lock_guard lock(mutex);
        for (const MeetingLiveLine& line : lines)
            if (!line.isVolatile && line.track == MeetingAudioTrack::microphone
                && std::none_of(finals.begin(), finals.end(), [&](const auto& seen) { return seen.first == line.end; }))
                finals.emplace_back(line.end, now);
    });
    if (!transcriber.prepare(QStringLiteral("en-US"), {}).get()) {
        std::fprintf(stderr, "the live transcriber did not start\n");
        return 1;
    }
    MeetingLiveAudioFeed feed(64);
    transcriber.run(feed);

    // Read after prepare() has returned, which leaves the start-up cost out of the share.
    const double cpuBefore = processorSeconds();
    // A tenth of a second, 4,800 samples; the last chunk may be shorter.
    const auto chunk = size_t(kRate / 10);
    for (size_t at = 0; at < samples.size(); at += chunk) {
        const size_t count = std::min(chunk, samples.size() - at);
        const double mediaTime = double(at) / kRate;
        for (MeetingLiveAudioQueue* queue : {feed.microphone.get(), feed.system.get()}) {
            queue->append(samples.data() + at, std::int64_t(count), mediaTime, kRate);
            queue->publish();
        }
        // Waits until the moment a recorder would have finished this chunk. Deadlines count from
        // start, so time spent appending does not add up, and a chunk that is already late goes on
        // without sleeping.
        std::this_thread::sleep_until(start + std::chrono::duration_cast<SteadyClock::duration>(
                                                  std::chrono::duration<double>(mediaTime + 0.1)));
    }
    // Gives the last lines time to be published before the transcriber is stopped.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double cpu = processorSeconds() - cpuBefore;
    const double audio = double(samples.size()) / kRate;
    const auto dropped = transcriber.droppedInputs();
    transcriber.stop().wait();

    // The share is spread over the audio's length and halved for the two lanes: 8 s of processor
    // time over 40 s of audio prints 0.100.
    std::printf("audio %.1f s on two lanes: %.3f of one core per lane; dropped inputs %d / %d\n", audio,
                cpu / audio / 2, dropped[0], dropped[1]);
    std::lock_guard lock(mutex);
    for (const double end : ends) {
        // The first final line that reaches past this utterance's end.
        const auto line = std::find_if(finals.begin(), finals.end(),
                                       [&](const auto& seen) { return seen.first >= end - 0.5; });
        // Finals are in publishing order, so this is the earliest one to reach within half a
        // second of the end. For an end at 10.0, a line ending at 9.5 counts; published at 11.2,
        // it prints 1.20 s. One long line can answer for several utterances.
        if (line == finals.end())
            std::printf("utterance ending at %.1f s: no final line\n", end);
        else
            std::printf("utterance ending at %.1f s: final line after %.2f s\n", end, line->second - end);
    }
    return 0;
}
