#pragma once
// What a clipboard history row holds; the raw values are stored in the database.

#include <QString>
#include <QStringView>

#include <optional>

namespace korvel {

enum class ClipboardEntryKind { Text, Link, File, Image };

// "text", "link", "file", "image".
QString rawValue(ClipboardEntryKind kind);
// The kind with that raw value; nullopt for any other text.
std::optional<ClipboardEntryKind> clipboardEntryKindFromRawValue(QStringView raw);

} // namespace korvel
