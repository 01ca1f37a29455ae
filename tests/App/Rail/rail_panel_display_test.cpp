#include "App/Rail/KorvelPanel.h"
#include "App/Rail/KorvelRailView.h"
#include "App/Rail/KorvelRails.h"
#include "Platform/DisplayServer/X11DisplayServer.h"
#include "Shared/Preferences/KorvelDisplayPreferences.h"
#include "tests/App/Rail/X11Rails.h"
#include "tests/Platform/DisplayServer/X11Inspection.h"

#include "tests/support/OfferedBlur.h"
#include "tests/support/TestServices.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QRegion>
#include <QStandardPaths>

namespace korvel {
namespace {

// How long the rail may take to follow the pointer or a click. It settles far sooner; the margin
// is for a machine busy with other tests.
constexpr int kSettleMs = 15000;

// The panel on the test X server (one 1920 × 1080 screen), driven by xdotool.
TEST(KorvelPanel, AppearsAtTheRightEdgeAndRevealsOnEdgeHover)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs an X server (runs under scripts/with-test-services.sh with QT_QPA_PLATFORM=xcb)");
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        KORVEL_SKIP_WITHOUT_SERVICE("needs xdotool");
    const auto move = [&xdotool](int x, int y) {
        ASSERT_EQ(QProcess::execute(xdotool, {"mousemove", QString::number(x), QString::number(y)}), 0);
    };
    move(500, 500);

    test::X11Rails x11;
    ASSERT_TRUE(x11.rails);
    test::ModelFixture& fixture = x11.fixture;
    KorvelRails& rails = *x11.rails;
    rails.start();
    ASSERT_EQ(rails.rails().size(), 1u);
    KorvelRailController& rail = *rails.rails().begin()->second;
    auto& panel = static_cast<KorvelPanel&>(rail.panel());
    ASSERT_TRUE(test::pumpUntil([&] { return panel.isExposed(); }, kSettleMs));
    EXPECT_EQ(panel.geometry(), QRect(1920 - 548, 540 - 360, 548, 720));
    EXPECT_EQ(panel.title(), QStringLiteral("Korvel"));
    EXPECT_TRUE(panel.flags() & Qt::WindowStaysOnTopHint);

