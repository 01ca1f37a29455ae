#include "Platform/DisplayServer/X11DisplayServer.h"
#include "tests/Platform/DisplayServer/X11Inspection.h"
#include "tests/support/PrivateDesktop.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ThreadStates.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QRegion>
#include <QStandardPaths>
#include <QWindow>

#include <algorithm>
#include <map>

namespace korvel {
namespace {

TEST(X11DisplayServer, ScreensWindowsAndIdle)
{
    if (!test::onX11())
        KORVEL_SKIP_WITHOUT_SERVICE("needs an X server (runs under scripts/with-test-services.sh with QT_QPA_PLATFORM=xcb)");
    const auto server = X11DisplayServer::open();
    ASSERT_TRUE(server);
    EXPECT_FALSE(server->missingCapabilities().join(' ').contains(QLatin1String("pointer")));

    const QList<DisplayScreen> screens = server->screens();
    ASSERT_FALSE(screens.isEmpty());
    EXPECT_EQ(screens.first().key.size(), 36);
    EXPECT_EQ(screens.first().key, screens.first().key.toUpper());
    EXPECT_TRUE(screens.first().isPrimary);
    EXPECT_EQ(server->screens().first().key, screens.first().key) << "the key is stable";

    QWindow window;
    window.resize(548, 720);
    server->prepareRailWindow(window);
    EXPECT_TRUE(window.flags() & Qt::WindowDoesNotAcceptFocus);
    const QStringList states = test::netWmState(window);
    for (const char* state : {"_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_TRUE(states.contains(QLatin1String(state))) << state;

    server->setAcceptsPointer(window, QRegion());
    EXPECT_TRUE(test::inputShape(window).isEmpty());
    server->setAcceptsPointer(window, QRegion(QRect(400, 100, 148, 300)) + QRect(10, 200, 390, 100));
    QRegion shape;
    for (const QRect& rect : test::inputShape(window))
        shape += rect;
    EXPECT_EQ(shape, QRegion(QRect(400, 100, 148, 300)) + QRect(10, 200, 390, 100)) << "only the region takes clicks";
    server->setAcceptsPointer(window, QRect(0, 0, 548, 720));
    EXPECT_EQ(test::inputShape(window), QList<QRect>{QRect(0, 0, 548, 720)});

    if (const std::optional<Duration> idle = server->inputIdleTime()) {
        EXPECT_LT(toSeconds(*idle), 3600);
    }
    EXPECT_FALSE(server->isDisplayAsleep(screens.first().key));
}

// A tracker on the test X server that records the pointer events it delivers.
class X11Pointer : public testing::Test {
protected:
    void SetUp() override
    {
        if (!test::onX11())
            KORVEL_SKIP_WITHOUT_SERVICE("needs an X server");
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty())
            KORVEL_SKIP_WITHOUT_SERVICE("needs xdotool");
        server = X11DisplayServer::open();
        ASSERT_TRUE(server);
        server->setPointerHandler([this](PointerEventType type) { events.push_back(type); });
    }

    bool delivered(PointerEventType type) const { return std::ranges::count(events, type) > 0; }

    QString xdotool;
    std::unique_ptr<X11DisplayServer> server;
    std::vector<PointerEventType> events;
};

TEST_F(X11Pointer, MovesArriveFromTheRoot)
{
    ASSERT_EQ(QProcess::execute(xdotool, {"mousemove", "100", "120"}), 0);
    ASSERT_EQ(QProcess::execute(xdotool, {"mousemove", "110", "130", "mousemove", "120", "140"}), 0);
    ASSERT_TRUE(test::pumpUntil([this] { return !events.empty(); }, 30000));
    EXPECT_EQ(events.front(), PointerEventType::mouseMoved);
    EXPECT_EQ(server->pointerLocation(), QPointF(120, 140));

    events.clear();
    ASSERT_EQ(QProcess::execute(xdotool, {"mousedown", "1"}), 0);
    ASSERT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::leftMouseDown); }, 30000));
    // The last moves' turns may still arrive ahead of the press, as moves and never as a drag.
    const auto afterMoves = std::ranges::find_if(events, [](PointerEventType type) {
        return type != PointerEventType::mouseMoved;
    });
    EXPECT_EQ(std::vector(afterMoves, events.end()), std::vector{PointerEventType::leftMouseDown});
    EXPECT_TRUE(server->isMouseButtonPressed());
    ASSERT_EQ(QProcess::execute(xdotool, {"mouseup", "1"}), 0);
    EXPECT_TRUE(test::pumpUntil([this] { return !server->isMouseButtonPressed(); }, 30000));
    // The release came in ahead of a query's reply, yet it is delivered.
    EXPECT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::leftMouseUp); }, 30000));

    // Press and release reach the server together; the press is delivered first.
    events.clear();
    ASSERT_EQ(QProcess::execute(xdotool, {"click", "1"}), 0);
    ASSERT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::leftMouseUp); }, 30000));
    const auto press = std::ranges::find(events, PointerEventType::leftMouseDown);
    EXPECT_LT(press, std::ranges::find(events, PointerEventType::leftMouseUp));
}

