/*
 * Owns the CLIPBOARD on its own X connection and answers each target as a list of prepared answers
 * says: whole, in timed parts, or only after a later request. The constructor resolves the atoms
 * and fills the offers before it starts the serving thread, which alone then touches the
 * connection, the offers and the transfer state. That thread handles the queued events, sends the
 * parts that are due and sleeps until the next one. The test's thread shares only the atomics and
 * the release flag under the mutex.
 */
#include "tests/Platform/Clipboard/ScriptedClipboardOwner.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

namespace korvel::test {

namespace {

using Clock = std::chrono::steady_clock;

// How long the serving thread sleeps at most, so that the destructor's stop is seen.
constexpr std::chrono::milliseconds kStopCheck{50};

} // namespace

struct ScriptedClipboardOwner::Serving {
    struct Offer {
        OwnerAnswer answer;
        xcb_atom_t target = 0;
        xcb_atom_t type = 0;
    };
    // A transfer in parts under way.
    struct Transfer {
        // Points into offers, which must not grow or move once the serving thread runs.
        const Offer* offer;
        xcb_window_t requestor;
        xcb_atom_t property;
        // Bytes sent so far; a value above the answer's size marks the transfer as finished.
        qsizetype sent = 0;
        bool waitingForReader = true; // until it deletes the property
        // Has a meaning only while waitingForReader is false; taken() sets it.
        Clock::time_point due{};
    };

    std::vector<Offer> offers;
    bool held = false;
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t targets = 0, incremental = 0;
    std::list<Transfer> transfers;
    // A copy, because serve() frees the event as soon as request() returns.
    std::optional<xcb_selection_request_event_t> heldRequest;
    // A request answered once the reader took the held answer sent before it.
    struct Waiting {
        xcb_window_t window;
        xcb_atom_t property;
        xcb_selection_request_event_t request;
    };
    std::optional<Waiting> waiting;
    std::atomic<bool> asked{false};
    std::atomic<int> partsSent{0};
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::condition_variable changed;
    bool answering = false;
    std::thread thread;

    xcb_atom_t atom(const QByteArray& name) const
    {
        const auto cookie = xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData());
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    // Each pass drains the events first, so a deletion just read can make a part due in the same
    // pass. sendPart() does not flush, so the flush before the sleep is what gets parts to the
    // server.
    void serve()
    {
        while (!stopping) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const int type = event->response_type & 0x7f;
                if (type == XCB_SELECTION_REQUEST)
                    request(*reinterpret_cast<xcb_selection_request_event_t*>(event));
                else if (type == XCB_PROPERTY_NOTIFY)
                    taken(*reinterpret_cast<xcb_property_notify_event_t*>(event));
                std::free(event);
            }
            if (xcb_connection_has_error(connection))
                return;
            // Shortened to the nearest due part: one due in 20 ms gives a sleep of 20 ms, one due
            // in 200 ms leaves it at 50 ms.
            Clock::duration wait = kStopCheck;
            for (Transfer& transfer : transfers) {
                if (transfer.waitingForReader)
                    continue;
                if (transfer.due <= Clock::now())
                    sendPart(transfer);
                else
                    wait = std::min(wait, transfer.due - Clock::now());
            }
            // With 10 bytes in parts of 4, sent goes 4, 8, 10, and the closing empty part makes it
            // 11, which is past the size. An empty answer ends the same way, going from 0 to 1.
            // Endless answers never advance sent, so they stay.
            std::erase_if(transfers, [](const Transfer& transfer) {
                return transfer.sent > transfer.offer->answer.bytes.size();
            });
            xcb_flush(connection);
            // The wait is rounded up to whole milliseconds; rounding down would turn the last
            // fraction into 0 and spin until the part is due.
            pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&descriptor, 1, int(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
        }
    }

