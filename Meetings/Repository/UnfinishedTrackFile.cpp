#include "Meetings/Repository/UnfinishedTrackFile.h"

#include <QFile>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvel {

namespace {

constexpr qint64 kFileHeaderBytes = 8;   // "caff", version, flags
constexpr qint64 kChunkHeaderBytes = 12; // type, 64-bit size
constexpr qint64 kDescriptionBytes = 32;
constexpr qint64 kEditCountBytes = 4; // leads the data chunk
constexpr qint64 kUnknownSize = -1;   // a data chunk still being written, as the format allows

// Whether a chunk (four printable characters and a size that fits the file) starts at `offset`.
bool chunkStartsAt(QFile& file, qint64 offset, qint64 fileSize)
{
    if (offset + kChunkHeaderBytes > fileSize || !file.seek(offset))
        return false;
    const QByteArray chunk = file.read(kChunkHeaderBytes);
    if (chunk.size() != kChunkHeaderBytes)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (chunk.at(i) < 0x20 || chunk.at(i) > 0x7E)
            return false;
    }
    const qint64 size = qFromBigEndian<qint64>(chunk.constData() + 4);
    return size >= 0 && size <= fileSize - offset - kChunkHeaderBytes;
}

} // namespace

bool finishUnfinishedTrackFile(const QString& path)
{
    // A FIFO in the track's place opens at once read-write, and its read would wait forever;
    // a link is never written through.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info {};
    QFile file;
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)
        || !file.open(descriptor, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    const qint64 fileSize = file.size();
    const QByteArray header = file.read(kFileHeaderBytes);
    if (header.size() != kFileHeaderBytes || !header.startsWith("caff") || qFromBigEndian<quint16>(header.constData() + 4) != 1)
        return false;

    qint64 bytesPerFrame = 0;
    for (qint64 offset = kFileHeaderBytes; offset + kChunkHeaderBytes <= fileSize;) {
        if (!file.seek(offset))
            return false;
        const QByteArray chunk = file.read(kChunkHeaderBytes);
        if (chunk.size() != kChunkHeaderBytes)
            return false;
        const QByteArray type = chunk.left(4);
        const qint64 size = qFromBigEndian<qint64>(chunk.constData() + 4);
        const qint64 body = offset + kChunkHeaderBytes;
        if (type == "desc") {
            const QByteArray description = file.read(kDescriptionBytes);
            if (size < kDescriptionBytes || description.size() != kDescriptionBytes || description.mid(8, 4) != "lpcm"
                || qFromBigEndian<quint32>(description.constData() + 20) != 1) // frames per packet
                return false;
            bytesPerFrame = qFromBigEndian<quint32>(description.constData() + 16);
        } else if (type == "data") {
            if (bytesPerFrame <= 0 || body + kEditCountBytes > fileSize)
                return false;
            const qint64 complete = kEditCountBytes + (fileSize - body - kEditCountBytes) / bytesPerFrame * bytesPerFrame;
            // A finished track, or one whose data is followed by further chunks, is left as it is.
            if (size != kUnknownSize && (size < 0 || size >= complete || chunkStartsAt(file, body + size, fileSize)))
                return false;
            const qint64 newSize = qToBigEndian(complete);
            return file.seek(offset + 4)
                && file.write(reinterpret_cast<const char*>(&newSize), sizeof newSize) == qint64(sizeof newSize)
                && file.flush();
        }
        if (size < 0 || size > fileSize - body)
            return false;
        offset = body + size;
    }
    return false;
}

} // namespace korvel
