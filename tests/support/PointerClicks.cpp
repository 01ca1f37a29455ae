/*
 * Turns a point in Qt's global coordinates into a real pointer click through an external program,
 * then follows it back through the window's own events. clickInWindow() maps the point with
 * devicePixelAt(), runs xdotool() to move and again to click, and pumps the event loop after each
 * until its event filter has seen the result.
 */
#include "tests/support/PointerClicks.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSinglePointEvent>
#include <QStandardPaths>
#include <QWindow>

#include <cmath>

namespace korvel::test {

void xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), arguments);
    // A failed ASSERT leaves only this function, so the caller carries on after it.
    ASSERT_TRUE(process.waitForStarted()) << "xdotool";
    ASSERT_TRUE(process.waitForFinished(30000)) << "xdotool " << arguments.join(' ').toStdString();
    ASSERT_EQ(process.exitCode(), 0) << "xdotool " << arguments.join(' ').toStdString();
}

QPoint devicePixelAt(QPointF logical)
{
    const QScreen* screen = QGuiApplication::screenAt(logical.toPoint());
    if (!screen)
        return logical.toPoint();
    const QPointF origin = screen->geometry().topLeft();
    // Only the offset from the screen's origin is scaled. At ratio 1.25 and origin 0, logical 101
    // gives 126.25 and so pixel 127, which reads back as 101.6.
    const QPointF pixel = origin + (logical - origin) * screen->devicePixelRatio();
    // Without the small subtraction, rounding noise would move an exact hit one pixel on: 100 *
    // 1.1 comes out just above 110 and would become 111.
    return {int(std::ceil(pixel.x() - 1e-6)), int(std::ceil(pixel.y() - 1e-6))};
}

void clickInWindow(QWindow& window, QPoint global)
{
    struct Watch : QObject {
        QPointF at;
        bool arrived = false;
        bool released = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The pixel's point lies at `at` or less than a unit past it.
            if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
                const QPointF past = static_cast<QSinglePointEvent*>(event)->globalPosition() - at;
                arrived = arrived || (past.x() >= 0 && past.x() < 1 && past.y() >= 0 && past.y() < 1);
            }
            // A release counts only after the arrival, so one left from an earlier click cannot
            // end the wait.
            released = released || (arrived && event->type() == QEvent::MouseButtonRelease);
            return false;
        }
    } watch;
    watch.at = global;
    window.installEventFilter(&watch);
    const QPoint pixel = devicePixelAt(global);
    xdotool({"mousemove", QString::number(pixel.x()), QString::number(pixel.y())});
    EXPECT_TRUE(pumpUntil([&] { return watch.arrived; }, 30000))
        << "the pointer reaches the window at " << global.x() << "," << global.y() << "; the window is at "
        << window.x() << "," << window.y();
    xdotool({"click", "1"});
    EXPECT_TRUE(pumpUntil([&] { return watch.released; }, 30000)) << "the window has the click";
    window.removeEventFilter(&watch);
}

} // namespace korvel::test
