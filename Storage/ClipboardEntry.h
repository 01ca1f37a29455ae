#pragma once
// One row of the clipboard history.

#include "Core/ReferenceDate.h"
#include "Storage/ClipboardEntryKind.h"

#include <QString>

#include <optional>

namespace korvel {

struct ClipboardEntry {
    qint64 id = 0; // the row's identity
    ClipboardEntryKind kind = ClipboardEntryKind::Text;
    // The copied text, the link, the file path or the image description; a longer text only
    // its beginning as a view draws it (`drawnText`), read without the rest.
    QString text;
    bool isTextCut = false; // `text` is the beginning of a longer one
    std::optional<QString> payloadPath; // a file entry's own file, or an image entry's image file
    std::optional<QString> thumbnailPath; // an image entry's thumbnail file
    ReferenceDate createdAt; // the last capture or copy of this content
    bool isFavourite = false;

    bool operator==(const ClipboardEntry&) const = default;
};

} // namespace korvel
