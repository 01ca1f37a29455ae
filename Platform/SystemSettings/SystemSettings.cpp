/*
 * Starts a desktop settings program and tells where its window is, using /proc for processes and
 * short-lived X connections for windows. One list of program names serves both starting and
 * recognising, so a name added there affects both. The process ids found in /proc are meant for
 * the window search, which walks the windows front to back and compares their _NET_WM_PID with the
 * ids. No process or window is remembered between calls.
 */
#include "Platform/SystemSettings/SystemSettings.h"

#include "Core/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

// Xlib last: its macros clash with Qt names.
#include "Platform/DesktopInput/X11ErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace korvel {

const std::vector<QString>& systemSettingsPrograms()
{
    static const std::vector<QString> programs{QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings"),
                                               QStringLiteral("xfce4-settings-manager")};
    return programs;
}

bool openSystemSettings()
{
    for (const QString& program : systemSettingsPrograms()) {
        const QString path = QStandardPaths::findExecutable(program);
        // The first program found settles it: when it fails to start, the later ones are not
        // tried.
        if (!path.isEmpty())
            return QProcess::startDetached(path, {});
    }
    return false;
}

std::vector<std::int64_t> systemSettingsProcesses()
{
    std::vector<std::int64_t> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        // Only the numeric folders are processes; "sys" and the like are passed over.
        if (!isNumber)
            continue;
        RegularFileDescriptor opened(QStringLiteral("/proc/%1/cmdline").arg(entry));
        QFile cmdline;
        // A process may end between the listing and this open, so an entry that cannot be opened
        // is skipped.
        if (!opened.handOverTo(cmdline))
            continue;
        // Arguments in cmdline are separated by zero bytes and the first is the program, so
        // "/usr/bin/systemsettings" followed by options is compared as "systemsettings".
        const QByteArray first = cmdline.read(4096).split('\0').value(0);
        const QString name = QFileInfo(QString::fromLocal8Bit(first)).fileName();
        const auto& programs = systemSettingsPrograms();
        if (std::find(programs.begin(), programs.end(), name) != programs.end())
            pids.push_back(pid);
    }
    return pids;
}

namespace {

// The CARDINAL or ATOM values of a property; empty when it is unset.
std::vector<unsigned long> longValues(Display* display, Window window, Atom property, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, property, 0, 65536, False, type, &actualType, &format, &count, &after,
                           &data)
            == Success
        && data && actualType == type && format == 32) {
        // Xlib hands over format 32 items as unsigned longs, which take 8 bytes each on 64-bit
        // Linux, so they must not be read as 32-bit integers.
        const auto* items = reinterpret_cast<const unsigned long*>(data);
        values.assign(items, items + count);
    }
    // Xlib may allocate the buffer even when the type did not match, so it is freed on either
    // path.
    if (data)
        XFree(data);
    return values;
}

// Front to back.
std::vector<Window> stackedWindows(Display* display, Window root)
{
    const Atom stacking = XInternAtom(display, "_NET_CLIENT_LIST_STACKING", False);
    std::vector<unsigned long> clients = longValues(display, root, stacking, XA_WINDOW);
    std::vector<Window> windows(clients.begin(), clients.end());
    if (windows.empty()) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) && children)
            windows.assign(children, children + count);
        if (children)
            XFree(children);
    }
    // Both sources list the bottom window first.
    std::reverse(windows.begin(), windows.end());
    return windows;
}

} // namespace

std::optional<QRect> frontWindowFrame(const std::vector<std::int64_t>& pids)
{
    if (pids.empty())
        return std::nullopt;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    std::optional<QRect> found;
    {
        // Windows of other programs can vanish between two requests, and Xlib's default error
        // handler would end the process. The inner block makes the trap go before its display is
        // closed.
        X11ErrorTrap trap(display);
        const Window root = DefaultRootWindow(display);
        const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
        const Atom typeAtom = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
        const Atom normal = XInternAtom(display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
        for (const Window window : stackedWindows(display, root)) {
            const std::vector<unsigned long> pid = longValues(display, window, pidAtom, XA_CARDINAL);
            if (pid.empty() || std::find(pids.begin(), pids.end(), std::int64_t(pid.front())) == pids.end())
                continue;
            const std::vector<unsigned long> types = longValues(display, window, typeAtom, XA_ATOM);
            // A window that states no type is accepted as normal.
            if (!types.empty() && std::find(types.begin(), types.end(), normal) == types.end())
                continue;
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
                continue;
            Window geometryRoot = 0;
            int x = 0;
            int y = 0;
            unsigned int width = 0;
            unsigned int height = 0;
            unsigned int border = 0;
            unsigned int depth = 0;
            Window child = 0;
            // XGetGeometry's position is relative to the parent, which may be a window manager's
            // frame, so the translation overwrites it. A window at 4,30 inside a frame at 100,200
            // ends with 104,230, borders aside.
            if (!XGetGeometry(display, window, &geometryRoot, &x, &y, &width, &height, &border, &depth)
                || !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child))
                continue;
            found = QRect(x, y, int(width), int(height));
            break;
        }
        trap.sync();
    }
    XCloseDisplay(display);
    return found;
}

bool isCompositing()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // A compositing manager owns the selection named after its screen, "_NET_WM_CM_S0" for screen
    // 0.
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    const bool owned = XGetSelectionOwner(display, XInternAtom(display, selection.constData(), False)) != None;
    XCloseDisplay(display);
    return owned;
}

bool isSyntheticInputTrusted()
{
    return true;
}

} // namespace korvel
