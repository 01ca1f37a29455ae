#pragma once
// Reading the desktop clipboard (the X11 CLIPBOARD selection, never PRIMARY) for the
// clipboard history: a signal on every change, a change counter, then the offered types.

#include "Platform/Clipboard/ClipboardContentReads.h"

#include <QObject>

#include <atomic>
#include <memory>

namespace korvel {

// Offered by the clipboard history's own writes, so it never records them again.
inline const QString kClipboardHistoryWriteType = QStringLiteral("application/x-korvel-clipboard-history");

// Main thread only. Its own reads serve content at hand (this process's own); for another
// application's content a reader asks `foreignContent` first.
class ClipboardReader : public QObject, public ClipboardContentReads {
    Q_OBJECT
public:
    using QObject::QObject;
    // Rises by at least one on every change of the clipboard's content, before `changed`.
    virtual qint64 changeCount() const = 0;
    // For content another application offers, whose every read waits on that application:
    // reads of it for one other thread, which give up once `abandon` is set. Null when the
    // content is at hand.
    virtual std::unique_ptr<ClipboardContentReads> foreignContent(
        [[maybe_unused]] std::shared_ptr<const std::atomic<bool>> abandon) const
    {
        return nullptr;
    }

signals:
    // The clipboard's content changed (also by a write of this process). Main thread.
    void changed();
};

} // namespace korvel
