#pragma once
// Clicks made with xdotool on the X server of the test, each one over before the next step.

#include <QPoint>
#include <QStringList>

class QWindow;

namespace korvel::test {

// Runs xdotool with `arguments` and expects it to succeed.
void xdotool(const QStringList& arguments);

// Moves the pointer to `global`, clicks there once `window` has seen it arrive, and returns
// once `window` has had the release: what the click sets off has begun before the test goes on.
void clickInWindow(QWindow& window, QPoint global);

} // namespace korvel::test
