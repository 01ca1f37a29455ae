#include "Platform/WindowBlur/KWinBackgroundBlur.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace korvel {

namespace {
constexpr char blurProperty[] = "_KDE_NET_WM_BLUR_BEHIND_REGION";

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof(blurProperty) - 1, blurProperty), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}
} // namespace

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
        QList<quint32> values;
        for (const QRect& rect : region)
            values << quint32(rect.x()) << quint32(rect.y()) << quint32(rect.width()) << quint32(rect.height());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_CARDINAL, 32, quint32(values.size()),
                            values.constData());
    }
    xcb_flush(c);
}

QList<quint32> KWinBackgroundBlur::blurRegionProperty(QWindow* window)
{
    QList<quint32> values;
    xcb_connection_t* c = connection();
    if (!c || !window)
        return values;
    const auto cookie = xcb_get_property(c, 0, xcb_window_t(window->winId()), atom(c), XCB_ATOM_CARDINAL, 0, 1024);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            values << data[i];
        std::free(reply);
    }
    return values;
}

} // namespace korvel
