/*
 * Passes the events of one Xlib connection to a handler, when its socket turns readable or when a
 * queued call asks for it. Both ways end in `drain`, which empties the queue on the event loop.
 * Calls still queued for `m_context` are dropped when it is destroyed.
 */
#include "Platform/DesktopInput/X11EventConnection.h"

#include <QMetaObject>
#include <QSocketNotifier>

namespace korvel {

X11EventConnection::X11EventConnection(std::function<void(XEvent&)> handle)
    : m_display(XOpenDisplay(nullptr)), m_handle(std::move(handle))
{
}

X11EventConnection::~X11EventConnection()
{
    // The notifier must go before its descriptor is closed.
    m_notifier.reset();
    if (m_display)
        XCloseDisplay(m_display);
}

void X11EventConnection::watch()
{
    if (!m_display)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_display), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &m_context, [this] { drain(); });
}

void X11EventConnection::drainLater()
{
    // Not only Xlib's queue: events read in behind a reply may wait in the connection's buffer.
    if (m_display)
        QMetaObject::invokeMethod(&m_context, [this] { drain(); }, Qt::QueuedConnection);
}

void X11EventConnection::drain()
{
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        m_handle(event);
    }
}

} // namespace korvel
