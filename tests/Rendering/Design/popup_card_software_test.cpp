/*
 * Opens a menu, its submenu and a dialog over white stripes and checks in grabbed frames that each
 * card is opaque. The QML scene hands its three popups out as aliases; cardOf() turns a popup into
 * its rectangle in the scene, and paddingColours() collects the colours found there. An opaque
 * card gives one colour with full alpha, while stripes showing through would give more. The popups
 * open in turn, and each grab waits until the popup has settled.
 */
#include "tests/support/QuickView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QTest>

#include <set>

namespace korvel {
namespace {

// The colours along a column of the card's padding, clear of its rounded corners and of its rows.
std::set<QRgb> paddingColours(const QImage& frame, const QRectF& card)
{
    // The lines repeat every 4 pixels, 2 white and 2 clear, so four rows in a column cross both. A
    // card 24 pixels high or less leaves no rows and gives an empty set, so callers assert that it
    // holds something before they read begin().
    std::set<QRgb> colours;
    const int x = qRound(card.x()) + 3;
    for (int y = qRound(card.y()) + 12; y < qRound(card.bottom()) - 12; ++y)
        colours.insert(frame.pixel(x, y));
    return colours;
}

QRectF cardOf(QObject* popup)
{
    // A popup without a background item gives an empty rectangle, from which paddingColours()
    // reads no rows; the test then stops at its check for an empty set.
    auto* background = popup->property("background").value<QQuickItem*>();
    return background ? background->mapRectToScene(QRectF(0, 0, background->width(), background->height())) : QRectF();
}

// Korvel's menus and dialogs are cards: on the software scene graph, in a translucent window as
// the rail's is, nothing under a menu, its submenu or a dialog shows through.
TEST(PopupCardSoftware, MenusSubmenusAndDialogsHideWhatIsUnderThem)
{
    test::QuickView view;
    // The surface format takes effect when the platform window is created, so the alpha channel is
    // asked for before show().
    QSurfaceFormat format = view.window.format();
    format.setAlphaBufferSize(8);
    view.window.setFormat(format);
    view.window.setColor(Qt::transparent);
    QQuickItem* root = view.show(R"(import QtQuick
import Korvel.Rendering.Design
Item {
    width: 420; height: 320
    property alias menu: menu
    property alias submenu: submenu
    property alias dialog: dialog
    // Light lines, as text is, under the popups.
    Repeater {
        model: 80
        Rectangle { y: index * 4; width: 420; height: 2; color: "white" }
    }
    KorvelMenu {
        id: menu
        x: 10; y: 10
        KorvelMenuItem { text: "Copy transcript" }
        KorvelMenu {
            id: submenu
            title: "Rewrite notes as"
            KorvelMenuItem { text: "Standup" }
            KorvelMenuItem { text: "One-on-one" }
            KorvelMenuItem { text: "Interview" }
        }
        KorvelMenuItem { text: "Export as Markdown…" }
        KorvelMenuItem { text: "Delete…" }
    }
    KorvelDialog {
        id: dialog
        title: "Name this speaker"
        message: "This name applies to this meeting."
        acceptTitle: "Save"
        KorvelTextField { width: parent.width; text: "Ana" }
    }
})",
                                 {}, QSize(420, 320));
    ASSERT_TRUE(root) << view.warnings.join('\n').toStdString();
    // The promise concerns the software renderer, so a run on another graphics API stops here.
    ASSERT_EQ(view.window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    auto* menu = root->property("menu").value<QObject*>();
    auto* submenu = root->property("submenu").value<QObject*>();
    auto* dialog = root->property("dialog").value<QObject*>();
    ASSERT_TRUE(menu && submenu && dialog);

    // A grab taken during a fade would mix the card with the stripes, so both the end of the
    // opening and full opacity are awaited.
    const auto settled = [](QObject* popup) {
        return popup->property("opened").toBool() && popup->property("opacity").toReal() == 1;
    };
    QMetaObject::invokeMethod(menu, "open");
    ASSERT_TRUE(test::pumpUntil([&] { return settled(menu); }));
    // The submenu opens from its row, as a click on it does.
    QQuickItem* rewriteRow = nullptr;
    // Searches breadth first from the window's content item, as popups are shown outside `root`.
    // The list grows while it is walked, so the loop goes by index; appending could invalidate
    // iterators.
    QList<QQuickItem*> items = {view.window.contentItem()};
    for (qsizetype i = 0; i < items.size() && !rewriteRow; ++i) {
        // An item without a subMenu property gives null here, which cannot match since `submenu`
        // was asserted above.
        if (items[i]->property("subMenu").value<QObject*>() == submenu)
            rewriteRow = items[i];
        items += items[i]->childItems();
    }
    ASSERT_TRUE(rewriteRow);
    QTest::mouseClick(&view.window, Qt::LeftButton, {},
                      rewriteRow->mapToScene(QPointF(rewriteRow->width() / 2, rewriteRow->height() / 2)).toPoint());
    ASSERT_TRUE(test::pumpUntil([&] { return settled(submenu); }));
    QImage frame = view.window.grabWindow();
    for (QObject* popup : {menu, submenu}) {
        const std::set<QRgb> colours = paddingColours(frame, cardOf(popup));
        ASSERT_FALSE(colours.empty());
        EXPECT_EQ(colours.size(), 1u) << (popup == menu ? "the menu" : "the submenu") << " shows the lines under it";
        // A card of one even but translucent colour would pass the count, so its alpha is checked
        // too.
        EXPECT_EQ(qAlpha(*colours.begin()), 255);
    }

    QMetaObject::invokeMethod(submenu, "close");
    QMetaObject::invokeMethod(menu, "close");
    QMetaObject::invokeMethod(dialog, "open");
    ASSERT_TRUE(test::pumpUntil([&] { return settled(dialog); }));
    frame = view.window.grabWindow();
    const std::set<QRgb> colours = paddingColours(frame, cardOf(dialog));
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.size(), 1u) << "the dialog shows the lines under it";
    // Lightness runs from 0 to 255, so the limit of 40 admits only dark colours.
    EXPECT_LT(QColor(*colours.begin()).lightness(), 40) << "a dark card";
    EXPECT_TRUE(view.warnings.isEmpty()) << view.warnings.join('\n').toStdString();
}

} // namespace
} // namespace korvel
