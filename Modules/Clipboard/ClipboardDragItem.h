#pragma once
// What dragging a clipboard entry into another application carries: one kind of data per
// entry kind. An image carries its PNG bytes and, for file managers, the URL of a copy named
// "Clipboard image.png" in a private temporary folder that is removed when Korvel quits.

#include "Storage/ClipboardEntry.h"

#include <QMimeData>

#include <memory>
#include <optional>

namespace korvel {

class ClipboardDragItem {
public:
    // The drag's data, or null when the entry's content is gone or is no link. A text or a
    // link carries `wholeText` (UTF-8) when given, the entry's text otherwise.
    static std::unique_ptr<QMimeData> mimeData(const ClipboardEntry& entry,
                                               const std::optional<QByteArray>& wholeText = std::nullopt);
    // The private folder of dragged images (mode 0700), created on first use.
    static QString temporaryFolder();
};

} // namespace korvel
