#pragma once
// How the rail hears of the tray's drags and key presses: the window a tray row is in says
// where the pointer is and hears where a drag out of the tray ended, and the rail's Escape
// handling clears the tray's selection before it acts itself.

#include <QPointF>

namespace korvel {

// Implemented by the rail's panel window.
class FileTrayDragSessionHost {
public:
    virtual ~FileTrayDragSessionHost() = default;
    // The pointer's global location now, as the rail counts it: on a scaled screen it keeps its
    // fraction, where Qt's cursor position rounds the last pixel of an edge past the display.
    virtual QPointF pointerLocation() const = 0;
    // A drag out of the tray ended with the pointer at this global point; once per drag.
    virtual void fileTrayDragEnded(QPointF end) = 0;
};

// Implemented by the tray rows.
class FileTraySelectionResponder {
public:
    virtual ~FileTraySelectionResponder() = default;
    // Clears the tray's selection when there is one; true when it did.
    virtual bool clearSelectionIfNeeded() = 0;
};

// Asks the tray row that was pressed last, while it still exists and is visible, to clear
// the selection; true when a selection was cleared (the Escape is then used up).
bool clearFileTraySelection();

} // namespace korvel
