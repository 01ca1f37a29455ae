#pragma once
// Writes the desktop clipboard through QClipboard.

#include "Platform/Clipboard/ClipboardWriter.h"

namespace korvel {

// The desktop clipboard through Qt.
class QtClipboardWriter final : public ClipboardWriter {
public:
    void write(const QList<ClipboardRepresentation>& representations) override;
};

} // namespace korvel
