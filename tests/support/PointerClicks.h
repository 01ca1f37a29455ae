#pragma once
// Clicks made with xdotool on the X server of the test, each one over before the next step.

#include <QPoint>
#include <QPointF>
#include <QStringList>

class QWindow;

namespace korvel::test {

// Runs xdotool with `arguments` and expects it to succeed.
void xdotool(const QStringList& arguments);

// The device pixel the X server puts the pointer on for Qt's global point `logical`: the first
// one whose point lies at or past it, on the screen that shows it.
QPoint devicePixelAt(QPointF logical);

// Moves the pointer to the device pixel of `global`, clicks there once `window` has seen it
// arrive, and returns once `window` has had the release: what the click sets off has begun
// before the test goes on.
void clickInWindow(QWindow& window, QPoint global);

} // namespace korvel::test
