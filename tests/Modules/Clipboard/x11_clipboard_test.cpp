#include "Core/Text/DrawnText.h"
#include "Modules/Clipboard/ClipboardHistoryStore.h"
#include "Platform/Clipboard/QtClipboardReader.h"
#include "Platform/Clipboard/QtClipboardWriter.h"
#include "tests/Platform/Clipboard/ScriptedClipboardOwner.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

namespace korvel::test {
namespace {

QByteArray sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// What `xclip -o` reads from the CLIPBOARD while this process serves it.
QByteArray pastedByXclip()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    EXPECT_TRUE(pumpUntil([&] { return xclip.state() == QProcess::NotRunning; }, 120000));
    return xclip.readAllStandardOutput();
}

// The clipboard history of a fresh home on the X server's CLIPBOARD, open.
class ClipboardHistoryOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!onX11())
            KORVEL_SKIP_WITHOUT_SERVICE("needs the X server");
        ASSERT_TRUE(pumpUntil([&] { return store.isIdle(); }));
    }

    TemporaryHome home;
    ManualClock clock{ReferenceDate{700000000}};
    ManualScheduler scheduler{clock};
    QtClipboardReader reader;
    QtClipboardWriter writer;
    ClipboardHistoryStore store{reader, writer, {clock, scheduler, home.path()}};
};

// Another application (xclip) copies a text through the X server's CLIPBOARD: a text of
// 50,000,000 bytes is taken in with its row showing only its beginning, and pasted back it
// gives xclip every byte; a text with a NUL byte comes back whole too.
TEST_F(ClipboardHistoryOnX11, ATextCopiedByAnotherApplicationIsPastedBackWhole)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        KORVEL_SKIP_WITHOUT_SERVICE("needs xclip");

    const QByteArray line = "every line of this text is copied and pasted back\n";
    const struct {
        const char* name;
        QByteArray text;
        bool cut;
    } cases[] = {
        {"NUL byte", QByteArray("hello\0world", 11), false},
        {"50,000,000 bytes", line.repeated(50'000'000 / line.size() + 1).left(50'000'000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        ASSERT_EQ(file.write(c.text), c.text.size());
        file.close();
        const int count = store.count();
        clock.advance(seconds(1));
        // In the foreground, serving the selection until another owner takes it.
        QProcess copier;
        copier.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                               QStringLiteral("clipboard"), QStringLiteral("-i"), file.fileName()});
        ASSERT_TRUE(pumpUntil([&] { return store.count() > count && store.isIdle(); }, 120000));
        const ClipboardEntry entry = store.entries().at(0);
        EXPECT_EQ(entry.isTextCut, c.cut);
        EXPECT_LE(entry.text.size(), kDrawnTextLength + 1);

        clock.advance(seconds(1));
        ASSERT_TRUE(store.copyEntry(entry.id));
        ASSERT_TRUE(pumpUntil([&] { return store.isIdle() && store.statusMessage() == QStringLiteral("Copied"); },
                              120000));
        const QByteArray pasted = pastedByXclip();
        EXPECT_EQ(pasted.size(), c.text.size());
        EXPECT_EQ(sha256(pasted).toHex(), sha256(c.text).toHex());
        copier.kill();
        copier.waitForFinished();
    }
}

// While another application takes its time to answer, Korvel's main thread goes on; the text is
// recorded once it comes.
TEST_F(ClipboardHistoryOnX11, AnOwnerSlowToAnswerHoldsUpNothing)
{
    const int count = store.count();

    ScriptedClipboardOwner owner("a text its owner holds back", true);
    ASSERT_TRUE(pumpUntil([&] { return owner.asked(); }));
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    ASSERT_TRUE(pumpUntil([&] { return ran; }));
    EXPECT_TRUE(store.isCapturing()) << "the read still waits for the owner";

    owner.answer();
    ASSERT_TRUE(pumpUntil([&] { return store.count() > count && store.isIdle(); }));
    EXPECT_EQ(store.entries().at(0).text, QStringLiteral("a text its owner holds back"));
}

// An owner that sends its text in parts for ever, as a stuck application may, holds up no later
// copy: the clipboard's next change abandons its read, and the text copied then is recorded.
TEST_F(ClipboardHistoryOnX11, ACopyMadeWhileAnOwnerSendsPartsForEverIsRecorded)
{
    const int count = store.count();

    OwnerAnswer endless{"UTF8_STRING", "a part and again "};
    endless.partSize = 8;
    endless.endless = true;
    endless.partInterval = std::chrono::milliseconds(50);
    ScriptedClipboardOwner stuck({endless});
    ASSERT_TRUE(pumpUntil([&] { return stuck.partsSent() >= 2; })) << "the read is under way";

    clock.advance(seconds(1));
    ScriptedClipboardOwner next("a text copied meanwhile");
    ASSERT_TRUE(pumpUntil([&] { return store.count() > count && store.isIdle(); }));
    EXPECT_EQ(store.count(), count + 1);
    EXPECT_EQ(store.entries().at(0).text, QStringLiteral("a text copied meanwhile"));
}

} // namespace
} // namespace korvel::test
