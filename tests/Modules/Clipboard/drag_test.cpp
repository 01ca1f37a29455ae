#include "ClipboardFixture.h"

#include "Core/Text/DrawnText.h"
#include "Modules/Clipboard/ClipboardDragItem.h"
#include "Modules/Clipboard/ClipboardPanel.h"
#include "tests/support/HeldFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QTemporaryDir>

namespace korvel::test {
namespace {

class ClipboardDragTest : public ClipboardStoreTest {
protected:
    // The newest entry once `content` is taken in.
    ClipboardEntry captured(const QList<ClipboardRepresentation>& content)
    {
        store();
        clock.advance(seconds(1));
        clipboard.offer(content);
        settle();
        return store().entries().at(0);
    }
    // What a drag of `entry` carries, as the store hands it to the main thread.
    std::optional<ClipboardDragContent> dragged(const ClipboardEntry& entry)
    {
        std::optional<std::optional<ClipboardDragContent>> handed;
        store().dragContent(entry, [&](std::optional<ClipboardDragContent> content) { handed = std::move(content); });
        EXPECT_FALSE(handed) << "the content comes after the call";
        EXPECT_TRUE(pumpUntil([&] { return handed.has_value(); }));
        return handed.value_or(std::nullopt);
    }
};

// A drag carries the entry's whole content: an image's PNG with a copy for file managers in a
// folder of the owner's alone, a link longer than its row whole, a file's URL; nothing once the
// content is gone.
TEST_F(ClipboardDragTest, ADragCarriesTheWholeContentAsStored)
{
    const QByteArray picture = png(40, 20);
    const ClipboardEntry image = captured({{QStringLiteral("image/png"), picture}});
    const std::optional<ClipboardDragContent> imageDrag = dragged(image);
    ASSERT_TRUE(imageDrag);
    EXPECT_EQ(imageDrag->png, picture);
    ASSERT_EQ(imageDrag->urls.size(), 1);
    const QString copy = imageDrag->urls[0].toLocalFile();
    EXPECT_EQ(QFileInfo(copy).fileName(), QStringLiteral("Clipboard image.png"));
    EXPECT_EQ(readFile(copy), picture);
    EXPECT_EQ(fileMode(ClipboardDragItem::temporaryFolder()), 0700);

    const QByteArray link = "https://example.org/" + QByteArray(3 * kDrawnTextLength, 'a');
    const ClipboardEntry longLink = captured({{kPlainTextMimeType, link}});
    ASSERT_EQ(longLink.kind, ClipboardEntryKind::Link);
    ASSERT_TRUE(longLink.isTextCut);
    const std::optional<ClipboardDragContent> linkDrag = dragged(longLink);
    ASSERT_TRUE(linkDrag);
    EXPECT_EQ(linkDrag->text, link);
    EXPECT_EQ(linkDrag->urls, QList<QUrl>{QUrl(QString::fromLatin1(link))});

    QTemporaryDir folder;
    const QString kept = folder.filePath(QStringLiteral("kept.txt"));
    writeFile(kept, "kept");
    const ClipboardEntry file = captured({{QStringLiteral("text/uri-list"), QUrl::fromLocalFile(kept).toEncoded()}});
    ASSERT_EQ(file.kind, ClipboardEntryKind::File);
    const std::optional<ClipboardDragContent> fileDrag = dragged(file);
    ASSERT_TRUE(fileDrag);
    EXPECT_EQ(fileDrag->urls, QList<QUrl>{QUrl::fromLocalFile(kept)});
    EXPECT_FALSE(fileDrag->text || fileDrag->png);

    ASSERT_TRUE(QFile::remove(*image.payloadPath));
    ASSERT_TRUE(QFile::remove(kept));
    EXPECT_FALSE(dragged(image)) << "the image is gone";
    EXPECT_FALSE(dragged(file)) << "the file is gone";
}

// Dragging an image reads its file and writes the copy on the store's worker: while every open
// in the image's folder is held, the drag returns and the main thread opens nothing there.
TEST_F(ClipboardDragTest, WhileAnImageReadIsHeldADragWaitsOffTheMainThread)
{
    const ClipboardEntry image = captured({{QStringLiteral("image/png"), png(40, 20)}});
    HeldFolder folder(QFileInfo(*image.payloadPath).absolutePath());
    if (!folder.unavailable().isEmpty())
        GTEST_SKIP() << folder.unavailable().toStdString();
    QQuickItem source;
    folder.hold();
    ClipboardPanel(nullptr).drag(&store(), image.id, &source);
    ASSERT_TRUE(pumpUntil([&] { return folder.waiting() > 0; })) << "the read waits on the worker";
    EXPECT_EQ(folder.ownThreadOpens(), 0);
    folder.release();
    settle();
    EXPECT_FALSE(folder.timedOut());
}

} // namespace
} // namespace korvel::test
