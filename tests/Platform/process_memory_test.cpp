/*
 * Tests the parsing of meminfo text on fixed samples, then reads the running system's own figure
 * once.
 */
#include "Platform/ProcessMemory.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(ProcessMemory, AvailableMemoryIsReadFromMeminfo)
{
    // 64 bits wide, because the first case exceeds 32: 20485664 * 1024 = 20977319936 bytes.
    constexpr std::int64_t kKiB = 1024;
    // Zero is a valid amount and differs from nullopt, which means no usable figure.
    const struct {
        const char* meminfo;
        std::optional<std::int64_t> bytes;
    } cases[] = {
        {"MemTotal:       24616128 kB\nMemFree:         1034356 kB\nMemAvailable:   20485664 kB\nBuffers: 1 kB\n",
         20485664 * kKiB},
        {"MemAvailable: 0 kB", 0},
        // No such field, or no count of kilobytes in it.
        {"MemTotal: 4 kB\nMemFree: 2 kB\n", std::nullopt},
        {"MemAvailable:   123\n", std::nullopt},
        {"MemAvailable:   -5 kB\n", std::nullopt},
        {"MemAvailable:   many kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memAvailableBytes(QByteArrayView(c.meminfo)), c.bytes) << c.meminfo;
    const auto available = availableMemoryBytes();
    // Stops here when empty, since the next line dereferences it.
    ASSERT_TRUE(available);
    EXPECT_GT(*available, 0);
}

} // namespace
} // namespace korvel
