/*
 * Takes the CLIPBOARD over its own X connection and withholds its replies until they are released.
 * The constructor makes its round trips on the calling thread and then starts a polling thread,
 * which alone uses the connection until the destructor has joined it. A selection request raises a
 * flag the test can read, then blocks that thread on a condition variable. The release flag is
 * never cleared, so later requests pass straight through.
 */
#include "tests/Platform/Clipboard/HeldClipboardOwner.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace korvel::test {

struct HeldClipboardOwner::Serving {
    QByteArray text;
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t targets = 0, utf8 = 0;
    std::atomic<bool> asked{false};
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::condition_variable changed;
    bool answering = false;
    std::thread thread;

    xcb_atom_t atom(const char* name) const
    {
        const auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    // An empty queue and a broken connection both give a null event, so the error check decides
    // whether to sleep or to end the thread.
    void serve()
    {
        while (!stopping) {
            xcb_generic_event_t* event = xcb_poll_for_event(connection);
            if (!event) {
                if (xcb_connection_has_error(connection))
                    return;
                // The timeout only lets the destructor's stop be seen.
                pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
                ::poll(&descriptor, 1, 50);
                continue;
            }
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST)
                reply(*reinterpret_cast<xcb_selection_request_event_t*>(event));
            std::free(event);
        }
    }

    void reply(const xcb_selection_request_event_t& request)
    {
        // Set before the wait, so that the test can see the request while its reply is still held.
        asked = true;
        {
            std::unique_lock lock(mutex);
            // The predicate covers a release that came before the request. It does not look at
            // stopping, so a stop alone cannot wake this wait.
            changed.wait(lock, [this] { return answering; });
        }
        xcb_atom_t property = request.property;
        if (request.target == targets) {
            const xcb_atom_t offered[] = {targets, utf8};
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 2,
                                offered);
        } else if (request.target == utf8) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, utf8, 8,
                                uint32_t(text.size()), text.constData());
        } else {
            // A notification with no property tells the reader that the target is refused.
            property = XCB_ATOM_NONE;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        // Sent after the property is written: the server handles one connection's requests in
        // order, so the reader finds the data once notified.
        xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
        xcb_flush(connection);
    }
};

HeldClipboardOwner::HeldClipboardOwner(QByteArray text) : m_serving(std::make_unique<Serving>())
{
    Serving& s = *m_serving;
    s.text = std::move(text);
    s.connection = xcb_connect(nullptr, nullptr);
    // Without a connection no thread starts, which is why the destructor tests joinable().
    if (xcb_connection_has_error(s.connection))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(s.connection)).data;
    s.window = xcb_generate_id(s.connection);
    xcb_create_window(s.connection, 0, s.window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    s.targets = s.atom("TARGETS");
    s.utf8 = s.atom("UTF8_STRING");
    xcb_set_selection_owner(s.connection, s.window, s.atom("CLIPBOARD"), XCB_CURRENT_TIME);
    xcb_flush(s.connection);
    s.thread = std::thread([&s] { s.serve(); });
}

HeldClipboardOwner::~HeldClipboardOwner()
{
    // Must come before the join, since the thread may be blocked in reply().
    answer();
    m_serving->stopping = true;
    if (m_serving->thread.joinable())
        m_serving->thread.join();
    xcb_disconnect(m_serving->connection);
}

bool HeldClipboardOwner::asked() const { return m_serving->asked; }

void HeldClipboardOwner::answer()
{
    std::lock_guard lock(m_serving->mutex);
    m_serving->answering = true;
    m_serving->changed.notify_all();
}

} // namespace korvel::test
