#pragma once
// The window that hosts the welcome guide, as its controller drives it.

#include <QPoint>
#include <QSize>

#include <functional>

namespace korvel {

class KorvelOnboardingWindowHost {
public:
    virtual ~KorvelOnboardingWindowHost() = default;

    virtual bool isVisible() const = 0;
    virtual QSize size() const = 0;
    // Moves the window's top-left corner.
    virtual void moveTo(QPoint topLeft) = 0;
    // Shows the window, raises it and asks for the keyboard (a window manager may refuse).
    virtual void present() = 0;
    // Closes the window; like every other close it calls `onClose`.
    virtual void close() = 0;

    // Called once for every close: the close button, Escape, the window manager, the
    // guide's own buttons, and a quit of the application.
    std::function<void()> onClose;
};

} // namespace korvel
