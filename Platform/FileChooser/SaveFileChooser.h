#pragma once
// Asks the user where to save a file.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace korvel {

class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;
    // Shows a save dialog titled `title`, proposing `proposedPath`, offering `nameFilters`
    // ("Markdown (*.md)"), and later calls `done` on the calling thread with the chosen path,
    // or nullopt when the user cancelled. Returns at once.
    virtual void chooseSaveFile(const QString& title, const QString& proposedPath, const QStringList& nameFilters,
                                std::function<void(std::optional<QString> path)> done) = 0;
};

} // namespace korvel
