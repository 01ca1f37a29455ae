#include "Platform/DragPasteboard/X11DragPasteboard.h"

#include "Platform/DesktopInput/X11Display.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSocketNotifier>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace korvel {

// Enough for the changes that can overtake a press on its way to the main thread.
constexpr qsizetype kChangeTimesKept = 16;

struct X11DragPasteboard::Connection {
    Display* display = nullptr;
    Window window = 0; // ours, receives the converted data
    int fixesEvent = 0;
    Atom selection = 0, targets = 0, typeList = 0, uriList = 0, png = 0, incr = 0, property = 0;
    int changeCount = 0;
    QList<Time> changedAt; // the server's times of the latest changes, oldest first
    Window owner = 0;
    Time ownedSince = CurrentTime; // the current owner's; answers for earlier owners are dropped
    bool holdsFilesOrImages = false;
    bool typesKnown = false; // the owner told its types, so no format is tried blindly
    QList<Atom> judged;      // the types last told
    std::unique_ptr<QSocketNotifier> notifier;

    ~Connection()
    {
        notifier.reset();
        if (display) {
            if (window)
                XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }

    Atom atom(const char* name) const { return XInternAtom(display, name, False); }

    QList<Atom> atomsOf(Window owner, Atom name) const
    {
        QList<Atom> atoms;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, owner, name, 0, 1024, False, XA_ATOM, &type, &format, &count, &remaining,
                               &data) == Success && data && format == 32) {
            const auto* list = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count; ++i)
                atoms.append(list[i]);
        }
        if (data)
            XFree(data);
        return atoms;
    }

    void convert(Atom target) { XConvertSelection(display, selection, target, property, window, ownedSince); }

    // Images answer at once; a URI list is converted to look for file:// entries.
    void judgeTypes(const QList<Atom>& types)
    {
        typesKnown = true;
        judged = types;
        bool hasUriList = false;
        for (Atom type : types) {
            char* name = XGetAtomName(display, type);
            if (!name)
                continue;
            const QByteArray text(name);
            XFree(name);
            if (text.startsWith("image/")) {
                holdsFilesOrImages = true;
                return;
            }
            hasUriList = hasUriList || type == uriList;
        }
        if (hasUriList)
            convert(uriList);
    }

    void ownerChanged(Window owner, Time since, Time at)
    {
        ++changeCount;
        changedAt.append(at);
        if (changedAt.size() > kChangeTimesKept)
            changedAt.removeFirst();
        ownedSince = since;
        // Errors for windows already gone are dropped by the handler Qt's xcb platform installs.
        if (this->owner && this->owner != owner)
            XSelectInput(display, this->owner, NoEventMask);
        this->owner = owner;
        holdsFilesOrImages = false;
        typesKnown = false;
        judged.clear();
        if (!owner)
            return;
        XSelectInput(display, owner, PropertyChangeMask);
        // Sources with more than three types list them on their window; most answer TARGETS,
        // and those that do not are asked for a URI list and then a PNG image directly.
        const QList<Atom> listed = atomsOf(owner, typeList);
        if (!listed.isEmpty())
            judgeTypes(listed);
        else
            convert(targets);
    }

    // A source may list its types on its window a moment after it took the selection, over a
    // list left from its previous drag: the owner's property changes are watched, and a new
    // list is judged when it appears.
    void propertyChanged(const XPropertyEvent& event)
    {
        if (event.window != owner || event.atom != typeList || event.state != PropertyNewValue)
            return;
        const QList<Atom> listed = atomsOf(owner, typeList);
        if (listed.isEmpty() || (typesKnown && listed == judged))
            return;
        holdsFilesOrImages = false;
        judgeTypes(listed);
    }

    void converted(const XSelectionEvent& event)
    {
        if (event.selection != selection || event.time != ownedSince)
            return;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        const bool read = event.property != None
                          && XGetWindowProperty(display, window, property, 0, 1 << 16, True, AnyPropertyType, &type,
                                                &format, &count, &remaining, &data) == Success
                          && type != None;
        if (event.target == targets) {
            if (read && type == XA_ATOM && format == 32) {
                QList<Atom> atoms;
                const auto* list = reinterpret_cast<const Atom*>(data);
                for (unsigned long i = 0; i < count; ++i)
                    atoms.append(list[i]);
                judgeTypes(atoms);
            } else if (const QList<Atom> listed = atomsOf(owner, typeList); !listed.isEmpty()) {
                judgeTypes(listed); // listed after its owner change reached us
            } else {
                convert(uriList);
            }
        } else if (event.target == uriList) {
            // A list too long for one property comes in pieces; only files make lists that long.
            const QByteArray text = !read ? QByteArray()
                                    : type == incr ? QByteArray("file://")
                                                   : QByteArray(reinterpret_cast<const char*>(data), int(count));
            for (const QByteArray& line : text.split('\n'))
                if (line.trimmed().startsWith("file://"))
                    holdsFilesOrImages = true;
            // Qt sources give their data only to the window under the pointer: a URI list
            // they listed but will not show us is taken for files, as file managers offer.
            if (!read && typesKnown)
                holdsFilesOrImages = true;
            else if (!holdsFilesOrImages && !typesKnown)
                convert(png);
        } else if (event.target == png) {
            holdsFilesOrImages = holdsFilesOrImages || read;
        }
        if (data)
            XFree(data);
    }

    void drain()
    {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == fixesEvent + XFixesSelectionNotify) {
                const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
                if (notify.selection == selection)
                    ownerChanged(notify.owner, notify.selection_timestamp, notify.timestamp);
            } else if (event.type == SelectionNotify) {
                converted(event.xselection);
            } else if (event.type == PropertyNotify) {
                propertyChanged(event.xproperty);
            }
        }
        XFlush(display);
    }
};

