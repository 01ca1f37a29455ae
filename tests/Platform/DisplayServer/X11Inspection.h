#pragma once
// Reads back what the X server holds for a window, for tests of the X11 backend and the panel.

#include <QRect>
#include <QStringList>
#include <QWindow>

namespace korvel::test {

// The window's input region as the server holds it.
QList<QRect> inputShape(const QWindow& window);
// The atom names of the window's _NET_WM_STATE.
QStringList netWmState(const QWindow& window);

} // namespace korvel::test
