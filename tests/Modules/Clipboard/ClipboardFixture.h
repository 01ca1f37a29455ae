#pragma once
// A clipboard history store on a fake clipboard, a real history database in a temporary
// home, and timers that run only when the test moves time. The fake clipboard signals each
// change at once, so a copy is taken in without any timer.

#include "Core/Clock.h"
#include "Modules/Clipboard/ClipboardHistoryStore.h"
#include "TestDoubles/FakeClipboard.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <memory>

namespace korvel::test {

class ClipboardStoreTest : public ::testing::Test {
protected:
    // Made on first use, with its database open.
    ClipboardHistoryStore& store()
    {
        if (!m_store) {
            m_store = std::make_unique<ClipboardHistoryStore>(
                clipboard, clipboard, ClipboardHistoryStore::Environment{clock, scheduler, directory});
            settle();
        }
        return *m_store;
    }
    // Waits for the captures and the database work in hand (both run on workers).
    void settle() { EXPECT_TRUE(pumpUntil([&] { return m_store->isIdle(); })); }
    // Another application copies text a second after the last copy.
    void copyText(const QString& text)
    {
        clock.advance(seconds(1));
        clipboard.offerText(text);
        settle();
    }
    // Copies the entry back and waits for the copy's outcome.
    bool copied(const ClipboardEntry& entry)
    {
        std::optional<bool> outcome;
        store().copy(entry, [&](bool written) { outcome = written; });
        EXPECT_FALSE(outcome) << "the outcome comes after the call";
        EXPECT_TRUE(pumpUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(false);
    }
    QStringList texts() const
    {
        QStringList list;
        for (const ClipboardEntry& entry : m_store->entries())
            list.append(entry.text);
        return list;
    }
    static QByteArray png(int width, int height)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    TemporaryHome home;
    ManualClock clock{ReferenceDate{700000000}};
    ManualScheduler scheduler{clock};
    FakeClipboard clipboard;
    std::optional<QString> directory;

private:
    std::unique_ptr<ClipboardHistoryStore> m_store;
};

} // namespace korvel::test
