#pragma once
// Opens a file dialog without blocking and answers with its first chosen path.

#include <QString>

#include <functional>
#include <optional>

class QFileDialog;

namespace korvel {

// Shows `dialog` (which deletes itself when closed) and later calls `done` with the first
// selected path, or nullopt when the user cancelled.
void openFileDialog(QFileDialog* dialog, std::function<void(std::optional<QString> path)> done);

} // namespace korvel