// Moves from one quiet place to another stay on the watch's thread; a move out, a press and
// a drag inside still arrive.
TEST_F(X11Pointer, MovesInsideTheQuietRegionStayUnseen)
{
    const auto move = [this](int x, int y) {
        return QProcess::execute(xdotool, {"mousemove", QString::number(x), QString::number(y)});
    };
    server->setPointerQuietRegion(QRegion(0, 0, 600, 600));
    ASSERT_EQ(move(100, 100), 0);
    ASSERT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::mouseMoved); }, 30000))
        << "the first move inside is seen";

    events.clear();
    ASSERT_EQ(move(200, 220), 0);
    ASSERT_EQ(move(300, 330), 0);
    // A press comes through the same stream after the moves: what they made arrives before it.
    ASSERT_EQ(QProcess::execute(xdotool, {"mousedown", "1"}), 0);
    ASSERT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::leftMouseDown); }, 30000));
    EXPECT_EQ(events, std::vector{PointerEventType::leftMouseDown}) << "moves inside after one inside";
    EXPECT_EQ(server->pointerLocation(), QPointF(300, 330)) << "asking still answers";
    ASSERT_EQ(QProcess::execute(xdotool, {"mouseup", "1"}), 0);
    ASSERT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::leftMouseUp); }, 30000));

    ASSERT_EQ(move(700, 300), 0);
    ASSERT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::mouseMoved); }, 30000));
    EXPECT_EQ(server->pointerLocation(), QPointF(700, 300));

    ASSERT_EQ(move(250, 250), 0);
    ASSERT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::mouseMoved); }, 30000));
    events.clear();
    ASSERT_EQ(QProcess::execute(xdotool, {"mousedown", "1"}), 0);
    ASSERT_EQ(move(260, 270), 0);
    EXPECT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::leftMouseDragged); }, 30000));
    EXPECT_TRUE(delivered(PointerEventType::leftMouseDown));
    ASSERT_EQ(QProcess::execute(xdotool, {"mouseup", "1"}), 0);
    EXPECT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::leftMouseUp); }, 30000));

    server->setPointerQuietRegion(QRegion());
    events.clear();
    ASSERT_EQ(move(280, 280), 0);
    EXPECT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::mouseMoved); }, 30000))
        << "without a quiet region every move is seen";
}

// A move and a press that the watch reads in one batch (a quiet region makes it read a
// frame's events at a time): the move happened before the press, so it is no drag.
TEST_F(X11Pointer, AMoveJustBeforeAPressIsNoDrag)
{
    for (const QRegion& quiet : {QRegion(0, 0, 600, 600), QRegion()}) {
        server->setPointerQuietRegion(quiet);
        ASSERT_EQ(QProcess::execute(xdotool, {"mousemove", "100", "100"}), 0);
        ASSERT_TRUE(test::pumpUntil([this] { return !events.empty(); }, 30000));

        // A late turn of the first move is a move without buttons: no drag either.
        events.clear();
        ASSERT_EQ(QProcess::execute(xdotool, {"mousemove", "150", "160", "mousedown", "1"}), 0);
        EXPECT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::leftMouseDown); }, 30000));
        // The release comes after any drag the press's turn could have made.
        ASSERT_EQ(QProcess::execute(xdotool, {"mouseup", "1"}), 0);
        ASSERT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::leftMouseUp); }, 30000));
        EXPECT_FALSE(delivered(PointerEventType::leftMouseDragged)) << "quiet: " << !quiet.isEmpty();
    }
}

// Moves in quick succession: the last one arrives, even when it came in right behind the
// reply to the watch's own question about the pointer, and so was read in with it.
TEST_F(X11Pointer, TheLastOfQuickMovesArrives)
{
    std::vector<QPointF> seen;
    server->setPointerHandler([&](PointerEventType) { seen.push_back(server->pointerLocation()); });
    for (int burst = 0; burst < 300; ++burst) {
        const int y = 100 + burst % 2 * 50;
        QList<QPoint> moves;
        for (int x = 100; x < 110; ++x)
            moves.push_back({x, y});
        test::movePointerAsAnotherClient(moves);
        ASSERT_TRUE(test::pumpUntil([&] { return !seen.empty() && seen.back() == QPointF(moves.back()); }, 30000))
            << "burst " << burst << " ended at " << moves.back().x() << "," << y << "; last seen "
            << (seen.empty() ? QPointF() : seen.back()).x() << "," << (seen.empty() ? QPointF() : seen.back()).y();
    }
}