    void request(const xcb_selection_request_event_t& request)
    {
        asked = true;
        // Blocks the whole serving thread, so transfers under way pause too. Once answer() has
        // run, the predicate holds at once for later requests.
        if (held) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return answering; });
        }
        // Any Qt application on the server asks for TARGETS when the owner changes (its text fields
        // follow whether they can paste): only a request for content lets the held answer go.
        if (heldRequest && request.target != targets) {
            // Copied out before the reset, which ends the life of the stored request.
            const xcb_selection_request_event_t late = *heldRequest;
            heldRequest.reset();
            // To a reader's window that is still there; this request waits until the reader
            // took the late answer, so that a reader that takes it for this one's does.
            if (watch(late.requestor)) {
                reply(late);
                // The current request is parked under the window and property of the late answer,
                // and taken() replies to it when that property is deleted. If the late reader's
                // window is gone, its answer is dropped and the current request goes on below.
                waiting = Waiting{late.requestor, late.property, request};
                return;
            }
        }
        const auto offer = std::find_if(offers.begin(), offers.end(),
                                        [&](const Offer& each) { return each.target == request.target; });
        // The request is kept without any reply, not even a refusal. One parked in waiting does
        // not pass here again: taken() hands it straight to reply(), so it is answered even if its
        // offer is a held one.
        if (offer != offers.end() && offer->answer.heldUntilNextRequest && !heldRequest) {
            heldRequest = request;
            return;
        }
        reply(request);
    }

    // Writes the property the reader named, if the target is offered, and then notifies it. The
    // order matters, because the reader looks for the data as soon as the notification arrives.
    void reply(const xcb_selection_request_event_t& request)
    {
        xcb_atom_t property = request.property;
        const auto offer = std::find_if(offers.begin(), offers.end(),
                                        [&](const Offer& each) { return each.target == request.target; });
        if (request.target == targets) {
            // TARGETS lists itself first, then each offer in the order given.
            std::vector<xcb_atom_t> offered{targets};
            for (const Offer& each : offers)
                offered.push_back(each.target);
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                uint32_t(offered.size()), offered.data());
        } else if (offer == offers.end()) {
            property = XCB_ATOM_NONE;
        } else if (offer->answer.partSize > 0) {
            // The reader's deletion of the property asks for each part.
            watch(request.requestor);
            // The announced size can be set apart from the real one, so a reader can be told 100
            // bytes and be sent 10. It does not affect how many parts follow.
            const quint32 size = offer->answer.claimedSize.value_or(quint32(offer->answer.bytes.size()));
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, incremental, 32, 1,
                                &size);
            // Starts out waiting for the reader: no part goes out until it deletes the INCR
            // property just written. The window is watched before the notification is sent, or
            // that deletion could be missed.
            transfers.push_back(Transfer{&*offer, request.requestor, property});
        } else {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, offer->type, 8,
                                uint32_t(offer->answer.bytes.size()), offer->answer.bytes.constData());
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
        xcb_flush(connection);
    }

    // Follows the property changes of a reader's window; false when the window is gone.
    bool watch(xcb_window_t window) const
    {
        // The X server keeps an event mask per client, so this leaves the reader's own selection
        // of events on its window alone.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // The checked request waits for the server's verdict, which is how a destroyed window
        // shows up here and not as an error event later.
        xcb_generic_error_t* error = xcb_request_check(
            connection, xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, &events));
        std::free(error);
        return error == nullptr;
    }

    // The reader took a property: a transfer's next part is due, or the request waiting for it
    // is answered.
    void taken(const xcb_property_notify_event_t& notice)
    {
        // Writing a part also raises a notice on the watched window, with another state; counting
        // it would send parts the reader has not asked for.
        if (notice.state != XCB_PROPERTY_DELETE)
            return;
        if (waiting && waiting->window == notice.window && waiting->property == notice.atom) {
            const xcb_selection_request_event_t request = waiting->request;
            waiting.reset();
            reply(request);
        }
        for (Transfer& transfer : transfers) {
            // Window and property together identify a transfer, so one reader can run several at
            // once on different properties.
            if (transfer.requestor != notice.window || transfer.property != notice.atom || !transfer.waitingForReader)
                continue;
            transfer.waitingForReader = false;
            // The interval counts from the reader's deletion, not from the previous part. With an
            // interval of 0 the part goes out in the same pass of serve().
            transfer.due = Clock::now() + transfer.offer->answer.partInterval;
        }
    }

    // The next part, or the empty one that ends the transfer.
    void sendPart(Transfer& transfer)
    {
        const OwnerAnswer& answer = transfer.offer->answer;
        QByteArray part;
        if (answer.endless) {
            // Sends the same leading bytes each time and leaves sent alone, so the transfer has no
            // end of its own.
            part = answer.bytes.left(answer.partSize);
        } else {
            part = answer.bytes.mid(transfer.sent, answer.partSize);
            // Past the end once the empty part is sent.
            transfer.sent += part.isEmpty() ? 1 : part.size();
        }
        // A property of length zero is how an INCR transfer tells the reader that it is complete.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                            transfer.offer->type, 8, uint32_t(part.size()), part.constData());
        transfer.waitingForReader = true;
        // The closing empty part is not counted: 10 bytes in parts of 4 count as 3.
        if (!part.isEmpty())
            ++partsSent;
    }
};

