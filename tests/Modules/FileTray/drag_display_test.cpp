// Real drags on the X server of scripts/with-test-services.sh, driven by xdotool: the file
// drag detector follows drags that this program starts, and a tray row drags its files out
// into a window that takes drops.
#include "Modules/FileTray/FileTrayDragView.h"
#include "Platform/DisplayServer/X11DisplayServer.h"
#include "Platform/DragPasteboard/X11DragPasteboard.h"
#include "App/Rail/FileDrag/FileDragDetector.h"
#include "tests/support/DragSourceWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestServices.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QJSEngine>
#include <QMimeData>
#include <QProcess>
#include <QPointer>
#include <QQuickWindow>
#include <QRasterWindow>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace korvel {
namespace {

bool canDrive()
{
    return QGuiApplication::platformName() == QLatin1String("xcb")
           && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// Runs xdotool with `arguments` while the event loop keeps going (drags run nested loops).
std::unique_ptr<QProcess> drive(const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->start(QStandardPaths::findExecutable(QStringLiteral("xdotool")), arguments);
    return process;
}

// A press and a slow move of 50 pixels from `from`, the button left held.
QStringList pressAndMove(QPoint from)
{
    QStringList script{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                       QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= 5; ++step)
        script << QStringLiteral("mousemove") << QString::number(from.x() + 10 * step)
               << QString::number(from.y() + 4 * step) << QStringLiteral("sleep") << QStringLiteral("0.15");
    return script;
}

struct DetectorCase {
    const char* name;
    std::function<QMimeData*()> make;
    bool isFileDrag;
};

class DetectorOnX11 : public ::testing::TestWithParam<DetectorCase> {};

// The drag source runs in a process of its own, as another application would: this very
// program, asked through the environment to play the source of one case.
TEST_P(DetectorOnX11, SourceProcess)
{
    if (qgetenv("KORVEL_DRAG_SOURCE") != GetParam().name)
        GTEST_SKIP() << "only as the drag source of another test";
    test::DragSourceWindow source;
    source.make = GetParam().make;
    source.setGeometry(50, 50, 300, 300);
    source.show();
    ASSERT_TRUE(test::pumpUntil([&] { return source.isExposed(); }));
    test::pumpFor(200);
    fputs("source ready\n", stdout);
    fflush(stdout);
    test::pumpFor(15000); // the driving test ends this process
}

TEST_P(DetectorOnX11, FollowsARealDrag)
{
    if (!qEnvironmentVariableIsEmpty("KORVEL_DRAG_SOURCE"))
        GTEST_SKIP();
    if (!canDrive())
        KORVEL_SKIP_WITHOUT_SERVICE("needs an X server and xdotool (scripts/with-test-services.sh)");
    const auto server = X11DisplayServer::open();
    const auto pasteboard = X11DragPasteboard::open();
    ASSERT_TRUE(server && pasteboard);
    FileDragDetector detector(*pasteboard);
    QList<bool> duringPress;
    bool afterRelease = true;
    std::optional<std::uint32_t> pressTime;
    const auto route = [&](PointerEventType type) {
        const bool pressed = server->isMouseButtonPressed();
        if (isMouseDown(type))
            pressTime = server->pointerPressTime();
        const bool answer = detector.update(type, pressed ? 1 : 0, false, server->pointerPressTime());
        if (pressed)
            duringPress.append(answer);
        else
            afterRelease = answer;
    };
    server->setPointerHandler(route);

    QProcess source;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KORVEL_DRAG_SOURCE"), QString::fromLatin1(GetParam().name));
    source.setProcessEnvironment(environment);
    source.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=*DetectorOnX11.SourceProcess/") + QString::fromLatin1(GetParam().name)});
    QByteArray said;
    ASSERT_TRUE(test::pumpUntil([&] { return (said += source.readAllStandardOutput()).contains("source ready"); }, 30000));
    const int before = pasteboard->changeCount();
    const auto press = drive(pressAndMove({100, 100}));
    ASSERT_TRUE(test::pumpUntil([&] { return press->state() == QProcess::NotRunning; }, 30000));
    // The source answers in its own time (a loaded machine delays it by seconds): the button
    // stays held until the drag took the selection and the detector had the time to judge it.
    EXPECT_TRUE(test::pumpUntil([&] { return pasteboard->changeCount() > before; }, 30000))
        << "the drag took the XdndSelection";
    // However late the press reached us, the drag is placed after it.
    ASSERT_TRUE(pressTime);
    EXPECT_EQ(pasteboard->changeCountAt(*pressTime), before);
    EXPECT_EQ(pasteboard->changeCountAt(*pressTime + 60000), pasteboard->changeCount());
    // The pointer keeps moving, as a hand does: no raw motion reaches us under the source's
    // grab, so the moves come from the display server asking where the pointer is.
    std::unique_ptr<QProcess> moving;
    int step = 0;
    const bool judgedFiles = test::pumpUntil(
        [&] {
            if (!moving || moving->state() == QProcess::NotRunning)
                moving = drive({QStringLiteral("mousemove"), QString::number(150 + (++step % 2) * 10),
                                QStringLiteral("120"), QStringLiteral("sleep"), QStringLiteral("0.1")});
            return duringPress.contains(true);
        },
        GetParam().isFileDrag ? 20000 : 1000);
    if (moving)
        moving->waitForFinished();
    afterRelease = true;
    const auto release = drive({QStringLiteral("mousemove"), QStringLiteral("160"), QStringLiteral("130"),
                                QStringLiteral("mouseup"), QStringLiteral("1")});
    ASSERT_TRUE(test::pumpUntil([&] { return release->state() == QProcess::NotRunning && !server->isMouseButtonPressed(); }, 30000));
    EXPECT_TRUE(test::pumpUntil([&] { return !afterRelease; })) << "the release ends the drag";
    source.kill();
    source.waitForFinished();

    ASSERT_FALSE(duringPress.isEmpty());
    EXPECT_FALSE(duringPress.front()) << "the press itself is no drag";
    EXPECT_EQ(judgedFiles, GetParam().isFileDrag) << duringPress.size() << " events with a button held";
}

INSTANTIATE_TEST_SUITE_P(
    FileDrag, DetectorOnX11,
    ::testing::Values(
        DetectorCase{"Files",
                     [] {
                         // As file managers offer files: a URI list among several types.
                         auto* data = new QMimeData;
                         data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"))});
                         data->setText(QStringLiteral("/tmp/report.pdf"));
                         data->setData(QStringLiteral("x-special/gnome-copied-files"), "copy\nfile:///tmp/report.pdf");
                         data->setData(QStringLiteral("application/x-kde4-urilist"), "file:///tmp/report.pdf\r\n");
                         return data;
                     },
                     true},
        DetectorCase{"Image",
                     [] {
                         auto* data = new QMimeData;
                         QImage image(8, 8, QImage::Format_RGB32);
                         image.fill(Qt::red);
                         data->setImageData(image);
                         return data;
                     },
                     true},
        DetectorCase{"TextOnly",
                     [] {
                         auto* data = new QMimeData;
                         data->setText(QStringLiteral("just words"));
                         return data;
                     },
                     false},
        DetectorCase{"WebLinkOnly",
                     [] {
                         auto* data = new QMimeData;
                         data->setUrls({QUrl(QStringLiteral("https://example.org/page"))});
                         return data;
                     },
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// A window of the rail's kind: it hears where drags out of the tray end. The screen is not
// scaled, so Qt's cursor position is the pointer's.
class HostWindow : public QQuickWindow, public FileTrayDragSessionHost {
public:
    QList<QPointF> ends;
    QPointF pointerLocation() const override { return QCursor::pos(); }
    void fileTrayDragEnded(QPointF end) override { ends.append(end); }
};

// The tray's row of the files `urls` (a JavaScript array) in a host window on the test screen.
struct RowInHost {
    QJSEngine engine;
    HostWindow host;
    FileTrayDragView row{host.contentItem()};

    explicit RowInHost(const char* urls)
    {
        host.setGeometry(50, 400, 300, 80);
        row.setSize({300, 44});
        row.setDragUrls(engine.evaluate(QStringLiteral("(function() { return %1 })").arg(QLatin1String(urls))));
    }
};

// Another application's window that takes drops.
class DropWindow : public QRasterWindow {
public:
    QList<QUrl> urls;
    Qt::DropActions offered;
    Qt::DropAction performed = Qt::IgnoreAction;

protected:
    void paintEvent(QPaintEvent*) override {}
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            static_cast<QDragMoveEvent*>(event)->acceptProposedAction();
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            urls = drop->mimeData()->urls();
            offered = drop->possibleActions();
            drop->acceptProposedAction();
            performed = drop->dropAction();
            return true;
        }
        default: return QRasterWindow::event(event);
        }
    }
};

// The picture of a cancelled drag on its way back, while it shows.
QWindow* slideBack()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == u"fileTrayDragSlideBack" && window->isVisible())
            return window;
    }
    return nullptr;
}

