#pragma once
// The folder chooser of this desktop.

#include "Platform/FileChooser/FolderChooser.h"

namespace korvel {

// The desktop's own folder dialog (through the portal where the desktop offers one).
class DialogFolderChooser final : public FolderChooser {
public:
    void chooseFolder(const QString& title, const QString& startPath,
                      std::function<void(std::optional<QString>)> done) override;
};

} // namespace korvel
