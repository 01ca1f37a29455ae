#include "App/Rail/FileDrag/FileDragDetector.h"
#include "App/Rail/RailZones.h"
#include "Modules/FileTray/FileTrayDragView.h"
#include "Platform/DragPasteboard/X11DragPasteboard.h"
#include "tests/App/Rail/X11Rails.h"
#include "tests/Platform/DisplayServer/X11Inspection.h"

#include "tests/support/DragSourceWindow.h"
#include "tests/support/PointerClicks.h"
#include "tests/support/PrivateDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJSEngine>
#include <QMimeData>
#include <QProcess>
#include <QQuickItem>
#include <QRegion>

#include <cstdio>

namespace korvel {
namespace {

// Set in the child that runs on the private desktop.
constexpr char kScaleDesktopVariable[] = "KORVEL_SCALE_TEST_DESKTOP";

// How long the rail may take to follow the pointer or a click; the margin is for a busy machine.
constexpr int kScaledSettleMs = 15000;

// A screen whose logical coordinates are not its device pixels, and where its rail is.
struct ScaledDesktop {
    const char* name;
    test::PrivateScreen screen;
    QRect railDisplay;   // logical
    QRect panelOnScreen; // the rail's window on the X server, in device pixels
    QPoint edge;         // the last device pixel of the rail display's right edge, halfway down
    QPoint away;         // a device pixel on the rail's display, far from the rail
    QPointF edgePoint;   // the logical point of `edge`, inside the display
};

void PrintTo(const ScaledDesktop& desktop, std::ostream* out) { *out << desktop.name; }

void movePointer(QPoint pixel)
{
    test::xdotool({"mousemove", QString::number(pixel.x()), QString::number(pixel.y())});
}

// Starts the rails on every display and returns the one on `display`, null when none is there.
KorvelRailController* startRailOn(test::X11Rails& x11, const QRect& display)
{
    x11.rails->start();
    for (const auto& [key, screen] : x11.rails->screens())
        x11.displays.setEnabled(true, key);
    KorvelRailController* found = nullptr;
    for (const auto& [key, controller] : x11.rails->rails())
        found = controller->screen() == display ? controller.get() : found;
    return found;
}

// The pointer resting on the last device pixel of the rail display's right edge reveals the
// rail; a click on a glyph opens its panel beside the glyph; leaving hides it; and pinned open,
// the rail takes a click on a glyph and lets one on its clear canvas through.
void revealOpenAndHideAtTheRightEdge(const ScaledDesktop& desktop)
{
    const QRect display = desktop.railDisplay;
    movePointer(desktop.away);
    test::X11Rails x11;
    ASSERT_TRUE(x11.rails);
    test::ModelFixture& fixture = x11.fixture;
    KorvelRailController* found = startRailOn(x11, display);
    ASSERT_TRUE(found) << "no rail on the display at " << display.x() << "," << display.y();
    KorvelRailController& rail = *found;
    auto& panel = static_cast<KorvelPanel&>(rail.panel());
    ASSERT_TRUE(test::pumpUntil([&] { return panel.isExposed(); }, kScaledSettleMs));
    ASSERT_TRUE(panel.rootItem()) << panel.loadError().toStdString();
    EXPECT_EQ(test::frameOnScreen(panel), desktop.panelOnScreen);

    movePointer(desktop.away + QPoint(10, 0));
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.state().isRevealed(); }, kScaledSettleMs))
        << "the rail hides after the start-up hold";
    movePointer(desktop.edge);
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().isRevealed(); }, kScaledSettleMs))
        << "the pointer at the edge reveals the rail";
    EXPECT_TRUE(panel.takesPointerAt(x11.server->pointerLocation())) << "a press there is the rail's";

    // The second glyph, 52 above the middle of the strip, 36 from the edge.
    const int middle = display.y() + display.height() / 2;
    const QString second = fixture.model->modules().at(1).id;
    const QPoint secondGlyph(display.x() + display.width() - 36, middle - 52);
    movePointer(test::devicePixelAt(secondGlyph));
    ASSERT_TRUE(test::pumpUntil(
        [&] {
            return !rail.presentation().isRunning() && panel.rootItem()->property("hoveredID").toString() == second;
        },
        kScaledSettleMs))
        << "the pointer rests on the second glyph";
    test::xdotool({"click", "1"});
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().selectedID() == second; }, kScaledSettleMs))
        << "the click opens the glyph's module";
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.presentation().isRunning(); }, kScaledSettleMs));
    // The card is drawn left of the strip, across the glyph's row.
    const QImage shot = panel.grabWindow();
    const double ratio = panel.devicePixelRatio();
    const int row = int((secondGlyph.y() - panel.y()) * ratio);
    EXPECT_GT(qAlpha(shot.pixel(int(250 * ratio), row)), 200);
    EXPECT_EQ(qAlpha(shot.pixel(int(20 * ratio), row)), 0);

    movePointer(desktop.away);
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.state().isRevealed(); }, kScaledSettleMs)) << "leaving hides it";

    rail.togglePin();
    ASSERT_TRUE(rail.state().isRevealed() && rail.state().isPinned());
    movePointer(desktop.away + QPoint(10, 0));
    ASSERT_TRUE(test::pumpUntil([&] { return panel.ignoresMouseEvents() && !rail.presentation().isRunning(); },
                                kScaledSettleMs));
    QRegion shape;
    for (const QRect& rect : test::inputShape(panel))
        shape += rect;
    const QPoint firstGlyph(display.x() + display.width() - 36,
                            middle - 52 * (int(fixture.model->modules().size()) - 1) / 2);
    const QPoint origin = desktop.panelOnScreen.topLeft();
    EXPECT_TRUE(shape.contains(test::devicePixelAt(firstGlyph) - origin)) << "the shown strip takes clicks";
    EXPECT_FALSE(shape.contains(test::devicePixelAt(QPoint(panel.x() + 20, middle)) - origin))
        << "the clear canvas lets them through";
    test::clickInWindow(panel, firstGlyph);
    EXPECT_TRUE(test::pumpUntil([&] { return rail.state().selectedID() == fixture.model->modules().front().id; },
                                kScaledSettleMs))
        << "a click on the first glyph opens its module";
}

