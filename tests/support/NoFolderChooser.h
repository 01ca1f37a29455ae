#pragma once
// A folder chooser whose user always cancels.

#include "Platform/FileChooser/FolderChooser.h"

namespace korvel::test {

class NoFolderChooser final : public FolderChooser {
public:
    void chooseFolder(const QString&, const QString&, std::function<void(std::optional<QString>)> done) override
    {
        done(std::nullopt);
    }
};

} // namespace korvel::test
