#pragma once
// Asks the user for a folder, the way calendar and reminders access is granted here.

#include <QString>

#include <functional>
#include <optional>

namespace korvel {

class FolderChooser {
public:
    virtual ~FolderChooser() = default;
    // Shows a folder chooser titled `title` opened at `startPath` and later calls `done` on the
    // calling thread with the chosen folder, or nullopt when the user cancelled.
    virtual void chooseFolder(const QString& title, const QString& startPath,
                              std::function<void(std::optional<QString> path)> done) = 0;
};

} // namespace korvel
