/*
 * Builds audio files for tests, by running command-line tools for speech and by writing samples
 * directly for silence. Each spoken piece goes through flite into a voice file and through sox
 * into a padded part, and a last sox run joins the parts into one CAF file. The lengths are read
 * from the voice files on the way, so the reported ranges follow what flite really produced. A
 * failed step is recorded in the running test and also returned as false or an empty path, which
 * the caller has to check.
 */
#include "tests/support/SpeechFixture.h"

#include "Platform/AudioFile/AudioFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

namespace korvel::test {

bool runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is false both for a program that could not start and for one still running
    // after 60 seconds. A crash shows only in exitStatus, as exitCode means nothing then.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

QString makeSpeechTrack(const QString& directory, const QString& name, const QList<SpokenPiece>& pieces,
                        double silenceAfter, int channels, QList<std::pair<double, double>>* spokenRanges)
{
    double elapsed = 0;
    const QDir dir(directory);
    QStringList parts;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString voice = dir.filePath(QStringLiteral("%1-%2-voice.wav").arg(name).arg(i));
        const QString part = dir.filePath(QStringLiteral("%1-%2.wav").arg(name).arg(i));
        if (!runTool(QStringLiteral("flite"),
                     {QStringLiteral("-voice"), pieces[i].voice, QStringLiteral("-t"), pieces[i].sentence,
                      QStringLiteral("-o"), voice}))
            return {};
        // Only the last piece is padded at its end; the gap between two pieces is the later one's
        // `silenceBefore`.
        const double after = i + 1 == pieces.size() ? silenceAfter : 0;
        // sox joins files only when their sample rate and channel count agree, so every part is
        // brought to the same format here.
        if (!runTool(QStringLiteral("sox"),
                     {voice, QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-e"),
                      QStringLiteral("floating-point"), QStringLiteral("-b"), QStringLiteral("32"),
                      QStringLiteral("-c"), QString::number(channels), part, QStringLiteral("pad"),
                      QString::number(pieces[i].silenceBefore), QString::number(after)}))
            return {};
        parts.append(part);
        int status = 0;
        if (const auto reader = AudioFileReader::open(voice, status)) {
            // Measured on the unpadded voice file, at its own sample rate. For example, a 2 s
            // voice after 1 s of silence gives the range 1 to 3 and leaves `elapsed` at 3; a next
            // voice of 2 s after 0.5 s gives 3.5 to 5.5.
            const double spoken = double(reader->frameCount()) / reader->settings().sampleRate;
            if (spokenRanges)
                spokenRanges->append({elapsed + pieces[i].silenceBefore, elapsed + pieces[i].silenceBefore + spoken});
            elapsed += pieces[i].silenceBefore + spoken + after;
        }
    }
    const QString path = dir.filePath(name + QStringLiteral(".caf"));
    if (!runTool(QStringLiteral("sox"), parts + QStringList{QStringLiteral("-t"), QStringLiteral("caf"), path}))
        return {};
    return path;
}

QString makeSilentTrack(const QString& directory, const QString& name, double seconds)
{
    const QString path = QDir(directory).filePath(name + QStringLiteral(".caf"));
    int status = 0;
    auto writer = AudioFileWriter::create(path, cafFloatSettings(48000), status);
    if (!writer) {
        ADD_FAILURE() << "cannot create " << path.toStdString();
        return {};
    }
    // The sample count is cut to a whole number: 0.5 seconds gives 24000 samples, and 0 gives
    // none, with the file still created and closed.
    const std::vector<float> silence(size_t(seconds * 48000), 0.0f);
    EXPECT_EQ(writer->write(silence.data(), std::int64_t(silence.size())), 0);
    EXPECT_EQ(writer->close(), 0);
    return path;
}

} // namespace korvel::test
