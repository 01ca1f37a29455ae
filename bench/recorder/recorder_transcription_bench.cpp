// Transcription of a voice recording: flite speech with pauses, encoded by the recorder's
// AAC writer, decoded, resampled and recognised by pocketsphinx with one decoder. Reports
// how many times faster than real time, and the resident memory the run adds at 2 and at
// 10 minutes (flat when it does not grow with the clip). Needs flite and sox; pin it to one
// core, e.g. `taskset -c 2 build/bench/recorder/recorder_transcription_bench`.

#include "Modules/Recorder/RecorderTranscription.h"
#include "Core/KorvelError.h"
#include "Platform/AacAudio/AacFileReader.h"
#include "Platform/AacAudio/AacFileWriter.h"
#include "Platform/Speech/PocketsphinxSpeechFramework.h"
#include "bench/BenchProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

using namespace korvel;

namespace {

using bench::run;

// Each number is the silence in seconds that sox puts before its sentence, since a single pad
// length goes at the start of the audio. The pauses here add 11 s to each round of the talk.
const std::pair<double, const char*> kTalk[] = {
    {1.0, "Please send the quarterly budget report to the marketing team before Friday."},
    {2.0, "Thank you everyone for joining the call today."},
    {1.5, "Let us review the sales numbers for the last quarter."},
    {3.0, "We agreed to move the product launch to the second week of March."},
    {1.0, "Can someone take notes and share them with the design group after the meeting?"},
    {2.5, "The new office will open in the spring and we will need more desks."},
};

// Decodes clips as the application does; records and plays nothing.
class ClipDecoder final : public VoiceAudio {
public:
    void requestMicrophone(std::function<void(MicrophoneAnswer)> answer) override { answer(MicrophoneAnswer::noMicrophone); }
    std::unique_ptr<AudioRecorder> makeRecorder(const QString&, std::function<void(AudioRecorderEvent)>) override
    {
        // Throwing, rather than returning null, stops the run at once if the transcription ever
        // asks for a recorder; the same holds for the player below.
        throw KorvelError(QStringLiteral("No recording in the benchmark"));
    }
    std::unique_ptr<AudioPlayer> makePlayer(const QString&, std::function<void()>) override
    {
        throw KorvelError(QStringLiteral("No playback in the benchmark"));
    }
    double fileDuration(const QString& path) override { return audioFileDuration(path); }
    std::unique_ptr<AudioSamples> openSamples(const QString& path) override { return std::make_unique<AacFileReader>(path); }
};

// The talk once, mono float at the encoder's rate; empty when flite or sox failed.
std::vector<float> talk(const QTemporaryDir& dir)
{
    QStringList parts;
    int index = 0;
    for (const auto& [pause, sentence] : kTalk) {
        const QString spoken = dir.filePath(QStringLiteral("s%1.wav").arg(index));
        // The increment waits for the second name, so both files of a sentence share a number:
        // s0.wav and p0.wav, then s1.wav and p1.wav.
        const QString padded = dir.filePath(QStringLiteral("p%1.wav").arg(index++));
        if (!run(QStringLiteral("flite"), {QStringLiteral("-voice"), QStringLiteral("slt"), QStringLiteral("-t"),
                                           QString::fromUtf8(sentence), QStringLiteral("-o"), spoken}) ||
            !run(QStringLiteral("sox"), {spoken, padded, QStringLiteral("pad"), QString::number(pause)}))
            return {};
        parts << padded;
    }
    const QString raw = dir.filePath(QStringLiteral("talk.f32"));
    // sox joins its inputs in the order given. The options stand before the output because a raw
    // file has no header: sample type, width, channel count and rate have to match what the writer
    // is fed later.
    if (!run(QStringLiteral("sox"), parts + QStringList{QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-e"),
                                                         QStringLiteral("floating-point"), QStringLiteral("-b"),
                                                         QStringLiteral("32"), QStringLiteral("-c"), QStringLiteral("1"),
                                                         QStringLiteral("-r"), QString::number(AacFileWriter::kSampleRate),
                                                         raw}))
        return {};
    QFile file(raw);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // The division drops a trailing partial sample, and the copy below takes whole floats only:
    // 1002 bytes give 250 samples and 1000 bytes copied.
    std::vector<float> samples(std::size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

// Resident memory now, from the kernel's VmRSS line, which is in kB; 0 when there is no such line.
long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void measure(const QTemporaryDir& dir, const std::vector<float>& once, int minutes)
{
    const QString path = dir.filePath(QStringLiteral("clip%1.m4a").arg(minutes));
    // In samples, not bytes: two minutes are 120 times the sample rate.
    const std::size_t total = std::size_t(minutes) * 60 * AacFileWriter::kSampleRate;
    {
        AacFileWriter writer(path);
        // Repeats the talk and cuts the last round to the exact length: a 50 s talk fills two
        // minutes as 50, 50 and 20 s. An empty talk would never end this loop, which is why main
        // checks for one first.
        for (std::size_t written = 0; written < total;) {
            const std::size_t count = std::min(once.size(), total - written);
            writer.write(once.data(), count);
            written += count;
        }
        writer.finish();
    }
    PocketsphinxSpeechFramework speech({PocketsphinxModel::defaultDirectory()}, 1);
    // Read after the clip is encoded and the speech framework constructed, so memory already
    // resident by then is not counted as the run's.
    const long before = residentKilobytes();
    std::atomic<bool> done = false;
    std::atomic<long> peak = before;
    // Samples the peak every 50 ms while the transcription holds this thread. Only the sampler
    // writes the peak, so a separate load and store lose no update; it starts at the baseline, so
    // the reported growth is never negative.
    std::thread sampler([&] {
        while (!done) {
            peak = std::max(peak.load(), residentKilobytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    ClipDecoder audio;
    const RecorderTranscriptDocument document =
        transcribeRecorderAudio(speech, audio, path, QStringLiteral("en_US"), QStringLiteral("en_US"), {});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    done = true;
    // After the join no more samples arrive, so the peak printed below is final.
    sampler.join();
    // Speed is clip length over elapsed time: two minutes transcribed in 12 s print as 10.0x.
    std::printf("%2d min: %.1fx real time (%.1f s), %zu segments, resident memory +%.1f MB\n", minutes,
                minutes * 60.0 / seconds, seconds, document.segments ? document.segments->size() : 0,
                double(peak - before) / 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const std::vector<float> once = talk(dir);
    if (once.empty()) {
        std::fprintf(stderr, "flite or sox failed\n");
        return 1;
    }
    measure(dir, once, 2);
    // Runs in the same process as the shorter clip but takes its own baseline, so memory still
    // resident from that run is not counted again.
    measure(dir, once, 10);
    return 0;
}
