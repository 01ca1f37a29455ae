/*
 * Talks to the X server over Qt's own connection, to find out whether blur is announced and to
 * write a window's blur rectangles as a property. The connection and the atom are looked up when
 * needed, so no state is kept between calls. Without an X11 connection the public calls return
 * false, do nothing or give an empty list.
 */
#include "Platform/WindowBlur/KWinBackgroundBlur.h"

#include "Platform/DisplayServer/DevicePixelMap.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace korvel {

namespace {

// xcb hands out replies allocated with malloc, so they are released with free and not delete.
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Waits for the server's answer. The 0 has the server create the atom if it is new, so none comes
// back only when the request fails.
xcb_atom_t atom(xcb_connection_t* c)
{
    // Leaves out the closing null, which is not part of the atom's name.
    constexpr auto length = sizeof(KWinBackgroundBlur::kPropertyName) - 1;
    ReplyPointer<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, length, KWinBackgroundBlur::kPropertyName), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

bool KWinBackgroundBlur::isAvailable() const
{
    xcb_connection_t* c = connection();
    if (!c)
        return false;
    const xcb_atom_t property = atom(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (property == XCB_ATOM_NONE || !screen)
        return false;
    // Asked of the server each time, so a property added to or removed from the root window later
    // is seen by the next call.
    ReplyPointer<xcb_list_properties_reply_t> reply(
        xcb_list_properties_reply(c, xcb_list_properties(c, screen->root), nullptr), &std::free);
    if (!reply)
        return false;
    const xcb_atom_t* atoms = xcb_list_properties_atoms(reply.get());
    return std::find(atoms, atoms + xcb_list_properties_atoms_length(reply.get()), property)
           != atoms + xcb_list_properties_atoms_length(reply.get());
}

void KWinBackgroundBlur::setBlurRegion(QWindow* window, const QRegion& region)
{
    xcb_connection_t* c = connection();
    if (!c || !window)
        return;
    const xcb_atom_t property = atom(c);
    if (property == XCB_ATOM_NONE)
        return;
    const auto id = xcb_window_t(window->winId());
    if (region.isEmpty()) {
        xcb_delete_property(c, id, property);
    } else {
        // The server counts device pixels.
        QList<quint32> values;
        for (const QRect& pixels : windowDevicePixels(region, window->devicePixelRatio()))
            values << quint32(pixels.x()) << quint32(pixels.y()) << quint32(pixels.width())
                   << quint32(pixels.height());
        // With format 32 the length counts values, not bytes: two rectangles are 8.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_CARDINAL, 32, quint32(values.size()),
                            values.constData());
    }
    // No reply is awaited here, so without the flush the request could stay in xcb's output
    // buffer.
    xcb_flush(c);
}

QList<quint32> KWinBackgroundBlur::blurRegionProperty(QWindow* window)
{
    QList<quint32> values;
    xcb_connection_t* c = connection();
    if (!c || !window)
        return values;
    // The length limit counts 32-bit units, so up to 4 MiB are read.
    const auto cookie = xcb_get_property(c, 0, xcb_window_t(window->winId()), atom(c), XCB_ATOM_CARDINAL, 0, 1 << 20);
    if (ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr), &std::free); reply) {
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        // The value length is in bytes: two rectangles are 32 bytes, or 8 values.
        for (int i = 0; i < xcb_get_property_value_length(reply.get()) / 4; ++i)
            values << data[i];
    }
    return values;
}

} // namespace korvel
