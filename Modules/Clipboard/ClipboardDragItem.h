#pragma once
// What dragging a clipboard entry into another application carries: one kind of data per
// entry kind. An image carries its PNG bytes and, for file managers, the URL of a copy named
// "Clipboard image.png" in a private temporary folder that is removed when Korvel quits.
// What a drag needs from the disk (an image, a file, the rest of a long text) is made on the
// store's worker (ClipboardPanelStore::dragContent); a row that holds it all drags at once.

#include "Storage/ClipboardEntry.h"

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QUrl>

#include <memory>
#include <optional>

namespace korvel {

struct ClipboardDragContent {
    std::optional<QByteArray> text; // "text/plain", UTF-8
    QList<QUrl> urls;
    std::optional<QByteArray> png; // "image/png"
};

class ClipboardDragItem {
public:
    // The row holds all that a drag of it carries: a text or a link that is not cut.
    static bool isAtHand(const ClipboardEntry& entry);
    // What a drag of the entry carries, given its whole content as stored (a text's UTF-8 or
    // an image's PNG; unused for a file); none when the content or the file is gone, or the
    // text is no link. Writes an image's copy: off the main thread, but for an entry at hand.
    static std::optional<ClipboardDragContent> content(const ClipboardEntry& entry,
                                                       const std::optional<QByteArray>& stored);
    static std::unique_ptr<QMimeData> mimeData(const ClipboardDragContent& content);
    // The private folder of dragged images (mode 0700), created on first use.
    static QString temporaryFolder();
};

} // namespace korvel
