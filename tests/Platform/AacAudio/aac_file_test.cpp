/*
 * Checks the AAC writer and reader against known signals, ffprobe and damaged files. Generated
 * samples are written to a temporary file, decoded again and compared by length, power and error,
 * with tolerances because the coding is lossy. Other tests end the writing process early, or cut
 * and wipe parts of a finished file, to see when a length comes from the container and when from
 * counting packets. The last test swaps the process's standard error and Qt's message handler
 * while it runs the codec, so nothing else in the process should write to either meanwhile.
 */
#include "Platform/AacAudio/AacFileReader.h"
#include "Platform/AacAudio/AacFileWriter.h"

#include "Core/KorvelError.h"
#include "tests/Platform/AacAudio/ProbedStream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvel;

namespace {

// The round trip expects ffprobe to report 44100 for files written at this rate; the sample counts
// in the comments below are worked out with it.
constexpr int kRate = AacFileWriter::kSampleRate;

// A sine of amplitude a has an RMS of a / sqrt(2), so the default 0.5 gives about 0.354, the level
// the tests look for after decoding.
std::vector<float> tone(double seconds, double frequency = 440, float amplitude = 0.5f)
{
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * frequency * i / kRate));
    return samples;
}

// Writes in pieces of a capture fragment, as the recorder does.
void writeInPieces(AacFileWriter& writer, const std::vector<float>& samples)
{
    // 20 ms at 44100 Hz. It does not divide evenly into AAC's 1024-sample frames, so frames
    // straddle the calls to write(). The last piece is whatever remains.
    constexpr std::size_t piece = 882;
    for (std::size_t i = 0; i < samples.size(); i += piece)
        writer.write(samples.data() + i, std::min(piece, samples.size() - i));
}

// Reads from the reader's current position until read() returns 0, so after a seek it gives just
// the rest of the file. A block may come back partly filled; its first n samples are kept.
std::vector<float> readAll(AacFileReader& reader)
{
    std::vector<float> all;
    std::vector<float> block(4000);
    while (const std::size_t n = reader.read(block.data(), block.size()))
        all.insert(all.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
    return all;
}

// Sums in double so that long stretches of small squares keep their precision; an empty range
// gives 0 and no division by zero.
double rms(const float* samples, std::size_t count)
{
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return count ? std::sqrt(sum / count) : 0;
}

// Syllable-like bursts: a 180 Hz voice with harmonics that starts at full strength and fades,
// four times a second, silent in between. The silences show noise the encoder spreads ahead
// of an onset.
constexpr std::size_t kBurstPeriod = kRate / 4;
// 5292 samples, or 120 ms, of each 11025-sample period, which leaves 130 ms of silence before the
// next onset. Multiplying before dividing keeps the integer result exact.
constexpr std::size_t kBurstLength = kRate * 3 / 25;

std::vector<float> bursts(double seconds)
{
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The position restarts at 0 in each period, so every burst has the same phase and the
        // same decay. By its end at 0.12 s the envelope is down to exp(-2.4), about 9 percent.
        const std::size_t into = i % kBurstPeriod;
        if (into >= kBurstLength)
            continue;
        const double t = double(into) / kRate;
        double voice = 0;
        for (int harmonic = 1; harmonic <= 12; ++harmonic)
            voice += std::sin(2 * std::numbers::pi * 180 * harmonic * t) / harmonic;
        samples[i] = static_cast<float>(0.3 * voice * std::exp(-t / 0.05));
    }
    return samples;
}

// Decoded samples start where the input started, give or take the encoder's delay: the
// offset into `decoded` at which it matches `input` best.
std::size_t alignment(const std::vector<float>& input, const std::vector<float>& decoded)
{
    std::size_t best = 0;
    double bestError = std::numeric_limits<double>::max();
    // Tries each shift up to two frames and compares the second half of the first second, past the
    // encoder's start. The input needs at least one second; the size condition keeps decoded[i +
    // lag] in range, and a decode that is too short gives 0. Bursts repeat every 11025 samples,
    // far outside the search, so a neighbouring burst cannot be taken for the right one.
    for (std::size_t lag = 0; lag <= 2048 && lag + kRate < decoded.size(); ++lag) {
        double error = 0;
        for (std::size_t i = kRate / 2; i < kRate; ++i)
            error += std::pow(double(decoded[i + lag]) - input[i], 2);
        if (error < bestError) {
            bestError = error;
            best = lag;
        }
    }
    return best;
}

// A ratio of powers, hence the factor 10. The floor of 1e-20 keeps the logarithm finite for
// complete silence; the reference has to be above zero.
double decibels(double power, double reference)
{
    return 10 * std::log10(std::max(power, 1e-20) / reference);
}

} // namespace

