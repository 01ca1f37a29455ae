#pragma once
// Runs one test of the current executable again, in a child on a private X server managed by
// openbox (and a compositor, when given): for tests about what a window manager or a
// compositor does, which the suite's shared X server has not got.

#include <QList>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <functional>

namespace korvel::test {

// The private X server's screen and what the child runs with on it.
struct PrivateScreen {
    QSize size{1920, 1080}; // in device pixels
    // The monitors RandR shows on the screen; none leaves one over the whole screen.
    QList<QRect> monitors;
    // Variables the child runs with, as NAME=value (QT_SCALE_FACTOR=2).
    QStringList environment;
};

// The whole of a test that needs a private desktop: in the child (`variable` set) it runs
// `body`; otherwise it runs the current test again in a child with `variable` set, on a fresh
// Xvfb with `screen`, openbox and, when not empty, the `compositor` command line running, and
// expects it to pass; it skips when not on xcb or when Xvfb, openbox or one of `programs` is
// missing here.
void testOnPrivateDesktop(const char* variable, const std::function<void()>& body, const QStringList& programs,
                          const QStringList& compositor = {}, const PrivateScreen& screen = {});

} // namespace korvel::test
