/*
 * Checks that hasRenderNode judges a device folder by the names in it, with temporary folders
 * standing in for the real one.
 */
#include "Platform/GraphicsDevice.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace korvel;

TEST(GraphicsDevice, OnlyARenderNodeCounts)
{
    struct Case {
        QStringList entries;
        bool renders;
    };
    const Case cases[] = {
        {{}, false},
        {{QStringLiteral("card0")}, false}, // a display controller without a renderer
        {{QStringLiteral("card0"), QStringLiteral("renderD128")}, true},
        {{QStringLiteral("by-path")}, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dri;
        for (const QString& entry : c.entries) {
            // Opening for writing creates an empty plain file; no device is needed, as the name
            // decides.
            QFile node(dri.filePath(entry));
            ASSERT_TRUE(node.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(hasRenderNode(dri.path()), c.renders) << c.entries.join(u',').toStdString();
    }
    // A missing folder means no renderer, not an error.
    EXPECT_FALSE(hasRenderNode(QStringLiteral("/nonexistent/dri")));
}