// While another client holds the pointer grab (a file manager dragging a file), the root
// sees no ordinary pointer events; the moves, the press and the drag of a pointing device
// (XTEST's, as `mousemove_relative` drives it; `mousemove` warps) still arrive.
TEST_F(X11Pointer, EventsArriveDuringAnotherClientsGrab)
{
    ASSERT_EQ(QProcess::execute(xdotool, {"mousemove", "300", "300"}), 0);
    ASSERT_TRUE(test::pumpUntil([this] { return !events.empty(); }, 30000));
    const auto grab = test::grabPointerAsAnotherClient();
    ASSERT_TRUE(grab);

    const struct {
        QStringList arguments;
        PointerEventType expected;
    } steps[] = {
        {{"mousemove_relative", "20", "30"}, PointerEventType::mouseMoved},
        {{"mousedown", "1"}, PointerEventType::leftMouseDown},
        {{"mousemove_relative", "80", "10"}, PointerEventType::leftMouseDragged},
        {{"mouseup", "1"}, PointerEventType::leftMouseUp},
    };
    for (const auto& step : steps) {
        events.clear();
        ASSERT_EQ(QProcess::execute(xdotool, step.arguments), 0);
        EXPECT_TRUE(test::pumpUntil([&] { return delivered(step.expected); }, 30000))
            << step.arguments.join(' ').toStdString();
    }
    EXPECT_GT(server->pointerLocation().x(), 300) << "moved by the device, as acceleration makes it";
}

// True when none of this process's threads, but the main one and Qt's reader of its own X
// connection, is running or waiting to run: a thread that something woke stays runnable
// until it has run and gone back to sleep.
bool backgroundThreadsAsleep()
{
    const QString main = QString::number(QCoreApplication::applicationPid());
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (task == main || !name.open(QIODevice::ReadOnly) || name.readAll().startsWith("QXcbEventQueue"))
            continue;
        if (!test::isAsleep(pid_t(task.toInt())))
            return false;
    }
    return true;
}

// Under another client's grab (a popup menu's, with no button held) the pointer's crossings
// are that client's: a move out of the quiet region arrives once the grab ends.
TEST_F(X11Pointer, AMoveOutDuringAnotherClientsGrabArrivesWhenItEnds)
{
    ASSERT_EQ(QProcess::execute(xdotool, {"mousemove", "100", "100"}), 0);
    ASSERT_TRUE(test::pumpUntil([this] { return !events.empty(); }, 30000));
    auto grab = test::grabPointerAsAnotherClient();
    ASSERT_TRUE(grab);
    server->setPointerQuietRegion(QRegion(0, 0, 600, 600));
    events.clear();
    ASSERT_EQ(QProcess::execute(xdotool, {"mousemove_relative", "5", "5"}), 0);
    ASSERT_TRUE(test::pumpUntil([this] { return !events.empty(); }, 30000)) << "the first move inside is seen";

    events.clear();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(QProcess::execute(xdotool, {"mousemove_relative", "--", "4", "-3"}), 0);
    ASSERT_EQ(QProcess::execute(xdotool, {"mousemove_relative", "700", "0"}), 0);
    // Under the grab no later pointer event arrives that would leave the grab's end to show the
    // move out. What xdotool's moves sent is in this process's sockets once it has ended (its
    // connection closes with a round trip): a thread it woke has run, and posted what it found.
    ASSERT_TRUE(test::pumpUntil(backgroundThreadsAsleep, 30000));
    test::deliverPostedCalls();
    EXPECT_TRUE(events.empty()) << "moves inside, and out under the grab";

    grab.reset();
    ASSERT_TRUE(test::pumpUntil([this] { return delivered(PointerEventType::mouseMoved); }, 30000))
        << "the move out, once the grab ends";
    EXPECT_GT(server->pointerLocation().x(), 600);
}

// Context switches of this process's threads by name, leaving out the main thread and Qt's
// reader of its own X connection: how often the pointer watch's thread woke.
std::map<QString, long> backgroundWakeUps()
{
    std::map<QString, long> wakeUps;
    const QString main = QString::number(QCoreApplication::applicationPid());
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(task));
        if (task == main || !name.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue;
        const QString thread = QString::fromUtf8(name.readAll().trimmed()) + QLatin1Char('/') + task;
        if (thread.startsWith(QLatin1String("QXcbEventQueue")))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.contains("ctxt_switches:"))
                wakeUps[thread] += line.split(':').last().trimmed().toLong();
        }
    }
    return wakeUps;
}

// The threads that woke between two readings, with how often.
QString wokenBetween(const std::map<QString, long>& before, const std::map<QString, long>& after)
{
    QStringList woken;
    for (const auto& [thread, count] : after) {
        const auto earlier = before.find(thread);
        const long more = count - (earlier == before.end() ? 0 : earlier->second);
        if (more > 0)
            woken << QStringLiteral("%1 %2 times").arg(thread).arg(more);
    }
    return woken.join(QLatin1String(", "));
}

