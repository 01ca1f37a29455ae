#pragma once
// Runs one test of the current executable again, in a child on a private X server managed by
// openbox (and a compositor, when given): for tests about what a window manager or a
// compositor does, which the suite's shared X server has not got.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace korvel::test {

struct PrivateDesktopRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    // The child ran to the end and its one test passed.
    bool passed() const { return finished && exitCode == 0 && output.contains("[  PASSED  ] 1 test"); }
};

// Why the private desktop cannot run here (not on xcb, a program missing); nullopt when it can.
std::optional<QString> privateDesktopUnavailable(const QStringList& programs);

// Runs the test `testName` ("Suite.Name") in a child with `variable` set to 1, on a fresh
// 1920x1080 Xvfb with openbox and, when not empty, the `compositor` command line running.
PrivateDesktopRun runOnPrivateDesktop(const QString& testName, const char* variable, const QStringList& compositor = {});

// The whole of a test that needs a private desktop: in the child (`variable` set) it runs
// `body`; otherwise it runs the current test again in a child on a fresh desktop and expects
// it to pass, or skips when the desktop or one of `programs` is missing here.
void testOnPrivateDesktop(const char* variable, const std::function<void()>& body, const QStringList& programs,
                          const QStringList& compositor = {});

} // namespace korvel::test
