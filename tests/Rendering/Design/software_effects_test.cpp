#include "tests/support/QuickView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QQuickItem>
#include <QSGRendererInterface>

namespace korvel {
namespace {

// The item named `name` below `item` in the item tree, which holds the layer's effect.
QQuickItem* itemNamed(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    return nullptr;
}

// The graphical effects' module loads a shader compiler that holds 8 MB once loaded. Where
// nothing draws shader effects, the design's masks and glows must not bring it in, even with
// a mask's layer on and drawn.
TEST(SoftwareEffects, MasksAndGlowsLoadNoShaderCompiler)
{
    test::QuickView view;
    QQuickItem* root = view.show(R"(import QtQuick
import Korvel.Rendering.Design
Item {
    width: 80; height: 40
    Rectangle {
        id: glyph
        width: 20; height: 20; color: "white"
        layer.enabled: true
        layer.effect: LayerMask { objectName: "mask"; maskSource: Rectangle { width: 20; height: 20; radius: 4 } }
    }
    DockGlyphHoverGlow { objectName: "glow"; width: 20; height: 20; source: glyph; accent: "red"; isHovered: true }
})",
                                 {}, QSize(80, 40));
    ASSERT_TRUE(root) << view.warnings.join('\n').toStdString();
    ASSERT_EQ(view.window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    view.window.grabWindow();
    ASSERT_TRUE(itemNamed(root, QStringLiteral("mask"))) << "the mask is made";

    auto* glow = root->findChild<QQuickItem*>(QStringLiteral("glow"));
    ASSERT_TRUE(glow);
    const auto children = glow->findChildren<QQuickItem*>();
    EXPECT_TRUE(std::any_of(children.begin(), children.end(), [](QQuickItem* item) { return item->inherits("QQuickShape"); }))
        << "the halo stands in for the glows";
    const QByteArray mapped = test::readFile(QStringLiteral("/proc/self/maps"));
    EXPECT_TRUE(mapped.contains("libQt6Quick")) << "the map is read";
    EXPECT_FALSE(mapped.contains("libQt6ShaderTools"));
    EXPECT_FALSE(mapped.contains("qtgraphicaleffects"));
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
}

} // namespace
} // namespace korvel