TEST(AacFile, RoundTripKeepsFormatLengthAndSignal)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("clip.m4a"));
    const auto samples = tone(3.0);
    {
        AacFileWriter writer(path);
        writeInPieces(writer, samples);
        EXPECT_EQ(writer.samplesWritten(), samples.size());
        writer.finish();
    }
    const QJsonObject stream = test::probeStream(path);
    EXPECT_EQ(stream.value("codec_name").toString(), "aac");
    EXPECT_EQ(stream.value("sample_rate").toString(), "44100");
    EXPECT_EQ(stream.value("channels").toInt(), 1);

    EXPECT_NEAR(audioFileDuration(path), 3.0, 0.05);
    AacFileReader reader(path);
    EXPECT_EQ(reader.sampleRate(), kRate);
    EXPECT_NEAR(reader.duration(), 3.0, 0.05);
    const auto decoded = readAll(reader);
    EXPECT_NEAR(double(decoded.size()) / kRate, 3.0, 0.05);
    // Guards the pointer arithmetic below, which reads the second from 1 s to 2 s, away from the
    // encoder's start and end.
    ASSERT_GT(decoded.size(), std::size_t(2 * kRate));
    EXPECT_NEAR(rms(decoded.data() + kRate, kRate), 0.5 / std::sqrt(2.0), 0.03);

    reader.seek(2.0);
    EXPECT_NEAR(double(readAll(reader).size()) / kRate, 1.0, 0.05);
    // A position before the start plays the whole clip, and one past the end leaves less than 2205
    // samples, about two frames.
    reader.seek(-4);
    EXPECT_NEAR(double(readAll(reader).size()) / kRate, 3.0, 0.05);
    reader.seek(99);
    EXPECT_LT(readAll(reader).size(), std::size_t(kRate / 20));
}

TEST(AacFile, DecodedSignalFollowsTheInput)
{
    struct Case {
        const char* name;
        std::vector<float> samples;
        double minimumSnr;     // dB over the whole signal
        double maximumPreEcho; // dB of the burst in the silence before each onset; 0: no onsets
    };
    // 50 dB allows an error power of 1/100000 of the signal's, and 35 dB about 1/3200.
    const Case cases[] = {
        {"steady tone", tone(4.0, 440, 0.25f), 50, 0},
        {"bursts", bursts(4.0), 35, -45},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        const QString path = folder.filePath(QStringLiteral("fidelity.m4a"));
        {
            AacFileWriter writer(path);
            writeInPieces(writer, c.samples);
            writer.finish();
        }
        AacFileReader reader(path);
        const auto decoded = readAll(reader);
        EXPECT_NEAR(double(decoded.size()) / kRate, double(c.samples.size()) / kRate, 0.05) << c.name;
        const std::size_t lag = alignment(c.samples, decoded);
        // The search's last shift counts as no match: the true minimum might lie beyond it.
        ASSERT_LT(lag, std::size_t(2048)) << c.name;

        // The first and last half second hold the encoder's start and end.
        double signal = 0;
        double error = 0;
        // Both sums run over the same samples, so their ratio does not depend on the clip's
        // length. The second condition stops the loop where the shifted decode runs out.
        for (std::size_t i = kRate / 2; i + kRate / 2 < c.samples.size() && i + lag < decoded.size(); ++i) {
            signal += double(c.samples[i]) * c.samples[i];
            error += std::pow(double(decoded[i + lag]) - c.samples[i], 2);
        }
        const double snr = decibels(signal, error);
        EXPECT_GE(snr, c.minimumSnr) << c.name;

        if (c.maximumPreEcho < 0) {
            // 20 ms of silence before each onset against the burst's own power.
            double worst = -200;
            // Starts at the second burst, since the first has no silence before it. Over 4 s this
            // visits the onsets at 11025, 22050 and so on up to 154350, and the worst of them
            // decides.
            for (std::size_t onset = kBurstPeriod; onset + kBurstPeriod < c.samples.size(); onset += kBurstPeriod) {
                // 882 samples, well within the 130 ms gap, so the previous burst's tail stays out
                // of the measurement.
                const std::size_t before = onset - kRate / 50;
                const double silence = rms(decoded.data() + before + lag, onset - before);
                const double burst = rms(c.samples.data() + onset, kBurstLength);
                worst = std::max(worst, decibels(silence * silence, burst * burst));
            }
            EXPECT_LE(worst, c.maximumPreEcho) << c.name;
        }
    }
}

