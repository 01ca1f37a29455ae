#pragma once
// A window manager the test drives, on a connection of its own to the test's X server: it takes
// over from the running one as a replacing window manager does (the WM_S0 selection), frames
// each window on screen anew, and applies or drops each request to resize a window as the
// test's script answers. Its events are handled on the thread that created it, in its event loop.

#include <QSize>

#include <functional>
#include <memory>

namespace korvel::test {

class ScriptedWindowManager {
public:
    // Asked for each request that changes a window's size: whether to apply it (`requested` in
    // device pixels). A dropped request goes unanswered, as by a window manager still taking the
    // window over; requests that keep the size are applied.
    using Answer = std::function<bool(const QSize& requested)>;

    // Null when the running one does not let go of the screen within `timeoutMs`. It lets go in
    // turn when another takes the screen.
    static std::unique_ptr<ScriptedWindowManager> replaceRunning(Answer answer, int timeoutMs = 30000);
    ~ScriptedWindowManager();

private:
    struct Connection;
    explicit ScriptedWindowManager(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> m_connection;
};

} // namespace korvel::test
