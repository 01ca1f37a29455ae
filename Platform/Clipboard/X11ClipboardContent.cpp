/*
 * Fetches the clipboard straight from the X server, over an xcb connection opened at the first
 * read and kept for later ones. Each read makes a window, asks the selection's owner to convert
 * the content to one target, and takes the bytes from a property of that window, whole or in INCR
 * parts. The list of targets is fetched once, and the type and text lookups all go by it. Waits
 * for the owner end at the limits or when the abandon flag is set, and a failed read reaches
 * callers of the public lookups as empty content.
 */
#include "Platform/Clipboard/X11ClipboardContent.h"

#include "Platform/Clipboard/X11TextEncoding.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace korvel {

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait for the owner looks whether it was abandoned.
constexpr std::chrono::milliseconds kAbandonCheck{100};

// xcb allocates replies and events with malloc and leaves freeing them to the caller.
struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
using Event = std::unique_ptr<xcb_generic_event_t, FreeDeleter>;
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeDeleter>;

// The top bit marks an event sent by another client, as the owner's selection notice is. Unmasked,
// that notice would read 159 instead of 31 and match nothing.
int eventType(const xcb_generic_event_t& event) { return event.response_type & 0x7f; }

// A view into the reply's own memory, valid only while `reply` lives.
QByteArrayView bytesOf(const PropertyReply& reply)
{
    return QByteArrayView(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
}

// Targets that say how to ask rather than what is offered.
bool isProtocolTarget(const QByteArray& name)
{
    return name == "TARGETS" || name == "MULTIPLE" || name == "TIMESTAMP" || name == "SAVE_TARGETS"
        || name == "DELETE" || name == "INCR";
}

bool isTextTarget(const QByteArray& name)
{
    return name == "UTF8_STRING" || name == "STRING" || name == "TEXT" || name == "COMPOUND_TEXT"
        || name == "text/plain;charset=utf-8";
}

const QString kTextType = QStringLiteral("text/plain");

} // namespace

// `property` is interned last and only when the other two atoms were obtained, so that one field
// being set shows the whole setup succeeded.
struct X11ClipboardContent::Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t incremental = XCB_ATOM_NONE;
    xcb_atom_t property = XCB_ATOM_NONE; // the owner writes the bytes to it

    // xcb_connect returns an object even when it fails, and that too has to be given to
    // xcb_disconnect.
    ~Connection() { xcb_disconnect(connection); }

    bool isOpen() const { return property != XCB_ATOM_NONE; }

    // A connection of its own; not open when the X server cannot be reached.
    static std::unique_ptr<Connection> open()
    {
        auto c = std::make_unique<Connection>();
        c->connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c->connection))
            return c;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c->connection)).data;
        if (!screen)
            return c;
        c->root = screen->root;
        c->clipboard = c->atom("CLIPBOARD");
        c->incremental = c->atom("INCR");
        c->property = c->clipboard && c->incremental ? c->atom("KORVEL_CLIPBOARD_CONTENT") : xcb_atom_t(XCB_ATOM_NONE);
        return c;
    }

    xcb_atom_t atom(const QByteArray& name) const
    {
        // The 0 has the server create an atom it does not know yet, so XCB_ATOM_NONE here means
        // the request failed, not that the name is new.
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData());
        const std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> reply(
            xcb_intern_atom_reply(connection, cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QByteArray nameOf(xcb_atom_t atom) const
    {
        const std::unique_ptr<xcb_get_atom_name_reply_t, FreeDeleter> reply(
            xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
        return reply ? QByteArray(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()))
                     : QByteArray();
    }

    // The next event that `accepts` takes, others dropped; null once the wait is abandoned, the
    // connection fails or `deadline` passes first.
    Event nextEvent(Clock::time_point deadline, const std::atomic<bool>& abandon,
                    const std::function<bool(const xcb_generic_event_t&)>& accepts) const
    {
        for (;;) {
            if (xcb_connection_has_error(connection) || abandon)
                return nullptr;
            // The queue is emptied before sleeping: xcb may have read events off the socket while
            // fetching a reply, and poll() would not wake for those.
            while (xcb_generic_event_t* raw = xcb_poll_for_event(connection)) {
                Event event(raw);
                if (accepts(*event))
                    return event;
            }
            // Sleeps last 100 ms at most, so an abandoned wait ends soon: with 5 s left it sleeps
            // 100 ms, with 30 ms left only 30.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return nullptr;
            pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
            ::poll(&descriptor, 1, int(std::min(left, kAbandonCheck).count()));
        }
    }

    // Takes the property of `window` and deletes it, which in a transfer in parts asks the owner
    // for the next one. Only `maxBytes` and a little more are fetched: a reply with bytes
    // after them holds more, and is left undeleted.
    PropertyReply takeProperty(xcb_window_t window, qsizetype maxBytes) const
    {
        // The length counts units of 4 bytes and comes out above `maxBytes`: for 10 it is 3 units,
        // or 12 bytes. A property of 11 bytes then arrives whole and shows as too long, and one of
        // 16 leaves 4 bytes after.
        const auto units = uint32_t(std::min<qint64>(qint64(maxBytes) / 4 + 1, UINT32_MAX / 4));
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, units);
        PropertyReply reply(xcb_get_property_reply(connection, cookie, nullptr));
        xcb_flush(connection);
        return reply;
    }
};

