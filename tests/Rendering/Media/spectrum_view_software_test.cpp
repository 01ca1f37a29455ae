#include "Rendering/Media/MediaSpectrumPainting.h"
#include "tests/Rendering/Media/SpectrumRows.h"
#include "tests/support/QuickItems.h"
#include "tests/support/QuickView.h"
#include "tests/support/TestSupport.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

#include <QDir>
#include <QSGRendererInterface>

#include <mutex>

namespace korvel {
namespace {

// Qt may call a message handler from any thread that logs, so the list is only touched under this
// mutex.
std::mutex g_softwareSpectrumMutex;
QStringList g_softwareSpectrumWarnings;

void collectSoftwareSpectrumWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        std::lock_guard lock(g_softwareSpectrumMutex);
        g_softwareSpectrumWarnings << message;
    }
}

// On the software scene graph (QT_QUICK_BACKEND=software), where shaders draw nothing, the
// view paints the field instead, and makes no shader effect that would complain.
TEST(SpectrumViewSoftware, PaintsTheFieldAndRisesWithTheBands)
{
    // Installed before the view exists, so that warnings from loading and first drawing are caught
    // too.
    const QtMessageHandler previous = qInstallMessageHandler(collectSoftwareSpectrumWarnings);
    test::QuickView view;
    view.window.setColor(Qt::black);
    QQuickItem* spectrum = view.show("import Korvel.Rendering.Media\nMediaSpectrumView { width: 240; height: 160 }",
                                     {{QStringLiteral("palette"), QVariant::fromValue(QList<QColor>(4, QColor(255, 40, 20)))}},
                                     QSize(240, 160));
    ASSERT_TRUE(spectrum) << view.warnings.join('\n').toStdString();
    // The backend is chosen outside the test. Under another one the checks below would say nothing
    // about painting, so the test ends here.
    ASSERT_EQ(view.window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    EXPECT_NE(spectrum->findChild<MediaSpectrumPainting*>(), nullptr);
    for (const QQuickItem* item : spectrum->findChildren<QQuickItem*>())
        EXPECT_STRNE(item->metaObject()->className(), "QQuickShaderEffect");

    // Captures the item pointer by value; the view owns the window it lives in and outlasts both
    // waits.
    const auto still = [spectrum] { return !spectrum->property("isAnimating").toBool(); };
    ASSERT_TRUE(test::pumpUntil(still));
    const QImage idle = view.window.grabWindow();
    const QColor idleFloor = test::spectrumRowColour(idle, 0.02);
    EXPECT_GT(idleFloor.redF(), 0.05) << "the glow at rest";
    EXPECT_GT(idleFloor.redF(), 3 * idleFloor.blueF());
    EXPECT_LT(test::spectrumRowColour(idle, 0.5).redF(), 0.05);

    spectrum->setProperty("bands", QVariant::fromValue(QList<qreal>(8, 0.8)));
    spectrum->setProperty("isActive", true);
    ASSERT_TRUE(test::pumpUntil(still)) << "the rise ends";
    const QImage active = view.window.grabWindow();
    active.save(QDir::temp().filePath(QStringLiteral("korvel-spectrum-software-active.png")));
    // The floor already glows at rest, so it is compared with the idle picture; the middle row was
    // dark and gets a fixed bound.
    EXPECT_GT(test::spectrumRowColour(active, 0.02).redF(), idleFloor.redF());
    EXPECT_GT(test::spectrumRowColour(active, 0.5).redF(), 0.2) << "the body has risen";
    // The field thins out towards the top: a view filled evenly with the palette would fail here.
    EXPECT_LT(test::spectrumRowColour(active, 0.98).redF(), test::spectrumRowColour(active, 0.5).redF());

    // Put back before the lock is taken. A message logged while it is held would otherwise enter
    // the collector, which would lock the same non-recursive mutex again.
    qInstallMessageHandler(previous);
    std::lock_guard lock(g_softwareSpectrumMutex);
    EXPECT_TRUE(g_softwareSpectrumWarnings.isEmpty()) << g_softwareSpectrumWarnings.join('\n').toStdString();
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
}

// Frames are drawn while the picture moves towards new levels, and none once it shows them
// still, however long the spectrum keeps running; the painted field covers only the rows it
// reaches, so the view above it is not repainted.
TEST(SpectrumViewSoftware, DrawsFramesOnlyWhileThePictureMovesAndOnlyWhereTheFieldReaches)
{
    test::QuickView view;
    view.window.setColor(Qt::black);
    QQuickItem* spectrum = view.show("import Korvel.Rendering.Media\nMediaSpectrumView { width: 240; height: 300 }",
                                     {{QStringLiteral("palette"), QVariant::fromValue(QList<QColor>(4, QColor(255, 40, 20)))},
                                      {QStringLiteral("isActive"), true}},
                                     QSize(240, 300));
    ASSERT_TRUE(spectrum) << view.warnings.join('\n').toStdString();
    const auto* painting = spectrum->findChild<MediaSpectrumPainting*>();
    ASSERT_NE(painting, nullptr);
    int frames = 0;
    // frameSwapped comes once for each frame presented, so this counts real drawing and not mere
    // requests for it.
    QObject::connect(&view.window, &QQuickWindow::frameSwapped, [&] { frames += 1; });
    // The frames drawn until the picture holds still.
    const auto framesUntilStill = [&] {
        frames = 0;
        EXPECT_TRUE(test::pumpUntil([spectrum] { return !spectrum->property("isAnimating").toBool(); }));
        return frames;
    };
    // The frames still to come once it holds still: its last frame drawn, those an update it
    // asks for afterwards draws.
    const auto framesOnceStill = [&] {
        EXPECT_TRUE(test::nextFrame(view.window));
        // Reset only after the last moving frame is through, so that it is not counted against the
        // still picture. Call this after framesUntilStill(), which waits for the motion to end.
        frames = 0;
        EXPECT_TRUE(test::updateHandled(view.window));
        return frames;
    };

    const auto setBands = [&](qreal level) { spectrum->setProperty("bands", QVariant::fromValue(QList<qreal>(8, level))); };
    setBands(0.2);
    // isRendering stays true while there is energy, even with the picture at rest. Frames must
    // follow isAnimating instead, which is what the counts below tell apart.
    ASSERT_TRUE(spectrum->property("isRendering").toBool());
    // A jump straight to the new levels would need a frame or two; more than that means steps in
    // between were drawn.
    EXPECT_GT(framesUntilStill(), 2) << "the rise is drawn";
    EXPECT_EQ(framesOnceStill(), 0) << "levels unchanged and settled: no frame";
    EXPECT_FALSE(spectrum->property("isAnimating").toBool());
    // A copy, so that it still holds the low field when the bands rise later.
    const QRectF low = painting->fieldRect();
    EXPECT_GT(low.height(), 0);
    // At most 225 of the 300 rows; the field stands on the bottom edge and grows upwards.
    EXPECT_LT(low.height(), 0.75 * spectrum->height()) << "the field ends well below the top";
    EXPECT_EQ(low.bottom(), spectrum->height());

    setBands(0.6);
    EXPECT_GT(framesUntilStill(), 2) << "new levels are drawn";
    EXPECT_EQ(framesOnceStill(), 0) << "and then still";
    // The painted area follows the levels: higher bands reach more rows.
    EXPECT_GT(painting->fieldRect().height(), low.height());
}

} // namespace
} // namespace korvel
