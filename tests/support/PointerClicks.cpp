#include "tests/support/PointerClicks.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSinglePointEvent>
#include <QStandardPaths>
#include <QWindow>

namespace korvel::test {

void xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), arguments);
    ASSERT_TRUE(process.waitForStarted()) << "xdotool";
    ASSERT_TRUE(process.waitForFinished(30000)) << "xdotool " << arguments.join(' ').toStdString();
    ASSERT_EQ(process.exitCode(), 0) << "xdotool " << arguments.join(' ').toStdString();
}

void clickInWindow(QWindow& window, QPoint global)
{
    struct Watch : QObject {
        QPoint at;
        bool arrived = false;
        bool released = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
                arrived = arrived || static_cast<QSinglePointEvent*>(event)->globalPosition().toPoint() == at;
            released = released || (arrived && event->type() == QEvent::MouseButtonRelease);
            return false;
        }
    } watch;
    watch.at = global;
    window.installEventFilter(&watch);
    xdotool({"mousemove", QString::number(global.x()), QString::number(global.y())});
    EXPECT_TRUE(pumpUntil([&] { return watch.arrived; }, 30000))
        << "the pointer reaches the window at " << global.x() << "," << global.y() << "; the window is at "
        << window.x() << "," << window.y();
    xdotool({"click", "1"});
    EXPECT_TRUE(pumpUntil([&] { return watch.released; }, 30000)) << "the window has the click";
    window.removeEventFilter(&watch);
}

} // namespace korvel::test
