#pragma once
// The pointer's XInput2 events from the root window, read on a thread of its own over a
// connection of its own. While the pointer rests in the quiet region with no button held, the
// watch selects no moves at all: input-only windows over the rest of the screen report the
// pointer's arrival there, and it takes the moves again. A pointer moving where nothing
// watches it then wakes nothing in this process.

#include "Platform/DisplayServer/DisplayServer.h"

#include <QObject>
#include <QPoint>
#include <QRegion>

#include <array>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

struct _XDisplay; // Xlib's Display

namespace korvel {

// The order in which one turn's events are delivered: presses first, releases last.
inline constexpr std::array kPointerDeliveryOrder{PointerEventType::leftMouseDown, PointerEventType::rightMouseDown,
                                                  PointerEventType::mouseMoved, PointerEventType::leftMouseUp,
                                                  PointerEventType::rightMouseUp};

// The events of one or more turns and the pointer as a query saw it after the last of them.
struct PointerTurn {
    std::array<bool, kPointerDeliveryOrder.size()> kinds{}; // by kPointerDeliveryOrder
    QPoint root;
    unsigned int buttons = 0; // Xlib's button mask
    unsigned long pressTime = 0; // the server's time of the turn's last press; 0 without one

    // Whether the left, middle or right button is held.
    bool holdsButton() const;
    // Whether the turn holds a press or a release, not moves alone.
    bool hasPressOrRelease() const;
};

// The pointer's root position and Xlib button mask now, asked of `display` (a round trip).
PointerTurn queryPointer(_XDisplay* display, unsigned long root);

// Whether a turn reaches the main thread: presses, releases and moves with a button held
// always do; a move only when it ends outside `quiet` or the last reported turn ended
// outside it.
bool reportsPointerTurn(const PointerTurn& turn, const QRegion& quiet, bool lastReportedQuiet);

// Adds a reported turn to those waiting for the main thread. A turn of moves alone joins the
// last one when the buttons held are the same; otherwise it waits behind it, so a move made
// before a press is not delivered as a drag.
void queuePointerTurn(std::vector<PointerTurn>& pending, const PointerTurn& turn);

class X11PointerWatch {
public:
    // Starts watching; `deliver` runs on the main thread (the caller's) for the turns that
    // are reported, coalesced by queuePointerTurn while they wait there. Null when the X
    // server cannot be reached or lacks XInput 2.2.
    static std::unique_ptr<X11PointerWatch> start(std::function<void(const PointerTurn&)> deliver);
    ~X11PointerWatch();

    // Moves inside `region` (root coordinates) after a reported turn inside it are not
    // watched; empty reports every move.
    void setQuietRegion(const QRegion& region);

private:
    struct Shared;
    X11PointerWatch() = default;
    void run();
    void deliverPending();

    std::unique_ptr<Shared> m_shared;
    QObject m_context; // the main thread's end of the queued deliveries
    std::function<void(const PointerTurn&)> m_deliver;
    QRegion m_quiet; // the main thread's copy, to skip unchanged updates
    std::thread m_thread;
};

} // namespace korvel