class ScaledRail : public testing::TestWithParam<ScaledDesktop> {};

TEST_P(ScaledRail, OpensAtTheRightEdgeAndTakesClicksOnItsGlyphs)
{
    test::testOnPrivateDesktop(
        kScaleDesktopVariable, [] { revealOpenAndHideAtTheRightEdge(GetParam()); }, {QStringLiteral("xdotool")}, {},
        GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ScaledRail,
    testing::Values(ScaledDesktop{"Factor2", {{3840, 2160}, {}, {"QT_SCALE_FACTOR=2"}}, {0, 0, 1920, 1080},
                                  {2744, 360, 1096, 1440}, {3839, 1080}, {600, 600}, {1919.5, 540}},
                    ScaledDesktop{"Factor1_5", {{3840, 2160}, {}, {"QT_SCALE_FACTOR=1.5"}}, {0, 0, 2560, 1440},
                                  {3018, 540, 822, 1080}, {3839, 1080}, {600, 600}, {3839 / 1.5, 720}},
                    ScaledDesktop{"TwoMonitorsTheRightOneAt2",
                                  {{5760, 2160}, {{0, 0, 1920, 1080}, {1920, 0, 3840, 2160}},
                                   {"QT_SCREEN_SCALE_FACTORS=1;2"}},
                                  {1920, 0, 1920, 1080},
                                  {4664, 360, 1096, 1440},
                                  {5759, 1080},
                                  {2500, 600},
                                  {3839.5, 540}}),
    [](const testing::TestParamInfo<ScaledDesktop>& info) { return std::string(info.param.name); });


// Runs xdotool with `arguments` while the event loop keeps going: a drag runs a nested loop.
std::unique_ptr<QProcess> driveAlong(const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral("xdotool"), arguments);
    return process;
}

