#include "App/Rail/KorvelPanel.h"
#include "App/Rail/KorvelRailView.h"
#include "tests/App/Rail/RailFakes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include <functional>

namespace korvel {
namespace {

// The real rail window hosting the root view on the offscreen platform, over a rail of the
// fixture's model whose springs are stepped by hand.
struct KorvelViewFixture : test::RailsFixture {
    KorvelViewFixture()
    {
        preferences().update([](auto& v) { v.enabledIDs = {"calendar", "notes", "media", "files"}; });
        server.connected = {test::screen("A", QRect(0, 0, 1512, 982), true)};
        rails->refreshDisplays(false);
        // The pointer rests on the rail's strip, so the rail stays as the test sets it.
        moveTo(QPointF(1512 - 20, 491));
        window = std::make_unique<KorvelPanel>(server);
        window->hostRootView(*model, state(), rail("A").presentation());
        rail("A").presentation().attach(window.get());
    }
    KorvelRailState& state() const { return rail("A").state(); }
    // Lets the springs settle and the view catch up.
    void settle()
    {
        for (int i = 0; i < 400; ++i) {
            advance(1.0 / 120);
            frames.fire();
        }
        QCoreApplication::processEvents();
    }
    QList<QQuickItem*> all(const QString& name) const
    {
        QList<QQuickItem*> out;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName() == name)
                out.append(item);
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(window->contentItem());
        return out;
    }
    ~KorvelViewFixture() { rail("A").presentation().attach(nullptr); }
    QQuickItem* find(const QString& name) const
    {
        const QList<QQuickItem*> found = all(name);
        return found.isEmpty() ? nullptr : found.front();
    }
    std::unique_ptr<KorvelPanel> window;
};

TEST(KorvelView, LoadsWithOneItemPerModuleAndOpensAPanel)
{
    KorvelViewFixture f;
    ASSERT_TRUE(f.window->rootItem()) << f.window->loadError().toStdString();
    QQuickItem* strip = f.find(QStringLiteral("railStrip"));
    ASSERT_TRUE(strip);
    EXPECT_EQ(f.all(QStringLiteral("shelfItem")).size(), 4);
    // Collapsed: the strip takes no input and is transparent.
    f.settle();
    EXPECT_FALSE(strip->isEnabled());
    EXPECT_DOUBLE_EQ(strip->opacity(), 0);

    f.state().reveal(false);
    f.settle();
    EXPECT_TRUE(strip->isEnabled());
    EXPECT_DOUBLE_EQ(strip->opacity(), 1);
    EXPECT_EQ(strip->property("tooltipText").toString(), QStringLiteral("Pull left to keep open"));

    f.state().open(QStringLiteral("notes"));
    f.settle();
    const QList<QQuickItem*> panels = f.all(QStringLiteral("modulePanel"));
    QQuickItem* notes = nullptr;
    for (QQuickItem* panel : panels)
        if (panel->isVisible())
            notes = panel;
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->property("moduleID").toString(), QStringLiteral("notes"));
    EXPECT_TRUE(notes->isEnabled());
    EXPECT_TRUE(notes->property("hasContent").toBool());
    EXPECT_EQ(strip->property("tooltipText").toString(), QString());

    // A module without its own view yet shows only its title.
    f.state().open(QStringLiteral("calendar"));
    f.settle();
    for (QQuickItem* panel : f.all(QStringLiteral("modulePanel"))) {
        if (panel->property("moduleID").toString() == QLatin1String("calendar")) {
            EXPECT_TRUE(panel->isVisible());
            EXPECT_FALSE(panel->property("hasContent").toBool());
            // The back button closes the panel and leaves the rail revealed.
            QQuickItem* back = nullptr;
            for (QQuickItem* button : f.all(QStringLiteral("panelBackButton")))
                if (button->isEnabled() && button->parentItem()->parentItem() == panel)
                    back = button;
            ASSERT_TRUE(back);
            QMetaObject::invokeMethod(back, "clicked");
        }
    }
    EXPECT_FALSE(f.state().selectedID().has_value());
    EXPECT_TRUE(f.state().isRevealed());
}

} // namespace
} // namespace korvel
