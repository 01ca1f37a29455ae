/*
 * Opens a connection for one read, asks the CLIPBOARD owner to write its text as UTF8_STRING into
 * a property of a window created here, and reads that property. A text that fits arrives at once.
 * A larger one is announced by the type INCR and then comes in parts, where deleting one part asks
 * for the next. Waits for the owner go through `nextEvent`, and each has the full `patience`. A
 * read that fails midway returns nullopt and drops the parts it has collected.
 */
#include "Platform/Clipboard/X11ClipboardText.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace korvel {

namespace {

using Clock = std::chrono::steady_clock;

// XCB allocates events and replies with malloc, so they need free, not delete.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
using Event = std::unique_ptr<xcb_generic_event_t, FreeDeleter>;
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeDeleter>;

// xcb_connect returns an object even when connecting fails, so that one is disconnected too.
struct ConnectionDeleter {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    // The 0 lets the server create a missing atom, so XCB_ATOM_NONE means the request failed, not
    // that the name is unknown.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The next event that `accepts` takes, others dropped; null when `patience` runs out first or
// the connection fails.
Event nextEvent(xcb_connection_t* connection, std::chrono::milliseconds patience,
                const std::function<bool(const xcb_generic_event_t&)>& accepts)
{
    // Dropped events do not extend the wait: with 500 ms of patience, an unwanted event after 200
    // ms leaves 300.
    const Clock::time_point deadline = Clock::now() + patience;
    for (;;) {
        // Must come before the poll: an earlier wait for a reply may have queued events already,
        // and the socket would not wake for those.
        while (xcb_generic_event_t* raw = xcb_poll_for_event(connection)) {
            Event event(raw);
            if (accepts(*event))
                return event;
        }
        if (xcb_connection_has_error(connection))
            return nullptr;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return nullptr;
        // The result of poll does not matter: after data, a timeout or a signal, the loop checks
        // events, errors and the deadline again.
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&descriptor, 1, int(left.count()));
    }
}

// The top bit marks an event sent by another client, as a SelectionNotify from an owner is: 159
// becomes 31.
int eventType(const xcb_generic_event_t& event) { return event.response_type & 0x7f; }

} // namespace

std::optional<QByteArray> readX11ClipboardText(std::chrono::milliseconds patience)
{
    const std::unique_ptr<xcb_connection_t, ConnectionDeleter> owned(xcb_connect(nullptr, nullptr));
    xcb_connection_t* connection = owned.get();
    if (xcb_connection_has_error(connection))
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    // The window the owner writes the text to; its property changes pace a transfer in parts.
    const xcb_window_t window = xcb_generate_id(connection);
    // Selected at creation, before the owner is asked, so no change of the property is missed.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t clipboard = internAtom(connection, "CLIPBOARD");
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    const xcb_atom_t incremental = internAtom(connection, "INCR");
    const xcb_atom_t property = internAtom(connection, "KORVEL_CLIPBOARD_TEXT");
    if (!clipboard || !utf8 || !incremental || !property)
        return std::nullopt;

    xcb_convert_selection(connection, window, clipboard, utf8, property, XCB_CURRENT_TIME);
    xcb_flush(connection);
    const Event notified = nextEvent(connection, patience, [](const xcb_generic_event_t& event) {
        return eventType(event) == XCB_SELECTION_NOTIFY;
    });
    // A property of XCB_NONE is a refusal, which the server itself sends when the selection has no
    // owner.
    if (!notified || reinterpret_cast<const xcb_selection_notify_event_t*>(notified.get())->property == XCB_NONE)
        return std::nullopt;

    // Each read takes the whole property and deletes it, which for a transfer in parts asks the
    // owner for the next one.
    const auto readProperty = [&]() -> PropertyReply {
        // The length counts 32-bit units, so this asks for up to 4294967292 bytes. The server
        // deletes the property only when nothing of it is left unread.
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4);
        PropertyReply reply(xcb_get_property_reply(connection, cookie, nullptr));
        xcb_flush(connection);
        return reply;
    };
    const PropertyReply first = readProperty();
    if (!first)
        return std::nullopt;
    const auto bytes = [](const PropertyReply& reply) {
        return QByteArrayView(static_cast<const char*>(xcb_get_property_value(reply.get())),
                              xcb_get_property_value_length(reply.get()));
    };
    // The text came in one piece. Format 8 means plain bytes; other formats are turned down.
    if (first->type != incremental)
        return first->format == 8 ? std::optional<QByteArray>(bytes(first).toByteArray()) : std::nullopt;

    QByteArray text;
    // The INCR value: at least the size of the whole text.
    if (first->format == 32 && xcb_get_property_value_length(first.get()) >= 4) {
        // Only sets the capacity; the text may still grow past it.
        uint32_t size = 0;
        std::memcpy(&size, xcb_get_property_value(first.get()), sizeof size);
        text.reserve(qsizetype(size));
    }
    for (;;) {
        const Event changed = nextEvent(connection, patience, [&](const xcb_generic_event_t& event) {
            if (eventType(event) != XCB_PROPERTY_NOTIFY)
                return false;
            // Our own deletes raise this event too, with another state, and must not count as a
            // part. The event for the INCR announcement itself was dropped while waiting for the
            // SelectionNotify.
            const auto& notice = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            return notice.atom == property && notice.state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!changed)
            return std::nullopt;
        const PropertyReply part = readProperty();
        // The format matters only when there are bytes: an empty part ends the transfer whatever
        // its format.
        if (!part || (part->format != 8 && xcb_get_property_value_length(part.get()) > 0))
            return std::nullopt;
        if (xcb_get_property_value_length(part.get()) == 0)
            return text; // an empty part ends the transfer
        text.append(bytes(part));
    }
}

} // namespace korvel
