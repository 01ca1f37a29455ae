#pragma once
// A clipboard in memory for tests: what was written can be read back, and every write or
// `offer` raises the change count and signals the change like a real clipboard.

#include "Platform/Clipboard/ClipboardReader.h"
#include "Platform/Clipboard/ClipboardWriter.h"

namespace korvel {

class FakeClipboard final : public ClipboardReader, public ClipboardWriter {
public:
    qint64 changeCount() const override { return m_changeCount; }
    QStringList types() const override;
    QByteArray data(const QString& type) const override;
    QByteArray plainText() const override { return data(kPlainTextMimeType); }
    QString text() const { return QString::fromUtf8(plainText()); }
    void write(const QList<ClipboardRepresentation>& representations) override;

    // Another application copies this content.
    void offer(const QList<ClipboardRepresentation>& representations) { write(representations); }
    void offerText(const QString& text) { offer({{kPlainTextMimeType, text.toUtf8()}}); }
    // A change notice that arrives late, for content already there.
    void announceChange()
    {
        ++m_changeCount;
        emit changed();
    }
    // Refuses the next writes, like a clipboard that cannot be taken.
    bool refusesWrites = false;
    int writes = 0;

private:
    QList<ClipboardRepresentation> m_content;
    qint64 m_changeCount = 0;
};

} // namespace korvel