// Presses at `from` and moves in ten steps to `to` with the button held, then releases there
// when `releases`.
QStringList dragAlong(QPoint from, QPoint to, bool releases)
{
    QStringList script{QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                       QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousedown"), QStringLiteral("1")};
    for (int step = 1; step <= 10; ++step)
        script << QStringLiteral("mousemove") << QString::number(from.x() + (to.x() - from.x()) * step / 10)
               << QString::number(from.y() + (to.y() - from.y()) * step / 10) << QStringLiteral("sleep")
               << QStringLiteral("0.15");
    if (releases)
        script << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
    return script;
}

// A drag of a tray row out of the rail's window that ends on the last device pixel of the
// right edge: the rail hears that pixel's point, on its display, where Qt's cursor position is
// rounded (past the display at factor 2).
void dragOutOfTheTrayToTheEdge(const ScaledDesktop& desktop)
{
    const auto server = X11DisplayServer::open();
    ASSERT_TRUE(server);
    KorvelPanel panel(*server);
    QList<QPointF> ends;
    RailPanel::Callbacks callbacks;
    callbacks.fileTrayDragEnded = [&](QPointF end) { ends.append(end); };
    panel.setCallbacks(callbacks);
    const QRect display = desktop.railDisplay;
    const QRect frame(display.x() + display.width() - 548, display.y() + 180, 548, 720); // the rail's window
    panel.setFrame(frame);
    panel.setIgnoresMouseEvents(false);
    QJSEngine engine;
    FileTrayDragView row(panel.contentItem());
    row.setPosition({100, 300});
    row.setSize({300, 44});
    row.setDragUrls(engine.evaluate(QStringLiteral("(function() { return ['file:///tmp/tray/a.txt'] })")));
    panel.show();
    ASSERT_TRUE(test::pumpUntil([&] { return panel.isExposed(); }, kScaledSettleMs));

    const QPoint press = test::devicePixelAt(QPointF(frame.x() + 250, frame.y() + 322));
    const auto drag = driveAlong(dragAlong(press, desktop.edge, true));
    ASSERT_TRUE(test::pumpUntil([&] { return !ends.isEmpty() && drag->state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(ends.size(), 1);
    EXPECT_NEAR(ends.front().x(), desktop.edgePoint.x(), 1e-6);
    EXPECT_NEAR(ends.front().y(), desktop.edgePoint.y(), 1e-6);
    EXPECT_TRUE(frameContains(display, ends.front())) << "the end lies on the rail's display";
}

TEST_P(ScaledRail, ADragOutOfTheTrayEndsWhereThePointerIs)
{
    test::testOnPrivateDesktop(
        kScaleDesktopVariable, [] { dragOutOfTheTrayToTheEdge(GetParam()); }, {QStringLiteral("xdotool")}, {},
        GetParam().screen);
}

// The files another application drags to the rail, as file managers offer them.
const QUrl kDraggedFile = QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"));

// Another application's window with a file to drag: this program, asked through the
// environment to play it.
TEST(ScaledRailDrags, SourceProcess)
{
    if (qgetenv("KORVEL_DRAG_SOURCE") != "ScaledRailFile")
        GTEST_SKIP() << "only as the drag source of another test";
    test::DragSourceWindow source;
    source.make = [] {
        auto* data = new QMimeData;
        data->setUrls({kDraggedFile});
        data->setText(kDraggedFile.toLocalFile());
        return data;
    };
    source.setGeometry(50, 50, 300, 300);
    source.show();
    ASSERT_TRUE(test::pumpUntil([&] { return source.isExposed(); }));
    fputs("source ready\n", stdout);
    fflush(stdout);
    test::pumpFor(60000); // the driving test ends this process
}

// A file dragged from another application to the last device pixel of the right edge: the
// hidden rail takes the drag, its drop zone is the target there, and the dropped file reaches
// the tray.
void dropFromAnotherApplicationAtTheEdge(const ScaledDesktop& desktop)
{
    X11DisplayServer* pointer = nullptr;
    const auto pasteboard = X11DragPasteboard::open();
    ASSERT_TRUE(pasteboard);
    FileDragDetector detector(*pasteboard);
    KorvelRails::Answers answers;
    answers.fileDrag = [&](std::optional<PointerEventType> type, bool pressed, bool suppressed) {
        return detector.update(type, pressed ? 1u : 0u, suppressed, pointer ? pointer->pointerPressTime() : std::nullopt);
    };
    movePointer(desktop.away);
    test::X11Rails x11(nullptr, std::move(answers));
    ASSERT_TRUE(x11.rails);
    pointer = x11.server.get();
    x11.fixture.preferences().setEnabled(true, QStringLiteral("files"));
    KorvelRailController* found = startRailOn(x11, desktop.railDisplay);
    ASSERT_TRUE(found);
    KorvelRailController& rail = *found;
    auto& panel = static_cast<KorvelPanel&>(rail.panel());
    ASSERT_TRUE(test::pumpUntil([&] { return panel.isExposed() && panel.rootItem(); }, kScaledSettleMs))
        << panel.loadError().toStdString();
    movePointer(desktop.away + QPoint(10, 0));
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.state().isRevealed(); }, kScaledSettleMs))
        << "the rail hides after the start-up hold";

    QProcess source;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KORVEL_DRAG_SOURCE"), QStringLiteral("ScaledRailFile"));
    // The other application is not scaled: it tells the X server device pixels as they are, where
    // a source at factor 2 would round the last one past the screen.
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    environment.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    source.setProcessEnvironment(environment);
    source.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ScaledRailDrags.SourceProcess")});
    QByteArray said;
    ASSERT_TRUE(test::pumpUntil([&] { return (said += source.readAllStandardOutput()).contains("source ready"); }, 30000));

    // From the source's window to the edge, the button held.
    const auto approach = driveAlong(dragAlong({300, 300}, desktop.edge, false));
    ASSERT_TRUE(test::pumpUntil([&] { return approach->state() == QProcess::NotRunning; }, 30000));
    // The pointer stays on the last pixel and keeps moving along it, as a hand does: the rail
    // judges the drag, takes the pointer and becomes the drop's target in its own time.
    std::unique_ptr<QProcess> moving;
    int step = 0;
    const bool targeted = test::pumpUntil(
        [&] {
            if (!moving || moving->state() == QProcess::NotRunning)
                moving = driveAlong({QStringLiteral("mousemove"), QString::number(desktop.edge.x()),
                                     QString::number(desktop.edge.y() + (++step % 2) * 4), QStringLiteral("sleep"),
                                     QStringLiteral("0.1")});
            return rail.state().isDropTarget();
        },
        30000);
    if (moving)
        moving->waitForFinished();
    EXPECT_TRUE(targeted) << "the rail's drop zone takes the drag on the edge's last pixel";
    const auto release = driveAlong({QStringLiteral("mouseup"), QStringLiteral("1")});
    ASSERT_TRUE(test::pumpUntil([&] { return release->state() == QProcess::NotRunning && !x11.server->isMouseButtonPressed(); }, 30000));
    if (targeted) {
        EXPECT_TRUE(test::pumpUntil([&] { return x11.fixture.stores->tray.acceptCalls > 0; }, 30000)) << "the drop lands";
    }
    EXPECT_EQ(x11.fixture.stores->tray.acceptedUrls, QList<QUrl>{kDraggedFile});
    source.kill();
    source.waitForFinished();
}

TEST_P(ScaledRail, TakesAFileDroppedFromAnotherApplicationAtTheEdge)
{
    test::testOnPrivateDesktop(
        kScaleDesktopVariable, [] { dropFromAnotherApplicationAtTheEdge(GetParam()); }, {QStringLiteral("xdotool")}, {},
        GetParam().screen);
}

} // namespace
} // namespace korvel
