#include "Platform/Clipboard/X11ClipboardContent.h"
#include "tests/Platform/Clipboard/ScriptedClipboardOwner.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <thread>

namespace korvel::test {
namespace {

using namespace std::chrono_literals;

constexpr X11ClipboardContent::Limits kLimits{5s, 60s, 128 * 1024 * 1024};

// "Grüße Привет" as a compound text: Latin-1, then ISO 8859-5 for the right half.
const QByteArray kCompoundText = "Gr\xfc\xdf"
                                 "e \x1b\x2d\x4c\xbf\xe0\xd8\xd2\xd5\xe2";
const QByteArray kLatin1Text = "Gr\xfc\xdf"
                               "e";

// The largest address space this process has had, in kB.
qint64 peakVirtualKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmPeak:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// What a read of `target` gave, read on a thread of its own: nullopt when it did not end by
// itself, before the test abandoned it.
std::optional<std::optional<QByteArray>> readOnItsOwn(const X11ClipboardContent::Limits& limits,
                                                      const QByteArray& target)
{
    auto abandon = std::make_shared<std::atomic<bool>>(false);
    std::atomic<bool> ended{false};
    std::optional<QByteArray> bytes;
    std::thread reader([&] {
        bytes = X11ClipboardContent(limits, abandon).read(target);
        ended = true;
    });
    const bool endedByItself = pumpUntil([&] { return ended.load(); });
    *abandon = true;
    reader.join();
    if (!endedByItself)
        return std::nullopt;
    // std::optional(bytes) would deduce the inner type: a read that never ended would come back as
    // one that gave nothing.
    return std::make_optional(bytes);
}

class X11ClipboardContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onX11())
            KORVEL_SKIP_WITHOUT_SERVICE("needs the X server");
    }
    const std::shared_ptr<std::atomic<bool>> abandon = std::make_shared<std::atomic<bool>>(false);
};

// A text offered only in the older encodings is read by the type its answer names.
TEST_F(X11ClipboardContentTest, ATextIsReadInTheEncodingItsAnswerNames)
{
    const struct {
        const char* name;
        OwnerAnswer answer;
        QString text;
    } cases[] = {
        {"STRING", {"STRING", kLatin1Text}, u("Grüße")},
        {"TEXT as STRING", {"TEXT", kLatin1Text, "STRING"}, u("Grüße")},
        {"TEXT as UTF8_STRING", {"TEXT", "Grüße Привет", "UTF8_STRING"}, u("Grüße Привет")},
        {"TEXT as COMPOUND_TEXT", {"TEXT", kCompoundText, "COMPOUND_TEXT"}, u("Grüße Привет")},
        {"COMPOUND_TEXT", {"COMPOUND_TEXT", kCompoundText}, u("Grüße Привет")},
        {"COMPOUND_TEXT in parts", {"COMPOUND_TEXT", kCompoundText, {}, 4}, u("Grüße Привет")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedClipboardOwner owner({c.answer});
        const X11ClipboardContent content(kLimits, abandon);
        EXPECT_EQ(content.types(), QStringList{QStringLiteral("text/plain")});
        EXPECT_EQ(QString::fromUtf8(content.plainText()), c.text);
    }
}

// An owner that claims nearly 4 GB for a short text sent in parts: the claim reserves no more
// than a read may take, and the text comes whole.
TEST_F(X11ClipboardContentTest, ASizeTheOwnerClaimsReservesNoMoreThanAReadMayTake)
{
    OwnerAnswer claiming{"UTF8_STRING", "a short text that claims to be 4 GB"};
    claiming.partSize = 5;
    claiming.claimedSize = 0xFFFFFFF0;
    ScriptedClipboardOwner owner({claiming});
    const qint64 peak = peakVirtualKilobytes();
    ASSERT_GT(peak, 0);

    EXPECT_EQ(X11ClipboardContent(kLimits, abandon).read("UTF8_STRING"), claiming.bytes);
    EXPECT_LT(peakVirtualKilobytes() - peak, 1024 * 1024) << "kB more address space at the peak";
}

// A read gives up at its bounds, however its owner sends the bytes: all in all the time it may
// take, and the most bytes it may take, whole or in parts.
TEST_F(X11ClipboardContentTest, AReadGivesUpAtItsBounds)
{
    OwnerAnswer endless{"UTF8_STRING", "a part and again "};
    endless.partSize = 8;
    endless.endless = true;
    endless.partInterval = 20ms;
    const QByteArray bytes(1000, 'x');
    OwnerAnswer inParts{"UTF8_STRING", bytes};
    inParts.partSize = 300;
    const struct {
        const char* name;
        OwnerAnswer answer;
        X11ClipboardContent::Limits limits;
        std::optional<QByteArray> read;
    } cases[] = {
        {"parts for ever", endless, {5s, 300ms, 1 << 20}, std::nullopt},
        {"whole, at the size bound", {"UTF8_STRING", bytes}, {5s, 60s, 1000}, bytes},
        {"whole, a byte over", {"UTF8_STRING", bytes}, {5s, 60s, 999}, std::nullopt},
        {"in parts, at the size bound", inParts, {5s, 60s, 1000}, bytes},
        {"in parts, a byte over", inParts, {5s, 60s, 999}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedClipboardOwner owner({c.answer});
        const auto read = readOnItsOwn(c.limits, "UTF8_STRING");
        ASSERT_TRUE(read) << "the read ended only when abandoned";
        EXPECT_EQ(*read, c.read);
    }
}

// The owner answers an image only after the read of it gave up, just before it answers the
// text read next on the same content: the text read takes its own answer, not the image's.
TEST_F(X11ClipboardContentTest, AnAnswerAfterItsReadGaveUpIsNotTakenByTheNextRead)
{
    OwnerAnswer late{"image/png", "\x89PNG an image's bytes"};
    late.heldUntilNextRequest = true;
    ScriptedClipboardOwner owner({late, {"UTF8_STRING", "the text"}});
    const X11ClipboardContent content({100ms, 60s, 1 << 20}, abandon);

    EXPECT_FALSE(content.read("image/png").has_value());
    EXPECT_EQ(content.read("UTF8_STRING"), QByteArray("the text"));
}

} // namespace
} // namespace korvel::test