TEST(AacFile, FileCutOffByACrashListsItsLengthAndDecodes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("crash.m4a"));
    const auto samples = tone(2.5);
    // The recording has to end with its process, so a child writes the file and the parent
    // examines what is left.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Dies with the writer still open, as a crash would leave it.
        auto* writer = new AacFileWriter(path);
        writeInPieces(*writer, samples);
        // _exit() runs no destructors or exit handlers, so the file is never finished, and the
        // child does not go on into the remaining tests.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));

    // No fragment index closes the file, so its length comes from the packets that are there.
    EXPECT_FALSE(containerAudioDuration(path));
    const double length = audioFileDuration(path);
    EXPECT_EQ(length, audioPacketDuration(path));
    // Of the 2.5 s handed over, up to 0.6 s may be missing: what had not reached the file is lost
    // with the process.
    EXPECT_GE(length, 1.9);
    EXPECT_LE(length, 2.55);
    AacFileReader reader(path);
    const auto decoded = readAll(reader);
    EXPECT_NEAR(double(decoded.size()) / kRate, length, 0.05);
    EXPECT_NEAR(rms(decoded.data() + kRate / 2, kRate), 0.5 / std::sqrt(2.0), 0.03);
}

TEST(AacFile, TheContainersLengthIsThePacketsLengthAndOnlyACompletedFileStatesIt)
{
    // One AAC frame, about 23 ms: the container's length and the sum of the packets may differ by
    // that much.
    constexpr double kFrame = 1024.0 / kRate;
    QTemporaryDir folder;
    for (const double seconds : {0.4, 3.0, 7.3}) {
        const QString path = folder.filePath(QStringLiteral("clip-%1.m4a").arg(seconds));
        {
            AacFileWriter writer(path);
            writeInPieces(writer, tone(seconds));
            writer.finish();
        }
        const auto stated = containerAudioDuration(path);
        ASSERT_TRUE(stated) << seconds;
        EXPECT_NEAR(*stated, audioPacketDuration(path), kFrame) << seconds;
        EXPECT_NEAR(*stated, seconds, 0.05) << seconds;
        // Exact equality: when the container states a length, that figure is returned and not the
        // packet count.
        EXPECT_EQ(audioFileDuration(path), *stated) << seconds;
    }

    // Left over from the loop above, where arg() formats the last length as 7.3.
    const QString complete = folder.filePath(QStringLiteral("clip-7.3.m4a"));
    QFile source(complete);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    // An MP4 box starts with a four-byte size, followed by its four-letter type, so the box begins
    // 4 bytes before its name.
    const qsizetype moov = bytes.indexOf("moov") - 4;
    const qsizetype firstFragment = bytes.indexOf("moof") - 4;
    // The first fragment that starts in the second half of the file.
    const qsizetype middleFragment = bytes.indexOf("moof", bytes.size() / 2) - 4;
    ASSERT_GT(moov, 0);
    ASSERT_GT(middleFragment, firstFragment);
    // Overwrites the range without changing the file's size, so everything behind it, the index
    // included, keeps its offset.
    const auto zeroed = [&](qsizetype from, qsizetype to) {
        QByteArray copy = bytes;
        copy.replace(from, to - from, QByteArray(to - from, '\0'));
        return copy;
    };
    struct Damage {
        const char* name;
        QByteArray bytes;
        bool stated; // the container's own length is taken
        bool playable; // a length above zero is left
    };
    // A stated length needs both the header and a whole index at the end. The first three cases
    // lose some or all of the index, and the packets still there are counted. Without the header
    // nothing can be counted, and the index alone does not stand in for it, so the length is 0. A
    // hole in the middle leaves header and index whole, and the stated length holds.
    const Damage damages[] = {
        {"cut in the middle", bytes.left(bytes.size() / 2), false, true},
        {"cut inside the closing box", bytes.left(bytes.size() - 6), false, true},
        {"cut before the fragment index", bytes.left(bytes.lastIndexOf("mfra") - 4), false, true},
        {"header wiped, index intact", zeroed(moov, firstFragment), false, false},
        {"a middle fragment wiped, index intact", zeroed(middleFragment, middleFragment + 300), true, true},
        {"nothing but the index", bytes.mid(bytes.lastIndexOf("mfra") - 4), false, false},
    };
    for (const Damage& damage : damages) {
        const QString path = folder.filePath(QStringLiteral("damaged.m4a"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damage.bytes);
        file.close();
        const double length = audioFileDuration(path);
        EXPECT_EQ(containerAudioDuration(path).has_value(), damage.stated) << damage.name;
        if (!damage.stated) {
            EXPECT_EQ(length, audioPacketDuration(path)) << damage.name;
        }
        // Damage may shorten the reported length but not stretch it by more than a frame.
        EXPECT_LE(length, 7.3 + kFrame) << damage.name;
        if (damage.playable)
            EXPECT_GT(length, 0.5) << damage.name;
        else
            EXPECT_EQ(length, 0) << damage.name;
    }
}

TEST(AacFile, FailuresCarryTheReason)
{
    QTemporaryDir folder;
    EXPECT_THROW(AacFileWriter(folder.filePath(QStringLiteral("missing/clip.m4a"))), KorvelError);

    const QString garbage = folder.filePath(QStringLiteral("garbage.m4a"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    // The reader throws on a file it cannot open as audio, while audioFileDuration() answers 0 for
    // it, just as for a file that does not exist.
    EXPECT_THROW(AacFileReader{garbage}, KorvelError);
    EXPECT_EQ(audioFileDuration(garbage), 0);
    EXPECT_EQ(audioFileDuration(folder.filePath(QStringLiteral("none.m4a"))), 0);

    // A full disk fails the writing, with the system's words.
    try {
        // On Linux this device opens normally and fails each write for lack of space. Buffering
        // can delay the error until a later write or finish(), so the whole sequence is inside the
        // try.
        AacFileWriter writer(QStringLiteral("/dev/full"));
        writeInPieces(writer, tone(2.0));
        writer.finish();
        FAIL() << "writing to a full disk succeeded";
    } catch (const KorvelError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("No space left"))) << error.message().toStdString();
    }
}

namespace {

// What reached Korvel's log and what was written straight to standard error while `work` ran.
struct Heard {
    QStringList logged; // "category: message"
    QByteArray errors;
};

// Qt takes a plain function pointer as message handler, so the lambda cannot capture and finds its
// list through this pointer. It is set only while listenWhile() runs.
QStringList* heardMessages = nullptr;

// Redirects standard error at the descriptor level, which also catches what C libraries print, and
// restores it afterwards. Calls must not be nested, as the inner one would clear heardMessages,
// and `work` has to return normally for the restoring lines to run.
Heard listenWhile(const std::function<void()>& work)
{
    Heard heard;
    heardMessages = &heard.logged;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
            *heardMessages << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
        });
    QTemporaryDir folder;
    const QByteArray errorsPath = folder.filePath(QStringLiteral("stderr")).toLocal8Bit();
    // Flushed before the switch so that earlier text goes to the real standard error, and again
    // after the work so that its own text reaches the file.
    std::fflush(stderr);
    const int savedErrors = ::dup(STDERR_FILENO);
    const int errors = ::open(errorsPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(errors, STDERR_FILENO);
    work();
    std::fflush(stderr);
    ::dup2(savedErrors, STDERR_FILENO);
    ::close(savedErrors);
    ::close(errors);
    qInstallMessageHandler(previous);
    heardMessages = nullptr;
    // Read before returning, because the temporary folder is deleted with this function's locals.
    QFile written(QString::fromLocal8Bit(errorsPath));
    if (written.open(QIODevice::ReadOnly))
        heard.errors = written.readAll();
    return heard;
}

} // namespace

