#pragma once
// Reads the desktop clipboard: this process's own content through QClipboard, another
// application's on X11 through X11ClipboardContent.

#include "Platform/Clipboard/ClipboardReader.h"

namespace korvel {

// The desktop clipboard through Qt: follows QClipboard's changes of the clipboard mode.
class QtClipboardReader final : public ClipboardReader {
    Q_OBJECT
public:
    explicit QtClipboardReader(QObject* parent = nullptr);
    qint64 changeCount() const override { return m_changeCount; }
    QStringList types() const override;
    QByteArray data(const QString& type) const override;
    QByteArray plainText() const override;
    std::unique_ptr<ClipboardContentReads> foreignContent(std::shared_ptr<const std::atomic<bool>> abandon) const override;

private:
    qint64 m_changeCount = 0;
};

} // namespace korvel
