#pragma once
// Stands in for the file tray until the file-tray module provides it: empty, takes nothing.

#include "Modules/FileTray/FileTrayStore.h"

namespace korvel {

class FileTrayStorePlaceholder final : public FileTrayStore {
    Q_OBJECT
public:
    using FileTrayStore::FileTrayStore;
    int fileCount() const override { return 0; }
    int additionRevision() const override { return 0; }
    bool accept(const QMimeData&) override { return false; }
};

} // namespace korvel