namespace {

// The window that one read's answer comes to, for that read alone: its property changes pace a
// transfer in parts, and what the owner sends it after the read ended goes nowhere.
class RequestorWindow {
public:
    RequestorWindow(xcb_connection_t* connection, xcb_window_t root)
        : m_connection(connection), m_id(xcb_generate_id(connection))
    {
        // Property changes have to be selected before the conversion is requested, or the notices
        // that announce the parts of a transfer would never arrive.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, 0, m_id, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    }
    ~RequestorWindow()
    {
        xcb_destroy_window(m_connection, m_id);
        // Without the flush the destroy request could sit in xcb's buffer until the next read.
        xcb_flush(m_connection);
    }
    RequestorWindow(const RequestorWindow&) = delete;
    RequestorWindow& operator=(const RequestorWindow&) = delete;

    xcb_window_t id() const { return m_id; }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_id;
};

// Both checks are needed, since the fetch is rounded up to whole units: an excess of a few bytes
// arrives with nothing after it, a larger one leaves `bytes_after` set.
bool holdsMore(const PropertyReply& reply, qsizetype maxBytes)
{
    return reply->bytes_after > 0 || xcb_get_property_value_length(reply.get()) > maxBytes;
}

} // namespace

X11ClipboardContent::X11ClipboardContent(Limits limits, std::shared_ptr<const std::atomic<bool>> abandon)
    : m_limits(limits), m_abandon(std::move(abandon))
{
}

X11ClipboardContent::~X11ClipboardContent() = default;

std::optional<QByteArray> X11ClipboardContent::read(const QByteArray& target) const
{
    std::optional<Answer> bytes = answer(target);
    return bytes ? std::optional<QByteArray>(std::move(bytes->bytes)) : std::nullopt;
}

std::optional<X11ClipboardContent::Answer> X11ClipboardContent::answer(const QByteArray& target) const
{
    // A connection that failed to open is kept as well, so later reads fail at once instead of
    // trying again. From here on `m_connection` is not null, which `targets` and `plainText` rely
    // on.
    if (!m_connection)
        m_connection = Connection::open();
    const Connection& c = *m_connection;
    const xcb_atom_t targetAtom = c.isOpen() ? c.atom(target) : xcb_atom_t(XCB_ATOM_NONE);
    if (!targetAtom)
        return std::nullopt;

    // Patience starts anew for each wait, while `end` stays fixed for the read. With 5 s of
    // patience and 60 s in all, a wait begun at 58 s gets only 2 s.
    const Clock::time_point end = Clock::now() + m_limits.wholeRead;
    const auto nextEvent = [&](const std::function<bool(const xcb_generic_event_t&)>& accepts) {
        return c.nextEvent(std::min(Clock::now() + m_limits.patience, end), *m_abandon, accepts);
    };
    const RequestorWindow window(c.connection, c.root);
    xcb_convert_selection(c.connection, window.id(), c.clipboard, targetAtom, c.property, XCB_CURRENT_TIME);
    xcb_flush(c.connection);
    // Matching the requestor drops a late answer to an earlier read, which had a window of its
    // own.
    const Event notified = nextEvent([&](const xcb_generic_event_t& event) {
        return eventType(event) == XCB_SELECTION_NOTIFY
            && reinterpret_cast<const xcb_selection_notify_event_t&>(event).requestor == window.id();
    });
    // A notice without a property means the content was not converted: the owner refused the
    // target, or there is no owner.
    if (!notified || reinterpret_cast<const xcb_selection_notify_event_t*>(notified.get())->property == XCB_NONE)
        return std::nullopt;

    // Deleting the property here also tells the owner of an INCR transfer to send the first part.
    const PropertyReply first = c.takeProperty(window.id(), m_limits.maxBytes);
    if (!first || holdsMore(first, m_limits.maxBytes))
        return std::nullopt;
    if (first->type != c.incremental)
        return Answer{bytesOf(first).toByteArray(), first->type};

    Answer whole;
    // The INCR value: a lower bound of the content's size, reserved up to the bound of a read.
    if (first->format == 32 && xcb_get_property_value_length(first.get()) >= 4) {
        uint32_t size = 0;
        std::memcpy(&size, xcb_get_property_value(first.get()), sizeof size);
        whole.bytes.reserve(qsizetype(std::min<qint64>(size, m_limits.maxBytes)));
    }
    for (;;) {
        // Only new values count, because deleting the property raises a notice too. The notice for
        // the INCR value itself comes ahead of the selection notice, so the wait above has already
        // dropped it.
        const Event changed = nextEvent([&](const xcb_generic_event_t& event) {
            if (eventType(event) != XCB_PROPERTY_NOTIFY)
                return false;
            const auto& notice = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            return notice.window == window.id() && notice.atom == c.property
                && notice.state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!changed)
            return std::nullopt;
        // The bound covers the sum of the parts: with a limit of 100 and 70 held, a part of 31
        // fails the read. Even with no room left a few bytes are fetched, which tells the closing
        // empty part from one too many.
        const qsizetype room = m_limits.maxBytes - whole.bytes.size();
        const PropertyReply part = c.takeProperty(window.id(), room);
        if (!part || holdsMore(part, room))
            return std::nullopt;
        if (xcb_get_property_value_length(part.get()) == 0)
            return whole; // an empty part ends the transfer
        whole.type = part->type;
        whole.bytes.append(bytesOf(part));
    }
}

// The list is kept even when the request failed, as an empty one, so this object asks the owner
// for it only once.
const QList<QByteArray>& X11ClipboardContent::targets() const
{
    if (m_targets)
        return *m_targets;
    QList<QByteArray> names;
    const std::optional<QByteArray> offered = read("TARGETS");
    // Only whole atoms are counted; trailing bytes that do not fill one are left out.
    const auto count = offered ? std::size_t(offered->size()) / sizeof(xcb_atom_t) : 0;
    std::vector<xcb_atom_t> atoms(count);
    if (count > 0)
        std::memcpy(atoms.data(), offered->constData(), count * sizeof(xcb_atom_t));
    for (xcb_atom_t atom : atoms) {
        const QByteArray name = m_connection->nameOf(atom);
        if (!name.isEmpty() && !isProtocolTarget(name) && !names.contains(name))
            names.append(name);
    }
    m_targets = names;
    return *m_targets;
}

// Text targets fold into one entry at the place of the first: UTF8_STRING, image/png, STRING gives
// text/plain, image/png.
QStringList X11ClipboardContent::types() const
{
    QStringList types;
    for (const QByteArray& name : targets()) {
        const QString type = isTextTarget(name) ? kTextType : QString::fromUtf8(name);
        if (!types.contains(type))
            types.append(type);
    }
    return types;
}

QByteArray X11ClipboardContent::data(const QString& type) const
{
    // `types` reports text/plain even when only a target such as UTF8_STRING is offered, so the
    // name cannot be asked for as it stands.
    if (type == kTextType)
        return plainText();
    const QByteArray target = type.toUtf8();
    // A type that was not offered gives empty bytes without a request to the owner for it.
    return targets().contains(target) ? read(target).value_or(QByteArray()) : QByteArray();
}

// The first offered target in order decides; when its read fails the result is empty, and the
// remaining ones are not tried.
QByteArray X11ClipboardContent::plainText() const
{
    // The first text target offered, UTF-8 first; then those whose answer names its encoding,
    // the one that can carry most first.
    for (const char* target : {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain"})
        if (targets().contains(target))
            return read(target).value_or(QByteArray());
    for (const char* target : {"COMPOUND_TEXT", "TEXT", "STRING"}) {
        if (!targets().contains(target))
            continue;
        // The answer's type is needed here, not just its bytes: the owner may reply to TEXT in an
        // encoding of its choice, and the type atom's name tells the decoder which.
        const std::optional<Answer> text = answer(target);
        return text ? utf8FromX11Text(text->bytes, m_connection->nameOf(text->type)) : QByteArray();
    }
    return {};
}

} // namespace korvel