// A drag from the row at (100, 420) that ends `distance` pixels to the right.
QStringList dragFromTheRow(int distance)
{
    QStringList script{QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("420"),
                       QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= 10; ++step)
        script << QStringLiteral("mousemove") << QString::number(100 + distance / 10 * step) << QStringLiteral("430")
               << QStringLiteral("sleep") << QStringLiteral("0.15");
    script << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
    return script;
}

TEST(FileTrayDragOutOnX11, ACancelledDragSlidesBackToWhereItBegan)
{
    if (!qEnvironmentVariableIsEmpty("KORVEL_DRAG_SOURCE"))
        GTEST_SKIP();
    if (!canDrive())
        KORVEL_SKIP_WITHOUT_SERVICE("needs an X server and xdotool (scripts/with-test-services.sh)");
    RowInHost r("['file:///tmp/tray/a.txt']");
    r.host.show();
    ASSERT_TRUE(test::pumpUntil([&] { return r.host.isExposed(); }));

    // Let go over the bare desktop, where nothing takes files.
    const auto xdotool = drive(dragFromTheRow(500));
    QList<QPoint> path;
    QPointer<QWindow> picture;
    // Notes each new place of the picture, also where it is when it goes: on a busy machine
    // the slide's last frames and its end can come between two looks.
    struct Places : QObject {
        QList<QPoint>* path = nullptr;
        void note(QPoint at)
        {
            if (path->isEmpty() || path->constLast() != at)
                path->append(at);
        }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::DeferredDelete)
                note(static_cast<QWindow*>(watched)->position());
            return false;
        }
    } places;
    places.path = &path;
    ASSERT_TRUE(test::pumpUntil([&] {
        if (QWindow* shown = slideBack()) {
            if (picture != shown)
                shown->installEventFilter(&places);
            picture = shown;
            places.note(shown->position());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !r.host.ends.isEmpty() && !path.isEmpty() && !picture;
    }, 30000));
    ASSERT_GE(path.size(), 3) << "the picture moves, not jumps";
    EXPECT_NEAR(path.front().x(), 600 - 18, 3);
    EXPECT_NEAR(path.front().y(), 430 - 18, 3);
    EXPECT_NEAR(path.back().x(), 100 - 18, 3);
    EXPECT_NEAR(path.back().y(), 420 - 18, 3);
    EXPECT_EQ(r.host.ends.size(), 1);
    test::pumpUntil([&] { return xdotool->state() == QProcess::NotRunning; });
}

