/*
 * Forks a child that writes the samples and leaves through _exit(), which runs no destructors or
 * exit handlers, so the file stays unclosed; the parent turns the child's exit status into the
 * result.
 */
#include "tests/Platform/AudioFile/UnfinishedAudioFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace korvel::test {

bool writeUnfinishedCafTrack(const QString& path, int frames, int rate)
{
    QDir().mkpath(QFileInfo(path).path());
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = 1;
        info.format = SF_FORMAT_CAF | SF_FORMAT_FLOAT;
        SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
        const std::vector<float> samples(size_t(frames), 0.25f);
        ::_exit(file && sf_writef_float(file, samples.data(), frames) == frames ? 0 : 1);
    }
    int status = 0;
    // A child ended by a signal has no exit code, so WIFEXITED is checked first.
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace korvel::test
