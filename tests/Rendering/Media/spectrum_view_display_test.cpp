/*
 * Loads the real MediaSpectrumView from QML, shows it in a window and judges grabbed pictures by
 * the average look of single rows. The test sets properties by name, as QML would, and settled()
 * waits for isAnimating to turn false before it grabs, so pictures are compared at rest. Rows are
 * given as a fraction of the height, counted from the bottom.
 */
#include "tests/Rendering/Media/SpectrumRows.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QQmlComponent>
#include <QDir>
#include <QTest>

namespace korvel {
namespace {

// The spectrum view alone in a window, drawn by its shader.
class SpectrumViewDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_view.setColor(Qt::black);
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&m_engine);
        component.setData("import Korvel.Rendering.Media\nMediaSpectrumView {}", QUrl());
        m_item.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(m_item) << component.errorString().toStdString();
        spectrum = m_item.get();
        m_view.resize(240, 160);
        spectrum->setParentItem(m_view.contentItem());
        spectrum->setSize(m_view.size());
        m_view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
    }

    void setPalette(QColor color) { spectrum->setProperty("palette", QVariant::fromValue(QList<QColor>(4, color))); }
    void setLevels(double level)
    {
        spectrum->setProperty("bands", QVariant::fromValue(QList<qreal>(8, level)));
        // Level 0 also makes the view inactive, so setLevels(0) stands for the end of playback as
        // well as silence.
        spectrum->setProperty("isActive", level > 0);
    }
    QImage settled()
    {
        // EXPECT and not ASSERT: a fatal gtest assertion needs a function that returns void.
        EXPECT_TRUE(test::pumpUntil([this] { return !spectrum->property("isAnimating").toBool(); }));
        return m_view.grabWindow();
    }

    // Destroyed in reverse order: the item goes before the window that shows it and the engine
    // that made it. Its parent item in the window is a visual parent only, so m_item keeps the
    // ownership.
    QQmlEngine m_engine;
    QQuickWindow m_view;
    std::unique_ptr<QQuickItem> m_item;
    QQuickItem* spectrum = nullptr;
};

TEST_F(SpectrumViewDisplay, DrawsThePaletteAndRisesWithTheBands)
{
    setPalette(QColor(255, 40, 20));
    const QImage idle = settled();
    idle.save(QDir::temp().filePath(QStringLiteral("korvel-spectrum-idle.png")));
    const QColor idleFloor = test::spectrumRowColour(idle, 0.02);
    EXPECT_GT(idleFloor.redF(), 0.05) << "the idle glow is drawn";
    // The palette has red 255 to blue 20, nearly 13 to 1, so a factor of 3 leaves room for
    // blending and still tells the hue.
    EXPECT_GT(idleFloor.redF(), 3 * idleFloor.blueF());

    setLevels(1);
    const QImage active = settled();
    active.save(QDir::temp().filePath(QStringLiteral("korvel-spectrum-active.png")));
    EXPECT_NE(active, idle);
    EXPECT_TRUE(spectrum->property("isRendering").toBool());
    // Half way up, the idle view is dark and the active one full of the palette.
    EXPECT_LT(test::spectrumRowColour(idle, 0.5).redF(), 0.05);
    EXPECT_GT(test::spectrumRowColour(active, 0.5).redF(), 0.2);

    setPalette(QColor(20, 60, 255));
    // The levels are unchanged, so this picture differs by its palette alone.
    const QColor blue = test::spectrumRowColour(settled(), 0.3);
    EXPECT_GT(blue.blueF(), 3 * blue.redF()) << "the new palette has faded in";

    // Silence: the clock stops once the levels have settled.
    setLevels(0);
    EXPECT_TRUE(test::pumpUntil([&] { return !spectrum->property("isRendering").toBool(); }, 30000));
    EXPECT_LT(test::spectrumRowColour(settled(), 0.5).blueF(), 0.05);
}

} // namespace
} // namespace korvel