// Another application that takes drops: this program, asked through the environment to
// show the drop window and say what it received.
TEST(FileTrayDragOutOnX11, DropTargetProcess)
{
    if (qgetenv("KORVEL_DRAG_SOURCE") != "DropTarget")
        GTEST_SKIP() << "only as the drop target of another test";
    DropWindow target;
    target.setGeometry(450, 380, 300, 300);
    target.show();
    ASSERT_TRUE(test::pumpUntil([&] { return target.isExposed(); }));
    fputs("target ready\n", stdout);
    fflush(stdout);
    ASSERT_TRUE(test::pumpUntil([&] { return target.performed != Qt::IgnoreAction; }, 30000));
    QByteArrayList urls;
    for (const QUrl& url : target.urls)
        urls << url.toEncoded();
    printf("dropped %s offered %d performed %d\n", urls.join(' ').constData(), int(target.offered),
           int(target.performed));
    fflush(stdout);
}

TEST(FileTrayDragOutOnX11, DeliversTheFilesForCopyAndEndsOnce)
{
    if (!qEnvironmentVariableIsEmpty("KORVEL_DRAG_SOURCE"))
        GTEST_SKIP();
    if (!canDrive())
        KORVEL_SKIP_WITHOUT_SERVICE("needs an X server and xdotool (scripts/with-test-services.sh)");
    RowInHost r("['file:///tmp/tray/a.txt', 'file:///tmp/tray/b%20c.png']");
    int clicks = 0, ended = 0;
    QObject::connect(&r.row, &FileTrayDragView::clicked, [&] { ++clicks; });
    QObject::connect(&r.row, &FileTrayDragView::dragEnded, [&] { ++ended; });
    r.host.show();

    // The files go to another process, so they cross the X server as a drop's data does.
    QProcess target;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KORVEL_DRAG_SOURCE"), QStringLiteral("DropTarget"));
    target.setProcessEnvironment(environment);
    target.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=FileTrayDragOutOnX11.DropTargetProcess")});
    QByteArray said;
    const auto hears = [&](const char* words) { return (said += target.readAllStandardOutput()).contains(words); };
    ASSERT_TRUE(test::pumpUntil([&] { return r.host.isExposed() && hears("target ready"); }, 30000));

    // From the row to the drop window.
    const auto xdotool = drive(dragFromTheRow(500) << QStringLiteral("sleep") << QStringLiteral("0.3"));
    ASSERT_TRUE(test::pumpUntil([&] { return xdotool->state() == QProcess::NotRunning; }, 30000));
    ASSERT_TRUE(test::pumpUntil([&] { return !r.host.ends.isEmpty(); }, 30000)); // seconds on a busy machine
    EXPECT_TRUE(test::pumpUntil([&] { return hears(" performed "); }, 30000)) << said.constData();
    target.waitForFinished();

    EXPECT_TRUE(said.contains("\ndropped file:///tmp/tray/a.txt file:///tmp/tray/b%20c.png offered "
                              + QByteArray::number(int(Qt::CopyAction)) + " performed "
                              + QByteArray::number(int(Qt::CopyAction)) + "\n"))
        << said.constData();
    EXPECT_EQ(r.host.ends.size(), 1);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(r.host.ends.front().x(), 600, 2);
    EXPECT_EQ(clicks, 0) << "a drag is no click";
    EXPECT_FALSE(slideBack()) << "taken files do not slide back";
}

} // namespace
} // namespace korvel