    // Revealed on launch, the rail hides after the start-up hold with the pointer away.
    EXPECT_TRUE(rail.state().isRevealed());
    move(510, 500);
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.state().isRevealed(); }, kSettleMs));
    EXPECT_TRUE(test::inputShape(panel).isEmpty()) << "clicks fall through a hidden rail";

    move(1915, 540);
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().isRevealed(); }, kSettleMs)) << "the edge reveals the rail";
    EXPECT_FALSE(test::inputShape(panel).isEmpty());

    move(600, 300);
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.state().isRevealed(); }, kSettleMs)) << "leaving hides it again";
    EXPECT_TRUE(test::inputShape(panel).isEmpty());

    // The rail view shows the modules; a click on the second item opens its panel.
    ASSERT_TRUE(panel.rootItem()) << panel.loadError().toStdString();
    move(1915, 540);
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().isRevealed(); }, kSettleMs));
    const QString second = fixture.model->modules().at(1).id;
    move(1920 - 36, 540 - 52);
    ASSERT_TRUE(test::pumpUntil(
        [&] {
            return !rail.presentation().isRunning()
                   && panel.rootItem()->property("hoveredID").toString() == second;
        },
        kSettleMs))
        << "the reveal comes to rest with the pointer on the second item";
    ASSERT_EQ(QProcess::execute(xdotool, {"click", "1"}), 0);
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().selectedID() == second; }, kSettleMs)) << "the click opens the module";
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.presentation().isRunning(); }, kSettleMs)) << "the panel comes to rest";
    const QImage shot = panel.grabWindow();
    shot.save(QStringLiteral("rail_panel_open.png"));
    // The panel's card is drawn left of the strip; the canvas beyond it stays clear.
    EXPECT_GT(qAlpha(shot.pixel(shot.width() * 250 / 548, shot.height() / 2)), 200);
    EXPECT_EQ(qAlpha(shot.pixel(shot.width() * 20 / 548, shot.height() / 2)), 0);

    // Hidden, the rail takes the panels and the strip out of the window, so what changes in
    // them (a live transcript, a running clock) draws no frame; they are back the moment it
    // reveals.
    auto* panels = panel.rootItem()->findChild<QQuickItem*>(QStringLiteral("railPanels"));
    auto* strip = panel.rootItem()->findChild<QQuickItem*>(QStringLiteral("railStripLayer"));
    ASSERT_TRUE(panels && strip);
    EXPECT_EQ(panels->window(), &panel);
    move(600, 300);
    ASSERT_TRUE(test::pumpUntil([&] { return !panels->window() && !strip->window(); }, kSettleMs));
    EXPECT_FALSE(rail.state().isRevealed());
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.presentation().isRunning(); }, kSettleMs)) << "the hiding comes to rest";
    // Frames the window makes (on this thread, before the render thread draws them) while the
    // rail is hidden. One asked for now covers every one asked for before: none is left after it.
    int framesWhileHidden = 0;
    bool made = false;
    QObject::connect(&panel, &QQuickWindow::afterAnimating, &panel, [&] {
        made = true;
        framesWhileHidden += !rail.state().isRevealed();
    });
    panel.update();
    ASSERT_TRUE(test::pumpUntil([&] { return made; }, kSettleMs));
    framesWhileHidden = 0;
    panels->setOpacity(0.5); // a change inside the hidden panels
    strip->setOpacity(0.5);
    // A frame the change asked for comes at the next turn of the event loop; the reveal waits for
    // the rail's reveal delay after the pointer reaches the edge.
    move(1915, 540);
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().isRevealed(); }, kSettleMs));
    EXPECT_EQ(framesWhileHidden, 0);
    EXPECT_EQ(panels->window(), &panel);
    EXPECT_EQ(strip->window(), &panel);
}

// A rail pinned open shows its glyphs while the pointer is elsewhere: a click that lands on one
// the moment the pointer arrives, before its move has been tracked, still opens the module, and
// the canvas around the rail lets clicks through all the while.
TEST(KorvelPanel, APinnedRailTakesAClickTheMomentThePointerArrives)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs an X server (runs under scripts/with-test-services.sh with QT_QPA_PLATFORM=xcb)");
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        KORVEL_SKIP_WITHOUT_SERVICE("needs xdotool");
    ASSERT_EQ(QProcess::execute(xdotool, {"mousemove", "500", "500"}), 0);

    test::X11Rails x11;
    ASSERT_TRUE(x11.rails);
    test::ModelFixture& fixture = x11.fixture;
    KorvelRails& rails = *x11.rails;
    rails.start();
    KorvelRailController& rail = *rails.rails().begin()->second;
    auto& panel = static_cast<KorvelPanel&>(rail.panel());
    ASSERT_TRUE(test::pumpUntil([&] { return panel.isExposed(); }, kSettleMs));
    ASSERT_TRUE(panel.rootItem()) << panel.loadError().toStdString();
    if (!rail.state().isPinned())
        rail.togglePin();
    ASSERT_TRUE(rail.state().isRevealed() && rail.state().isPinned());
    ASSERT_EQ(QProcess::execute(xdotool, {"mousemove", "510", "500"}), 0);
    ASSERT_TRUE(test::pumpUntil([&] { return panel.ignoresMouseEvents(); }, kSettleMs));
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.presentation().isRunning(); }, kSettleMs)) << "the reveal settles";

    QRegion shape;
    for (const QRect& rect : test::inputShape(panel))
        shape += rect;
    const QPoint firstGlyph(548 - 36, 360 - 52 * (int(fixture.model->modules().size()) - 1) / 2);
    EXPECT_TRUE(shape.contains(firstGlyph)) << "the shown strip takes clicks";
    EXPECT_FALSE(shape.contains(QPoint(20, 360))) << "the clear canvas lets them through";

    const QPoint global = panel.mapToGlobal(firstGlyph);
    ASSERT_EQ(QProcess::execute(xdotool, {"mousemove", QString::number(global.x()), QString::number(global.y()),
                                          "click", "1"}),
              0);
    EXPECT_TRUE(test::pumpUntil([&] { return rail.state().selectedID() == fixture.model->modules().front().id; },
                                kSettleMs))
        << "the first click opens the module";
}


