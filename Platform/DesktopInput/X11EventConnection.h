#pragma once
// An Xlib connection of its own whose events reach a handler on the thread's event loop.

#include <QObject>

#include <X11/Xlib.h>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace korvel {

class X11EventConnection {
public:
    // Opens the display of $DISPLAY; display() is null when that fails.
    explicit X11EventConnection(std::function<void(XEvent&)> handle);
    ~X11EventConnection();
    X11EventConnection(const X11EventConnection&) = delete;
    X11EventConnection& operator=(const X11EventConnection&) = delete;

    Display* display() const { return m_display; }
    // Hands every event that arrives to the handler from now on.
    void watch();
    // Round trips may read events in without waking the watch: hands them on at the next turn
    // of the event loop.
    void drainLater();

private:
    void drain();

    Display* m_display = nullptr;
    std::function<void(XEvent&)> m_handle;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QObject m_context;
};

} // namespace korvel