std::unique_ptr<X11DragPasteboard> X11DragPasteboard::open()
{
    Display* display = openXcbDisplay();
    if (!display)
        return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->display = display;
    int error = 0;
    if (!XFixesQueryExtension(display, &connection->fixesEvent, &error))
        return nullptr;
    connection->selection = connection->atom("XdndSelection");
    connection->targets = connection->atom("TARGETS");
    connection->typeList = connection->atom("XdndTypeList");
    connection->uriList = connection->atom("text/uri-list");
    connection->png = connection->atom("image/png");
    connection->incr = connection->atom("INCR");
    connection->property = connection->atom("KORVEL_DRAG_PASTEBOARD");
    const Window root = DefaultRootWindow(display);
    connection->window = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    XFixesSelectSelectionInput(display, root, connection->selection,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask
                                   | XFixesSelectionClientCloseNotifyMask);
    XFlush(display);
    Connection* raw = connection.get();
    connection->notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(connection->notifier.get(), &QSocketNotifier::activated, connection->notifier.get(),
                     [raw] { raw->drain(); });
    return std::unique_ptr<X11DragPasteboard>(new X11DragPasteboard(std::move(connection)));
}

X11DragPasteboard::X11DragPasteboard(std::unique_ptr<Connection> connection) : m_connection(std::move(connection)) {}

X11DragPasteboard::~X11DragPasteboard() = default;

int X11DragPasteboard::changeCount() const { return m_connection->changeCount; }

int X11DragPasteboard::changeCountAt(std::uint32_t displayTime) const
{
    // A change made in the same millisecond as the press counts as following it. The clock
    // wraps every 49 days, so times are compared by their difference.
    int count = m_connection->changeCount;
    for (auto at = m_connection->changedAt.crbegin(); at != m_connection->changedAt.crend(); ++at) {
        if (std::int32_t(std::uint32_t(*at) - displayTime) < 0)
            break;
        --count;
    }
    return count;
}

bool X11DragPasteboard::holdsFilesOrImages() const { return m_connection->holdsFilesOrImages; }

} // namespace korvel
