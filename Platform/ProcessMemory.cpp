/*
 * Tunes glibc's allocator so that freed memory goes back to the system, and reads how much memory
 * the system has available. The figure comes from the text of /proc/meminfo, whose parsing is kept
 * apart from the reading so that it works on any text.
 */
#include "Platform/ProcessMemory.h"

#include "Core/RegularFile.h"

#include <malloc.h>

namespace korvel {

namespace {

constexpr int kMappedBlockBytes = 1 << 20;
constexpr int kHeapTrimBytes = 128 << 10;

} // namespace

void setAllocatorToReturnMemory()
{
    // Setting either limit also stops glibc from raising them.
    mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
    mallopt(M_TRIM_THRESHOLD, kHeapTrimBytes);
    // A limit of 0 turns the fast bins off.
    mallopt(M_MXFAST, 0);
}

void releaseFreeMemory() { malloc_trim(0); }

std::optional<std::int64_t> availableMemoryBytes()
{
    QString reason;
    const std::optional<QByteArray> meminfo = readRegularFile(QStringLiteral("/proc/meminfo"), reason);
    return meminfo ? memAvailableBytes(*meminfo) : std::nullopt;
}

std::optional<std::int64_t> memAvailableBytes(QByteArrayView meminfo)
{
    static constexpr QByteArrayView kKey("MemAvailable:");
    for (qsizetype start = 0; start < meminfo.size();) {
        qsizetype end = meminfo.indexOf('\n', start);
        if (end < 0)
            end = meminfo.size();
        const QByteArrayView line = meminfo.sliced(start, end - start);
        // Moves on before the line is examined, so that skipping it cannot repeat it. After a last
        // line without a newline, this passes the end and stops the loop.
        start = end + 1;
        if (!line.startsWith(kKey))
            continue;
        // "MemAvailable:   12345678 kB"
        const QByteArrayView value = line.sliced(kKey.size()).trimmed();
        // Another unit, or none, gives no answer rather than a wrongly scaled one.
        if (!value.endsWith(" kB"))
            return std::nullopt;
        bool ok = false;
        const qlonglong kibibytes = value.chopped(3).trimmed().toLongLong(&ok);
        if (!ok || kibibytes < 0)
            return std::nullopt;
        // The kernel's kB are units of 1024 bytes: "16 kB" gives 16384.
        return std::int64_t(kibibytes) * 1024;
    }
    return std::nullopt;
}

} // namespace korvel