// FFmpeg prints nothing of its own: its warnings and errors go through Korvel's log, and its
// chatter (the encoder's statistics after every clip) nowhere.
TEST(AacFile, FfmpegSpeaksThroughTheLogAndOnlyOfWarnings)
{
    QTemporaryDir folder;
    // The writer lives and dies inside the callback, so what is printed on closing is heard too.
    const Heard encoding = listenWhile([&] {
        AacFileWriter writer(folder.filePath(QStringLiteral("clip.m4a")));
        writeInPieces(writer, bursts(2.0));
        writer.finish();
    });
    EXPECT_TRUE(encoding.errors.isEmpty()) << encoding.errors.toStdString();
    EXPECT_TRUE(encoding.logged.isEmpty()) << encoding.logged.join(QLatin1Char('\n')).toStdString();

    // Garbage that ends like a completed file, so the demuxer reads it and complains.
    const QString garbage = folder.filePath(QStringLiteral("garbage.m4a"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.write(QByteArray::fromHex("000000186d667261" "000000106d66726f" "0000000000000018")); // "mfra" with its "mfro"
    file.close();
    const Heard reading = listenWhile([&] { EXPECT_EQ(containerAudioDuration(garbage), std::nullopt); });
    EXPECT_TRUE(reading.errors.isEmpty()) << reading.errors.toStdString();
    // The handler puts the category in front of each message, so filtering by this prefix leaves
    // out whatever Korvel logs under other categories.
    const QStringList fromFfmpeg = reading.logged.filter(QStringLiteral("app.korvel.mac.Ffmpeg: "));
    EXPECT_EQ(fromFfmpeg.filter(QStringLiteral("moov atom not found")).size(), 1)
        << reading.logged.join(QLatin1Char('\n')).toStdString();
}
