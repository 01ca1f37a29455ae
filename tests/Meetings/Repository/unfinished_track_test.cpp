#include "Meetings/Repository/UnfinishedTrackFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace korvel;

namespace {

QByteArray bigEndian(quint64 value, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

QByteArray chunk(const char* type, const QByteArray& body, qint64 declaredSize)
{
    return QByteArray(type, 4) + bigEndian(quint64(declaredSize), 8) + body;
}

// A mono 32-bit float CAF: file header, description, then the given chunks.
QByteArray caf(const QByteArray& chunks)
{
    const QByteArray description = bigEndian(0x40E7700000000000, 8) // 48000.0
        + QByteArray("lpcm") + bigEndian(2, 4)                      // little-endian float flags
        + bigEndian(4, 4) + bigEndian(1, 4) + bigEndian(1, 4) + bigEndian(32, 4);
    return QByteArray("caff") + bigEndian(1, 2) + bigEndian(0, 2) + chunk("desc", description, 32) + chunks;
}

} // namespace

TEST(UnfinishedTrackFile, CountsTheWholeFramesOfACutOffTrackAndLeavesOtherFilesAlone)
{
    const QByteArray editCount = bigEndian(0, 4);
    const QByteArray threeFrames(12, '\x01');
    const struct {
        const char* name;
        QByteArray bytes;
        bool changed;
        QByteArray expected;
    } cases[] = {
        {"no frames counted", caf(chunk("data", editCount + threeFrames, 4)), true,
         caf(chunk("data", editCount + threeFrames, 16))},
        {"size still unknown, half a frame at the end", caf(chunk("data", editCount + threeFrames + "ab", -1)), true,
         caf(chunk("data", editCount + threeFrames + "ab", 16))},
        {"finished", caf(chunk("data", editCount + threeFrames, 16)), false, {}},
        {"data followed by another chunk", caf(chunk("data", editCount + threeFrames, 16) + chunk("free", "xxxx", 4)),
         false, {}},
        {"not a CAF file", QByteArray("plain text, not audio"), false, {}},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        const QString path = folder.filePath(QStringLiteral("microphone.caf"));
        test::writeFile(path, c.bytes);
        EXPECT_EQ(finishUnfinishedTrackFile(path), c.changed) << c.name;
        EXPECT_EQ(test::readFile(path), c.changed ? c.expected : c.bytes) << c.name;
    }
}