ScriptedClipboardOwner::ScriptedClipboardOwner(std::vector<OwnerAnswer> answers, bool held)
    : m_serving(std::make_unique<Serving>())
{
    Serving& s = *m_serving;
    s.held = held;
    s.connection = xcb_connect(nullptr, nullptr);
    // Leaves offers empty and starts no thread, so asked() stays false and the destructor has
    // nothing to join.
    if (xcb_connection_has_error(s.connection))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(s.connection)).data;
    s.window = xcb_generate_id(s.connection);
    xcb_create_window(s.connection, 0, s.window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    s.targets = s.atom("TARGETS");
    s.incremental = s.atom("INCR");
    for (OwnerAnswer& answer : answers) {
        const xcb_atom_t target = s.atom(answer.target);
        // An answer without a type of its own is delivered with its target as the type. Both atoms
        // are looked up before the answer is moved into the offer.
        const xcb_atom_t type = answer.type.isEmpty() ? target : s.atom(answer.type);
        s.offers.push_back({std::move(answer), target, type});
    }
    const xcb_atom_t clipboard = s.atom("CLIPBOARD");
    xcb_set_selection_owner(s.connection, s.window, clipboard, XCB_CURRENT_TIME);
    // Owner once the server answers.
    std::free(xcb_get_selection_owner_reply(s.connection, xcb_get_selection_owner(s.connection, clipboard), nullptr));
    // Last, because the thread reads the offers and atoms without a lock. The reference stays
    // valid since Serving lives on the heap until the destructor has joined the thread.
    s.thread = std::thread([&s] { s.serve(); });
}

ScriptedClipboardOwner::ScriptedClipboardOwner(const QByteArray& text, bool held)
    : ScriptedClipboardOwner(std::vector<OwnerAnswer>{{"UTF8_STRING", text}}, held)
{
}

ScriptedClipboardOwner::~ScriptedClipboardOwner()
{
    // Frees a thread blocked in request(), which does not look at stopping there; the join would
    // otherwise hang. The connection is closed only after the join, as the thread uses it to its
    // end.
    answer();
    m_serving->stopping = true;
    if (m_serving->thread.joinable())
        m_serving->thread.join();
    xcb_disconnect(m_serving->connection);
}

bool ScriptedClipboardOwner::asked() const { return m_serving->asked; }

int ScriptedClipboardOwner::partsSent() const { return m_serving->partsSent; }

void ScriptedClipboardOwner::answer()
{
    // Setting the flag under the mutex keeps the wake-up from falling between the waiter's check
    // and its sleep.
    std::lock_guard lock(m_serving->mutex);
    m_serving->answering = true;
    m_serving->changed.notify_all();
}

} // namespace korvel::test
