#pragma once
// The floating window that holds the permission helper, as its controller drives it.

#include <QRectF>
#include <QSizeF>

#include <functional>

namespace korvel {

class AccessibilityPanelHost {
public:
    virtual ~AccessibilityPanelHost() = default;
    // The panel's current size, in device-independent pixels.
    virtual QSizeF currentSize() const = 0;
    // Moves and sizes the panel; `frame` is in virtual-desktop coordinates, y down.
    virtual void setFrame(const QRectF& frame) = 0;
    // Shows the panel above other windows and gives it the keyboard where the window manager allows.
    virtual void orderFront() = 0;
    // Hides the panel; it can be shown again.
    virtual void orderOut() = 0;

    // Escape on the panel.
    std::function<void()> onCancel;
};

// A screen as the placement needs it, in virtual-desktop coordinates, y down.
struct AccessibilityScreen {
    QRectF frame;
    QRectF visibleFrame; // without panels and docks
    bool isMain = false;
};

} // namespace korvel
