#pragma once
// The X11 CLIPBOARD's text, read as the UTF8_STRING its owner offers through a connection of
// its own into one buffer. Qt's read decodes a text into a QString and encodes it again, so a
// large text is held three times over while it comes in; this one holds it once. A transfer in
// parts (INCR) is followed to its end. Blocks the caller until the text is in.

#include <QByteArray>

#include <chrono>
#include <optional>

namespace korvel {

// The bytes as the owner sent them (NUL bytes too); nullopt when there is no X server or no
// owner, when the owner offers no UTF8_STRING, or when it leaves `patience` between two answers.
std::optional<QByteArray> readX11ClipboardText(std::chrono::milliseconds patience);

} // namespace korvel
