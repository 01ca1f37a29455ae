/*
 * Exercises the audio file writer and reader on real files: a round trip checked against ffprobe,
 * sox and ffmpeg, reading a track that is still being written, and the ways creation, opening and
 * writing fail. Statuses are 0 on success and, for system errors, the negated errno value. The
 * failure tests also check that a creation that fails by itself leaves no file behind.
 */
#include "Core/KorvelError.h"
#include "Platform/AudioFile/AudioFile.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <vector>

using namespace korvel;

namespace {

// Gives an empty array when the program cannot start, runs over 30 seconds or exits with another
// code than 0, so a missing tool fails the expectations that use it.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace

TEST(AudioFile, WritesMonoFloatCafThatOtherToolsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("microphone.caf"));
    // A ramp from -0.5 (i = 0) through 0 (i = 2400) to just under 0.5, with no value repeated, so
    // lost, doubled or swapped frames show in the comparison.
    std::vector<float> samples(4800);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(i) / 4800.0f - 0.5f;

    // Starts at a value other than 0, so the check below proves that create() sets it.
    int status = -1;
    auto writer = AudioFileWriter::create(path, cafFloatSettings(48000), status);
    ASSERT_TRUE(writer);
    EXPECT_EQ(status, 0);
    // Two uneven writes, 1000 + 3800 = 4800 frames, show that the second continues where the first
    // ended.
    EXPECT_EQ(writer->write(samples.data(), 1000), 0);
    EXPECT_EQ(writer->write(samples.data() + 1000, 3800), 0);
    EXPECT_EQ(writer->close(), 0);

    auto reader = AudioFileReader::open(path, status);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->settings().sampleRate, 48000);
    EXPECT_EQ(reader->settings().channels, 1);
    EXPECT_EQ(reader->frameCount(), 4800);
    // Asks for more than the file holds: read() returns the 4800 frames there are, and the buffer
    // is cut to that before comparing.
    std::vector<float> back(5000);
    EXPECT_EQ(reader->read(back.data(), 5000), 4800);
    back.resize(4800);
    EXPECT_EQ(back, samples);

    EXPECT_EQ(run(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=codec_name,sample_rate,channels"), QStringLiteral("-of"),
                   QStringLiteral("default=noprint_wrappers=1"), path}),
              QByteArray("codec_name=pcm_f32le\nsample_rate=48000\nchannels=1\n"));
    EXPECT_TRUE(run(QStringLiteral("sox"), {QStringLiteral("--i"), path}).contains("32-bit Floating Point PCM"));
    const QByteArray raw = run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"),
                                                          QStringLiteral("-i"), path, QStringLiteral("-f"),
                                                          QStringLiteral("f32le"), QStringLiteral("-")});
    // 4800 frames of 4 bytes are 19200 bytes. The size is asserted first because memcmp() reads
    // that many bytes from both buffers.
    ASSERT_EQ(raw.size(), qsizetype(4800 * sizeof(float)));
    EXPECT_EQ(std::memcmp(raw.constData(), samples.data(), size_t(raw.size())), 0);
}

TEST(AudioFile, AnOpenTrackReadsToItsLastWrittenFrame)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("microphone.caf"));
    int status = 0;
    auto writer = AudioFileWriter::create(path, cafFloatSettings(48000), status);
    ASSERT_TRUE(writer);
    const std::vector<float> samples(4800, 0.25f);
    ASSERT_EQ(writer->write(samples.data(), 4800), 0);
    ASSERT_EQ(writer->write(samples.data(), 1200), 0);

    // Read while the writer is still open, as after a crash.
    auto reader = AudioFileReader::open(path, status);
    ASSERT_TRUE(reader) << status;
    // 4800 + 1200: the count must include the second write although close() has not run.
    EXPECT_EQ(reader->frameCount(), 6000);
    std::vector<float> back(6000);
    EXPECT_EQ(reader->read(back.data(), 6000), 6000);
    EXPECT_EQ(back.back(), 0.25f);
}

TEST(AudioFile, CreationRefusesAnExistingFileAndOpeningReportsFailures)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("system.caf"));
    int status = 0;
    // The writer returned here is a temporary, gone before the next line, so the second creation
    // is refused for the file left on disk.
    ASSERT_TRUE(AudioFileWriter::create(path, cafFloatSettings(44100), status));
    EXPECT_FALSE(AudioFileWriter::create(path, cafFloatSettings(44100), status));
    EXPECT_EQ(status, -EEXIST);

    EXPECT_FALSE(AudioFileReader::open(dir.filePath(QStringLiteral("missing.caf")), status));
    EXPECT_EQ(status, -ENOENT);
    EXPECT_EQ(audioFileErrorDescription(status), systemErrorDescription(ENOENT));
    // A sample rate of 0 is refused; only a nonzero status is expected, not a particular one.
    EXPECT_FALSE(AudioFileWriter::create(dir.filePath(QStringLiteral("bad.caf")), cafFloatSettings(0), status));
    EXPECT_NE(status, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("bad.caf"))));
}

TEST(AudioFile, CreationThatFailsWritingTheHeaderLeavesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("microphone.caf"));
    // A file-size limit of 0 makes the header write fail after the file was created.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Only the soft limit drops to 0. The hard limit stays, as an unprivileged process could not
    // raise it again afterwards.
    const rlimit none{0, previous.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    int status = 0;
    // Kept as a bool so that the limit and the handler, which hold for the whole process, are
    // restored before any expectation can fail and print.
    const bool created = bool(AudioFileWriter::create(path, cafFloatSettings(48000), status));
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(created);
    EXPECT_NE(status, 0);
    EXPECT_FALSE(QFile::exists(path));
}

// A full disk reads as the system's error, as every failing system call does, not as the
// file library's bare "system error".
TEST(AudioFile, AFullDiskReportsTheSystemsError)
{
    test::SmallDisk disk(64 * 1024);
    if (!disk.isMounted())
        GTEST_SKIP() << "mounting a small disk needs root";
    int status = 0;
    const auto writer = AudioFileWriter::create(disk.filePath(QStringLiteral("microphone.caf")), cafFloatSettings(48000), status);
    ASSERT_TRUE(writer);
    const std::vector<float> second(48000, 0.25f);
    // One second is 48000 * 4 = 192000 bytes, about three times the 65536-byte disk. The loop
    // stops at the first error and allows for one that surfaces only in a later write.
    for (int i = 0; i < 4 && status == 0; ++i)
        status = writer->write(second.data(), std::int64_t(second.size()));
    EXPECT_EQ(status, -ENOSPC);
    EXPECT_EQ(audioFileErrorDescription(status), systemErrorDescription(ENOSPC));
}
