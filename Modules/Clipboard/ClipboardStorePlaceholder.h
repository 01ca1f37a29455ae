#pragma once
// Stands in for the clipboard store until the clipboard module provides it: an empty history.

#include "Modules/Clipboard/ClipboardStore.h"

namespace korvel {

class ClipboardStorePlaceholder final : public ClipboardStore {
    Q_OBJECT
public:
    using ClipboardStore::ClipboardStore;
    int count() const override { return 0; }
    int captureRevision() const override { return 0; }
};

} // namespace korvel
