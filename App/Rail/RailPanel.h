#pragma once
// The window a rail lives in, as its controller drives it: a frame in global desktop
// coordinates, whether clicks reach it, key focus for the clipboard session and its end when
// the panel closes or the rail hides, exposure, and the window events the controller listens
// to. `KorvelPanel` is the real one, which also takes key focus itself on a press in an open
// panel.

#include "Platform/DisplayServer/DisplayServer.h"

#include <QPointF>
#include <QRect>

#include <functional>

class QWindow;

namespace korvel {

class DockPresentation;
class KorvelModel;
class KorvelRailState;

class RailPanel {
public:
    struct Callbacks {
        // The panel lost key focus.
        std::function<void()> resignedKey;
        // The panel became exposed (true) or fully covered or hidden (false).
        std::function<void(bool exposed)> exposureChanged;
        // A pointer or key event reached the panel; a handler that answers true consumes it.
        std::function<bool(PointerEventType type, int key)> event;
        // A drag that began in the file tray ended at this global point.
        std::function<void(QPointF end)> fileTrayDragEnded;
    };

    virtual ~RailPanel() = default;
    virtual QRect frame() const = 0;
    virtual void setFrame(const QRect& frame) = 0;
    // An empty input region (clicks fall through) or the full one.
    virtual void setIgnoresMouseEvents(bool ignores) = 0;
    virtual bool ignoresMouseEvents() const = 0;
    // Shows the panel above other windows without activating the application.
    virtual void orderFront() = 0;
    virtual void makeKey() = 0;
    virtual void resignKey() = 0;
    // At least part of the panel can be seen.
    virtual bool isExposed() const = 0;
    // A modal dialog is open over the panel's content.
    virtual bool hasOpenDialog() const = 0;
    // An open popup or menu of the panel's content covers this global point.
    virtual bool hasPopupAt(QPointF point) const = 0;
    // A press at this global point reaches the panel rather than what lies behind it.
    virtual bool takesPointerAt(QPointF point) const = 0;
    virtual void setCallbacks(Callbacks callbacks) = 0;
    // The window the presentation drives; null where there is none (tests).
    virtual QWindow* window() = 0;
    // Shows the rail's root view over these objects, which outlive the panel's content.
    virtual void hostRootView(KorvelModel&, KorvelRailState&, DockPresentation&) {}
    // Drops the content and closes the window for good.
    virtual void close() = 0;
};

} // namespace korvel
