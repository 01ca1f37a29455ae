#include "tests/support/QuickView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSGRendererInterface>

namespace korvel {
namespace {

int shapesUnder(const QQuickItem* item)
{
    int shapes = 0;
    for (const QQuickItem* child : item->findChildren<QQuickItem*>())
        shapes += child->inherits("QQuickShape");
    return shapes;
}

// The rail takes its layers out of the window while hidden and puts them back to reveal.
// Qt 6.4's software shape renderer crashes now and then when a shape's new node lands at its
// old node's address, so the design's shapes exist only while in a window and come back new.
TEST(WindowShapeSoftware, ShapesLeaveTheirWindowAndComeBack)
{
    test::QuickView view;
    view.window.setColor(Qt::black);
    QQuickItem* root = view.show(R"(import QtQuick
import Korvel.Rendering.Design
Item {
    width: 80; height: 40
    Item {
        objectName: "layer"
        anchors.fill: parent
        DockSpinner { width: 20; height: 20; color: "white" }
        Item {
            id: glyph
            x: 40; width: 20; height: 20
            Rectangle { anchors.fill: parent; color: "white" }
        }
        DockGlyphHoverGlow { x: 40; width: 20; height: 20; source: glyph; accent: "red"; isHovered: true }
    }
})",
                                 {}, QSize(80, 40));
    ASSERT_TRUE(root) << view.warnings.join('\n').toStdString();
    ASSERT_EQ(view.window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    auto* layer = root->findChild<QQuickItem*>(QStringLiteral("layer"));
    ASSERT_TRUE(layer);

    const auto spinnerDraws = [&] {
        const QImage frame = view.window.grabWindow();
        int lit = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                lit += qGray(frame.pixel(x, y)) > 128;
        return lit > 10;
    };
    ASSERT_TRUE(spinnerDraws());
    ASSERT_EQ(shapesUnder(layer), 2) << "the spinner's ring and the glow's halo";

    layer->setParentItem(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shapesUnder(layer), 0);
    layer->setParentItem(root);
    EXPECT_EQ(shapesUnder(layer), 2);
    EXPECT_TRUE(spinnerDraws());

    for (int i = 0; i < 300; ++i) {
        layer->setParentItem(nullptr);
        view.window.grabWindow();
        layer->setParentItem(root);
        view.window.grabWindow();
    }
    EXPECT_TRUE(spinnerDraws());
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
}

} // namespace
} // namespace korvel
