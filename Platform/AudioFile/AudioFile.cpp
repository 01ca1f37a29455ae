/*
 * Wraps libsndfile handles in a writer and a reader that move interleaved float frames between
 * memory and disk. Both get the file descriptor before the library is involved, so that a failing
 * system call reaches the caller as a negative errno, and then hand it to the library, which
 * closes it with the handle. The static create and open return null on failure and leave the
 * reason in the status, which audioFileErrorDescription puts into words according to its sign.
 */
#include "Platform/AudioFile/AudioFile.h"

#include "Core/KorvelError.h"
#include "Core/RegularFile.h"

#include <sndfile.h>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

namespace korvel {

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

} // namespace

AudioFileSettings cafFloatSettings(double sampleRate, int channels)
{
    return {SF_FORMAT_CAF | SF_FORMAT_FLOAT | SF_ENDIAN_LITTLE, sampleRate, channels};
}

struct AudioFileWriter::Handle {
    SNDFILE* file = nullptr;
    int channels = 1;
};

AudioFileWriter::AudioFileWriter(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}

// The status of this close is lost; a caller that needs to know whether the file was finished
// calls close() first.
AudioFileWriter::~AudioFileWriter() { close(); }

std::unique_ptr<AudioFileWriter> AudioFileWriter::create(const QString& path, const AudioFileSettings& settings,
                                                         int& status)
{
    SF_INFO info{};
    // The library takes a whole rate: 44099.6 becomes 44100, while 0.4 becomes 0 and is refused
    // below.
    info.samplerate = int(std::lround(settings.sampleRate));
    info.channels = settings.channels;
    info.format = settings.format;
    if (info.samplerate <= 0 || info.channels <= 0 || !sf_format_check(&info)) {
        status = SF_ERR_UNRECOGNISED_FORMAT;
        return nullptr;
    }
    const QByteArray name = nativePath(path);
    // O_EXCL makes the call fail on an existing name, so the unlink further down removes a file
    // made here and not one that was there before.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        status = -errno;
        return nullptr;
    }
    // The library owns the descriptor from here on, and closes it itself when it fails.
    SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
    if (!file) {
        status = sf_error(nullptr);
        if (status == 0)
            status = SF_ERR_SYSTEM;
        ::unlink(name.constData());
        return nullptr;
    }
    // Keep the header's frame count current after every write, so a track cut off by a
    // crash still reads to its last written frame.
    sf_command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    status = 0;
    auto handle = std::make_unique<Handle>();
    handle->file = file;
    handle->channels = info.channels;
    return std::unique_ptr<AudioFileWriter>(new AudioFileWriter(std::move(handle)));
}

int AudioFileWriter::write(const float* frames, std::int64_t frameCount)
{
    if (!m_handle->file)
        return SF_ERR_UNSUPPORTED_ENCODING;
    if (frameCount <= 0)
        return 0;
    // Cleared so that an errno left by an earlier call is not taken for this write's failure.
    errno = 0;
    if (sf_writef_float(m_handle->file, frames, frameCount) != frameCount) {
        // The library keeps only "system error" for a failing write; errno says which.
        const int error = errno;
        const int status = sf_error(m_handle->file);
        if ((status == SF_ERR_SYSTEM || status == 0) && error != 0)
            return -error;
        return status != 0 ? status : SF_ERR_SYSTEM;
    }
    return 0;
}

int AudioFileWriter::close()
{
    if (!m_handle || !m_handle->file)
        return 0;
    // Emptied before closing, so that a second close, such as the destructor's, finds nothing left
    // to do.
    SNDFILE* file = std::exchange(m_handle->file, nullptr);
    return sf_close(file);
}

struct AudioFileReader::Handle {
    SNDFILE* file = nullptr;
    ~Handle()
    {
        if (file)
            sf_close(file);
    }
};

AudioFileReader::AudioFileReader(std::unique_ptr<Handle> handle, AudioFileSettings settings, std::int64_t frameCount)
    : m_handle(std::move(handle)), m_settings(settings), m_frameCount(frameCount)
{
}

// Defaulted here because the unique_ptr needs the complete Handle to delete it.
AudioFileReader::~AudioFileReader() = default;

std::unique_ptr<AudioFileReader> AudioFileReader::open(const QString& path, int& status)
{
    // Opened here so that a missing or unreadable file reports the system's errno; without
    // waiting, so that a FIFO in the track's place is refused instead of waited on.
    RegularFileDescriptor opened(path);
    if (!opened.isOpen()) {
        status = -opened.error();
        return nullptr;
    }
    // As in create, the library closes the descriptor even when it fails, so the failure path
    // below does not.
    const int fd = opened.release();
    SF_INFO info{};
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!file) {
        status = sf_error(nullptr);
        if (status == 0)
            status = SF_ERR_SYSTEM;
        return nullptr;
    }
    status = 0;
    auto handle = std::make_unique<Handle>();
    handle->file = file;
    return std::unique_ptr<AudioFileReader>(new AudioFileReader(
        std::move(handle), AudioFileSettings{info.format, double(info.samplerate), info.channels}, info.frames));
}

QString audioFileErrorDescription(int status)
{
    if (status < 0)
        return systemErrorDescription(-status);
    return QString::fromUtf8(sf_error_number(status));
}

bool AudioFileReader::seek(std::int64_t frame)
{
    // With 48000 frames, 50000 lands on 48000, where the next read returns 0, and -5 lands on 0.
    const std::int64_t target = std::clamp<std::int64_t>(frame, 0, m_frameCount);
    return sf_seek(m_handle->file, target, SEEK_SET) == target;
}

std::int64_t AudioFileReader::read(float* frames, std::int64_t frameCount)
{
    const sf_count_t got = sf_readf_float(m_handle->file, frames, frameCount);
    // A short count alone means the end of the file; with an error pending, frames already read
    // are given up for -1.
    if (got < frameCount && sf_error(m_handle->file) != SF_ERR_NO_ERROR)
        return -1;
    return got;
}

} // namespace korvel
