#pragma once
// What the rails need of the display server: the pointer anywhere on the desktop, the
// screens with their stable keys, window placement hints and input regions, input idle
// time and display power. Main thread only.

#include "Core/Clock.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QWindow;

namespace korvel {

// The pointer and key events the rails react to.
enum class PointerEventType { leftMouseDown, leftMouseUp, rightMouseDown, rightMouseUp, mouseMoved, leftMouseDragged,
                              rightMouseDragged, keyDown };

inline bool isMouseDown(PointerEventType type)
{
    return type == PointerEventType::leftMouseDown || type == PointerEventType::rightMouseDown;
}

// One connected screen as the rails see it.
struct DisplayScreen {
    QString key;        // the display key: an upper-case 36-character UUID string
    QString name;       // a name to show the user
    QRect frame;        // full geometry in global desktop coordinates (y grows downwards)
    bool isBuiltIn = false;
    bool isPrimary = false;

    bool operator==(const DisplayScreen&) const = default;
};

class DisplayServer {
public:
    virtual ~DisplayServer() = default;

    // What this server cannot do (for one log line at start-up); empty when everything works.
    virtual QStringList missingCapabilities() const = 0;
    // Calls `handler` for pointer events anywhere on the desktop, at most once per kind of
    // event and event-loop turn (moves coalesce); never called where the pointer cannot be
    // watched globally.
    virtual void setPointerHandler(std::function<void(PointerEventType)> handler) = 0;
    // Moves inside `region` (global coordinates) need not reach the handler once one that ended
    // inside it has: the pointer then moves where nothing watches it. Presses, releases and
    // moves with a button held always do; an empty region lets every move through.
    virtual void setPointerQuietRegion(const QRegion& region) = 0;
    // Calls `handler` once, queued, after any number of screen changes (added, removed,
    // primary, geometry).
    virtual void setScreensChangedHandler(std::function<void()> handler) = 0;
    // The pointer's global location now.
    virtual QPointF pointerLocation() const = 0;
    // Whether any mouse button is held anywhere now.
    virtual bool isMouseButtonPressed() const = 0;
    // While the pointer handler hears a press: the press's time on the display server's clock
    // (milliseconds, wrapping), which orders it against other clients' events that reached
    // this process first; none elsewhere or where unknown.
    virtual std::optional<std::uint32_t> pointerPressTime() const = 0;
    // Connected screens in the system's order; a screen without a key is left out.
    virtual QList<DisplayScreen> screens() const = 0;
    // Marks `window` as a panel that sits on every desktop above other windows and is left
    // out of the task bar and the pager.
    virtual void prepareRailWindow(QWindow& window) = 0;
    // The window takes the pointer only inside `where` (window coordinates): clicks elsewhere
    // fall through to what lies behind it, and an empty region lets all of them through.
    virtual void setAcceptsPointer(QWindow& window, const QRegion& where) = 0;
    // Whether the window manager may give `window` keyboard focus; the change has reached the
    // server when this returns, so an activation request sent next sees it.
    virtual void setAcceptsKeyboard(QWindow& window, bool accepts) = 0;
    // Time since the last input of any kind; nullopt when unknown.
    virtual std::optional<Duration> inputIdleTime() const = 0;
    // The screen with this key is powered down; false when unknown.
    virtual bool isDisplayAsleep(const QString& key) const = 0;
};

} // namespace korvel