// The rail of a 1920-pixel-wide screen watches its right 118 pixels. While the pointer moves
// far from them, warped or moved by a device, nothing in the process wakes; reaching them is
// still seen at once.
void movesFarFromTheRailWakeNothing(X11DisplayServer& server, const QString& xdotool,
                                     std::vector<PointerEventType>& events)
{
    const auto delivered = [&](PointerEventType type) { return std::ranges::count(events, type) > 0; };
    const QRect frame = server.screens().first().frame;
    const QRect strip(frame.right() - 117, frame.y(), 118, frame.height());
    server.setPointerQuietRegion(QRegion(frame) - strip);
    const struct {
        const char* name;
        QStringList moves;
    } ways[] = {
        {"warps", {"mousemove", "300", "300", "mousemove", "340", "330", "mousemove", "380", "360"}},
        {"a device's moves", {"mousemove_relative", "40", "30", "mousemove_relative", "--", "-40", "-30"}},
    };
    for (const auto& way : ways) {
        events.clear();
        ASSERT_EQ(QProcess::execute(xdotool, {"mousemove", "400", "400"}), 0);
        ASSERT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::mouseMoved); }, 30000));
        ASSERT_TRUE(test::pumpUntil(backgroundThreadsAsleep, 30000)) << "the threads go back to sleep";
        events.clear();
        QStringList arguments;
        for (int i = 0; i < 10; ++i)
            arguments << way.moves << QStringLiteral("sleep") << QStringLiteral("0.02");
        const auto before = backgroundWakeUps();
        ASSERT_EQ(QProcess::execute(xdotool, arguments), 0);
        // xdotool's connection ends with a round trip, so whatever its moves sent this process is
        // in its sockets by now: a thread it woke stays runnable until it has run.
        ASSERT_TRUE(test::pumpUntil(backgroundThreadsAsleep, 30000));
        test::deliverPostedCalls();
        EXPECT_EQ(wokenBetween(before, backgroundWakeUps()).toStdString(), "") << way.name;
        EXPECT_TRUE(events.empty()) << way.name;

        ASSERT_EQ(QProcess::execute(xdotool, {"mousemove", QString::number(frame.right() - 4), "500"}), 0);
        EXPECT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::mouseMoved); }, 30000)) << way.name;
        EXPECT_EQ(server.pointerLocation(), QPointF(frame.right() - 4, 500)) << way.name;
    }
}

// The watch, quiet, still follows the root window's children: another client's windows on the
// suite's shared X server would wake it, so the moves are made on a desktop of their own.
TEST_F(X11Pointer, MovesFarFromTheRailWakeNothing)
{
    test::testOnPrivateDesktop(
        "KORVEL_QUIET_POINTER_DESKTOP", [this] { movesFarFromTheRailWakeNothing(*server, xdotool, events); },
        {QStringLiteral("xdotool")});
}

// A window that records the presses it receives.
class PressedWindow : public QWindow {
public:
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

// What watches the rail's strip takes neither the click nor the place of a window there: a
// window shown over the strip while the pointer is far away, then the pointer's arrival and a
// click in one go. The arrival is seen and the window gets the click.
TEST_F(X11Pointer, AClickOnArrivalAtTheRailReachesTheWindowThere)
{
    const QRect frame = server->screens().first().frame;
    const QRect strip(frame.right() - 117, frame.y(), 118, frame.height());
    server->setPointerQuietRegion(QRegion(frame) - strip);
    ASSERT_EQ(QProcess::execute(xdotool, {"mousemove", "400", "400"}), 0);
    ASSERT_TRUE(test::pumpUntil([&] { return delivered(PointerEventType::mouseMoved); }, 30000));

    PressedWindow window;
    window.setFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    window.setGeometry(frame.right() - 299, 400, 300, 200);
    window.show();
    ASSERT_TRUE(test::pumpUntil([&] { return window.isExposed(); }, 30000));
    ASSERT_TRUE(test::pumpUntil([&] { return test::namesAbove(window).contains(QLatin1String("korvel rail edge")); }, 30000))
        << "the watch lays its edge over the new window";

    events.clear();
    const QString x = QString::number(frame.right() - 4);
    ASSERT_EQ(QProcess::execute(xdotool, {"mousemove", x, "500", "click", "1"}), 0);
    EXPECT_TRUE(test::pumpUntil([&] { return window.presses == 1 && window.releases == 1; }, 30000))
        << "presses " << window.presses << ", releases " << window.releases;
    EXPECT_TRUE(delivered(PointerEventType::mouseMoved));
    EXPECT_TRUE(delivered(PointerEventType::leftMouseDown));
}

} // namespace
} // namespace korvel
