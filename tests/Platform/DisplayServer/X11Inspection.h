#pragma once
// Reads back what the X server holds for a window, and stands in for another X client, for
// tests of the X11 backend and the panel.

#include <QRect>
#include <QStringList>
#include <QWindow>

#include <memory>

namespace korvel::test {

// The window's input region as the server holds it.
QList<QRect> inputShape(const QWindow& window);
// The outline on screen of the window's outermost ancestor below the root: the window manager's
// frame around it, title bar and borders included (the window itself when it has no frame).
QRect frameOnScreen(const QWindow& window);
// The window's own size as the server holds it, without the window manager's frame.
QSize sizeOnServer(const QWindow& window);
// The names of the root window's mapped children stacked above the window's outermost ancestor.
QStringList namesAbove(const QWindow& window);
// The atom names of the window's _NET_WM_STATE.
QStringList netWmState(const QWindow& window);
// Sets the window's _NET_WM_NAME, as a title change of its own would.
void setWindowName(const QWindow& window, const QString& name);
// The _NET_WM_VISIBLE_NAME a window manager set on the window; empty when none.
QString visibleWindowName(const QWindow& window);
// Returns true once the window manager has handled every request made for its windows before
// the call, and the events of what it did then have been delivered. Openbox answers a new title
// of a window it manages with the visible name it shows for it; three answers in turn, since a
// request from another connection may reach it only after the first, and the focus it then sets
// comes back to it as an event after the second. False when it does not answer in `timeoutMs`.
bool windowManagerRoundTrip(const QWindow& managed, int timeoutMs = 30000);
// An active grab of the pointer by another client, as a file manager holds while it drags,
// released with the handle; null when the server refuses it.
std::shared_ptr<void> grabPointerAsAnotherClient();
// Moves the pointer to each root position in turn from another client, as a pointing device
// would (XTEST's motion; a server may hold a warp's motion back until other input comes), each
// move done at the server before the next is sent.
void movePointerAsAnotherClient(const QList<QPoint>& positions);

} // namespace korvel::test
