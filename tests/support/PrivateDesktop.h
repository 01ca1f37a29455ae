#pragma once
// Runs one test of the current executable again, in a child on a private X server managed by
// openbox (and a compositor, when given): for tests about what a window manager or a
// compositor does, which the suite's shared X server has not got.

#include <QStringList>

#include <functional>

namespace korvel::test {

// The whole of a test that needs a private desktop: in the child (`variable` set) it runs
// `body`; otherwise it runs the current test again in a child with `variable` set, on a fresh
// 1920x1080 Xvfb with openbox and, when not empty, the `compositor` command line running, and
// expects it to pass; it skips when not on xcb or when Xvfb, openbox or one of `programs` is
// missing here.
void testOnPrivateDesktop(const char* variable, const std::function<void()>& body, const QStringList& programs,
                          const QStringList& compositor = {});

} // namespace korvel::test
