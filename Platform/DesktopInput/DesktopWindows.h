#pragma once
// The other applications' top-level windows as the paste needs them: which one the window
// manager made active, which one has the keyboard focus, handing activation back, held
// modifier keys, and the paste key sent to the focused window. Main thread only.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace korvel {

struct DesktopWindow {
    std::uint64_t id = 0;
    QString windowClass;   // the class part of WM_CLASS; empty when unset
    std::int64_t pid = 0;  // the owning process; 0 when the window does not say
    bool isNormal = true;  // a normal application window, not a dock, dialog or menu
    bool skipsTaskbar = false;

    friend bool operator==(const DesktopWindow&, const DesktopWindow&) = default;
};

class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;
    // The window the window manager made active; none when there is none.
    virtual std::optional<DesktopWindow> activeWindow() const = 0;
    // The window that has the keyboard focus now, as the display server says; 0 when none
    // does. Unlike the active window, never a window that has gone: the server takes the
    // focus from a window as it goes.
    virtual std::uint64_t focusedWindow() const = 0;
    // Calls `handler` with each newly activated window, as the window manager announces it.
    virtual void setActivationHandler(std::function<void(const DesktopWindow&)> handler) = 0;
    // The window still exists.
    virtual bool exists(std::uint64_t window) const = 0;
    // Asks the window manager to activate `window`; false when the request cannot be made.
    virtual bool activate(std::uint64_t window) = 0;
    // Shift, Control, Alt or Super is held now.
    virtual bool modifierKeysHeld() const = 0;
    // Sends Ctrl+V (Ctrl+Shift+V with `withShift`) to the focused window when that is still
    // `window`; false when nothing was sent.
    virtual bool sendPasteKey(std::uint64_t window, bool withShift) = 0;
};

} // namespace korvel