TEST(KorvelPanel, BlursBehindTheGlassShellWhereTheCompositorOffersIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        KORVEL_SKIP_WITHOUT_SERVICE("needs an X server (runs under scripts/with-test-services.sh with QT_QPA_PLATFORM=xcb)");
    for (const bool offered : {true, false}) {
        SCOPED_TRACE(offered ? "offered" : "not offered");
        test::OfferedBlur blur(offered);
        test::X11Rails x11(&blur);
        ASSERT_TRUE(x11.rails);
        test::ModelFixture& fixture = x11.fixture;
        KorvelRails& rails = *x11.rails;
        rails.start();
        ASSERT_EQ(rails.rails().size(), 1u);
        KorvelRailController& rail = *rails.rails().begin()->second;
        auto& panel = static_cast<KorvelPanel&>(rail.panel());
        ASSERT_TRUE(test::pumpUntil([&] { return panel.isExposed(); }, 30000));
        ASSERT_TRUE(panel.rootView());
        const auto blurred = [&] {
            const QList<quint32> values = KWinBackgroundBlur::blurRegionProperty(&panel);
            QRegion region;
            for (qsizetype i = 0; i + 3 < values.size(); i += 4)
                region += QRect(int(values[i]), int(values[i + 1]), int(values[i + 2]), int(values[i + 3]));
            return region;
        };
        // The points of the window, away from the shell's outline, that the blur gets wrong.
        const auto misses = [&] {
            const QRegion region = blurred();
            const QPainterPath shell = panel.rootView()->shell();
            int wrong = 0;
            for (int y = 1; y < panel.height(); y += 5) {
                for (int x = 1; x < panel.width(); x += 5) {
                    const QPointF p(x + 0.5, y + 0.5);
                    const bool inside = shell.contains(p);
                    bool clear = true;
                    for (const QPointF d : {QPointF(-2, 0), QPointF(2, 0), QPointF(0, -2), QPointF(0, 2)})
                        clear = clear && shell.contains(p + d) == inside;
                    wrong += clear && region.contains(QPoint(x, y)) != inside;
                }
            }
            return wrong;
        };
        if (!offered) {
            rail.show(fixture.model->modules().at(1).id);
            ASSERT_TRUE(test::pumpUntil([&] { return !rail.presentation().isRunning(); }, kSettleMs))
                << "the panel opens and comes to rest";
            EXPECT_TRUE(KWinBackgroundBlur::blurRegionProperty(&panel).isEmpty());
            continue;
        }
        // The revealed strip, and then an open module's card: the blur covers the shell and no more.
        rail.show(std::nullopt);
        ASSERT_TRUE(test::pumpUntil([&] { return blurred().boundingRect().width() > 60; }, 30000));
        ASSERT_TRUE(test::pumpUntil([&] { return !rail.presentation().isRunning(); }, kSettleMs)) << "the reveal settles";
        EXPECT_LT(blurred().boundingRect().width(), 120);
        EXPECT_EQ(misses(), 0);
        rail.show(fixture.model->modules().at(1).id);
        ASSERT_TRUE(test::pumpUntil([&] { return blurred().boundingRect().width() > 380; }, 30000));
        ASSERT_TRUE(test::pumpUntil([&] { return !rail.presentation().isRunning(); }, kSettleMs)) << "the panel settles";
        EXPECT_EQ(misses(), 0);
    }
}

} // namespace
} // namespace korvel
