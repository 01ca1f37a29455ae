#pragma once
// The save dialog of this desktop.

#include "Platform/FileChooser/SaveFileChooser.h"

namespace korvel {

// The desktop's own save dialog, in a window of its own.
class DialogSaveFileChooser final : public SaveFileChooser {
public:
    void chooseSaveFile(const QString& title, const QString& proposedPath, const QStringList& nameFilters,
                        std::function<void(std::optional<QString>)> done) override;
};

} // namespace korvel
