#include "tests/App/Rail/X11Rails.h"
#include "tests/Platform/DisplayServer/X11Inspection.h"

#include "tests/support/PointerClicks.h"
#include "tests/support/PrivateDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QRegion>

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
};

void PrintTo(const ScaledDesktop& desktop, std::ostream* out) { *out << desktop.name; }

void movePointer(QPoint pixel)
{
    test::xdotool({"mousemove", QString::number(pixel.x()), QString::number(pixel.y())});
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
    KorvelRails& rails = *x11.rails;
    rails.start();
    for (const auto& [key, screen] : rails.screens())
        x11.displays.setEnabled(true, key);
    KorvelRailController* found = nullptr;
    for (const auto& [key, controller] : rails.rails())
        found = controller->screen() == display ? controller.get() : found;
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
                                  {2744, 360, 1096, 1440}, {3839, 1080}, {600, 600}},
                    ScaledDesktop{"Factor1_5", {{3840, 2160}, {}, {"QT_SCALE_FACTOR=1.5"}}, {0, 0, 2560, 1440},
                                  {3018, 540, 822, 1080}, {3839, 1080}, {600, 600}},
                    ScaledDesktop{"TwoMonitorsTheRightOneAt2",
                                  {{5760, 2160}, {{0, 0, 1920, 1080}, {1920, 0, 3840, 2160}},
                                   {"QT_SCREEN_SCALE_FACTORS=1;2"}},
                                  {1920, 0, 1920, 1080},
                                  {4664, 360, 1096, 1440},
                                  {5759, 1080},
                                  {2500, 600}}),
    [](const testing::TestParamInfo<ScaledDesktop>& info) { return std::string(info.param.name); });

} // namespace
} // namespace korvel
