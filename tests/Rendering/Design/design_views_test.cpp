/*
 * Exercises design components from both sides: inline QML is instantiated through a shared
 * fixture, while GlassFill and the swipe gesture are driven directly from C++. The QML tests
 * change a property or send pointer input, then pump events until the resulting state appears. The
 * gesture tests send wheel and key events and read the emitted reveal requests through signal
 * spies. Rows share one process-wide selection, so a row that was opened has to be released before
 * its test ends. The popup tests add a shown window and compare geometry or pixels in window
 * coordinates.
 */
#include "Rendering/Design/Tokens/DockColors.h"
#include "Rendering/Design/Surfaces/GlassFill.h"
#include "Rendering/Design/Tokens/KorvletEnvironment.h"
#include "Rendering/Design/Menus/SharedToolTip.h"
#include "Rendering/Design/Gestures/SwipeDeleteGesture.h"
#include "Rendering/Design/Gestures/SwipeDeleteSelection.h"
#include "Rendering/Presentation/ReducedMotion.h"
#include "Rendering/Presentation/ReducedTransparency.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace korvel {
namespace {

// One QML engine with the design module; `create` builds an object from inline QML.
class DesignViews : public ::testing::Test {
protected:
    // The path has to be registered before the first create(), whose import of the design module
    // is resolved through it.
    void SetUp() override { m_engine.addImportPath(QStringLiteral("qrc:/")); }

    // Returns null after recording a failure when the QML doesn't compile, so callers assert on
    // the result before using it. The caller owns the object and has to drop it before the
    // fixture's engine goes; a local variable in the test body does that.
    std::unique_ptr<QObject> create(const QByteArray& body)
    {
        QQmlComponent component(&m_engine);
        // The two imports come first, so a body may itself start with further import lines, as
        // showWindow's does, and still form a valid document.
        component.setData("import QtQuick\nimport Korvel.Rendering.Design\n" + body, QUrl());
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return object;
    }

    QQmlEngine m_engine;
};

TEST_F(DesignViews, KorvletValuesDefaultAndFlowDownTheItemTree)
{
    // The two readers have the same bindings but different ancestors: `inner` sits below the item
    // that sets the values, while `lone` is that item's sibling and must see the defaults.
    auto root = create(R"(
        Item {
            property alias inner: inner
            property alias lone: lone
            Item {
                id: outer
                Korvlet.accent: "red"
                Korvlet.usesColor: false
                Item { id: inner; property color seen: Korvlet.accent; property bool colour: Korvlet.usesColor }
            }
            Item { id: lone; property color seen: Korvlet.accent; property bool colour: Korvlet.usesColor }
        })");
    ASSERT_TRUE(root);
    auto* lone = root->property("lone").value<QObject*>();
    EXPECT_EQ(lone->property("seen").value<QColor>(), Color::dockMint()) << "unset reads dockMint";
    EXPECT_TRUE(lone->property("colour").toBool()) << "unset reads true";
    auto* inner = root->property("inner").value<QObject*>();
    EXPECT_EQ(inner->property("seen").value<QColor>(), QColor("red"));
    EXPECT_FALSE(inner->property("colour").toBool());

    // A change above reaches bindings below.
    auto* outer = qobject_cast<QQuickItem*>(inner)->parentItem();
    // Passing false asks only for an attached object that already exists. The QML above created it
    // by setting Korvlet.accent on this item, so null would mean the values are kept elsewhere.
    QObject* environment = qmlAttachedPropertiesObject<KorvletEnvironment>(outer, false);
    ASSERT_TRUE(environment);
    environment->setProperty("accent", QColor("blue"));
    EXPECT_EQ(inner->property("seen").value<QColor>(), QColor("blue"));
}

TEST_F(DesignViews, ButtonLabelDropsOnePointFiveWhilePressed)
{
    setSystemReducesMotion(true); // linear over 0.1 s, so the wait is short and exact
    auto button = create(R"(KorvelButton { contentItem: Item { implicitWidth: 40; implicitHeight: 20 } })");
    ASSERT_TRUE(button);
    auto* label = button->property("contentItem").value<QQuickItem*>();
    // Reads the label's vertical offset from its first transform. A label without a transform
    // gives -1, which matches neither the resting 0 nor the pressed 1.5, so a missing transform
    // can't pass as rest.
    auto shift = [&] {
        QQmlListReference transforms(label, "transform");
        return transforms.count() ? transforms.at(0)->property("y").toDouble() : -1.0;
    };
    EXPECT_EQ(shift(), 0);
    button->setProperty("down", true);
    // The exact comparison holds only once the animation has landed on its target; values on the
    // way, such as 0.75, keep the loop pumping.
    EXPECT_TRUE(test::pumpUntil([&] { return shift() == 1.5; }, 30000));
    // Pressing must only move the label: shrinking or fading it as well would fail here.
    EXPECT_EQ(label->scale(), 1.0);
    EXPECT_EQ(label->opacity(), 1.0);
    button->setProperty("down", false);
    EXPECT_TRUE(test::pumpUntil([&] { return shift() == 0; }, 30000));
    setSystemReducesMotion(false);
}

// A surface takes no clicks itself, and a control laid on it (the update prompt's buttons on
// its backdrop) stays enabled, drawn at full strength and reached by Tab.
TEST_F(DesignViews, SurfacesTakeNoClicksAndLeaveTheControlsOnThemEnabled)
{
    // The surface name is spliced into the QML, so both types go through the same checks, and the
    // trace names the one that failed.
    for (const QByteArray& surface : {QByteArray("LiquidGlassSurface"), QByteArray("KorvelGlassBackdrop")}) {
        SCOPED_TRACE(surface.toStdString());
        auto item = create(surface + " { property alias control: control; KorvelButton { id: control } }");
        ASSERT_TRUE(item);
        EXPECT_EQ(qobject_cast<QQuickItem*>(item.get())->acceptedMouseButtons(), Qt::NoButton);
        // isEnabled() gives the effective state, which an item inherits from its ancestors. A
        // surface that refused clicks by disabling itself would therefore fail here through its
        // button.
        EXPECT_TRUE(item->property("control").value<QQuickItem*>()->isEnabled());
    }
}

// Paints the fill straight into an image, without a scene graph or a shown window. The image
// starts out transparent, so the alpha read afterwards comes from the fill alone. Item and image
// are both 40 × 40, which makes (20, 20) the middle and (39, 39) the last corner pixel.
QImage painted(GlassFill& fill)
{
    fill.setSize(QSizeF(40, 40));
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    fill.paint(&painter);
    return image;
}

TEST(GlassFill, ReducedTransparencyFillsBothStylesWithTheSameOpaqueGrey)
{
    for (auto style : {GlassFill::Style::Glass, GlassFill::Style::Black}) {
        GlassFill fill;
        fill.setSurfaceStyle(style);
        fill.setReducesTransparency(true);
        // The middle pixel is compared with the colour GlassFill itself reports, so changing that
        // grey doesn't break the test, but giving the two styles different greys does.
        const QColor pixel = painted(fill).pixelColor(20, 20);
        EXPECT_EQ(pixel.alpha(), 255);
        EXPECT_EQ(pixel.rgb(), GlassFill::opaqueSurfaceFill().rgb());
    }
    EXPECT_GT(GlassFill::glowOpacity(false), GlassFill::glowOpacity(true));
    EXPECT_EQ(GlassFill::glowOpacity(true), 0.055);
}

TEST(GlassFill, TheBlackStyleHidesWhatIsBehindATranslucentWindow)
{
    // The window is never shown, so it has no platform window and format() reports the requested
    // format. Asking for 8 alpha bits is enough to make it count as translucent.
    QQuickWindow window;
    QSurfaceFormat format = window.format();
    format.setAlphaBufferSize(8);
    window.setFormat(format);
    GlassFill fill;
    fill.setParentItem(window.contentItem());
    fill.setSurfaceStyle(GlassFill::Style::Black);
    // The two checks differ on purpose: the item must not report itself as opaque in a translucent
    // window, yet the black style must still paint its middle at full alpha.
    ASSERT_FALSE(fill.isOpaqueFill()) << "the window could show the desktop through the fill";
    EXPECT_EQ(painted(fill).pixelColor(20, 20).alpha(), 255) << "text behind would show through";
}

TEST(GlassFill, WithoutAnAlphaWindowTheBackdropIsOpaque)
{
    GlassFill fill; // in no window: nothing translucent can show the desktop
    fill.setSurfaceStyle(GlassFill::Style::Backdrop);
    EXPECT_TRUE(fill.isOpaqueFill());
    // The corner pixel is the strict one to read: a rounded or inset backdrop could be opaque in
    // the middle and still leave this one transparent.
    EXPECT_EQ(painted(fill).pixelColor(39, 39).alpha(), 255);
}

// Builds a wheel event at (10, 10), inside the 300 × 44 rows used below. It carries no scroll
// phase, so the gesture has to work out for itself where a swipe begins and ends. Touchpad
// movement goes in `pixels`, rounded to whole points, and the notches of a plain wheel go in
// `angle`.
QWheelEvent wheel(QPointF pixels, QPoint angle = {})
{
    return QWheelEvent(QPointF(10, 10), QPointF(10, 10), pixels.toPoint(), angle, Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
}

TEST(SwipeDeleteGesture, TouchpadSwipesRevealAndOneRowIsOpenAtATime)
{
    SwipeDeleteGesture first;
    SwipeDeleteGesture second;
    // The rows need no window or parent here, since events are sent to them directly, but they do
    // need a size.
    for (auto* row : {&first, &second})
        row->setSize(QSizeF(300, 44));
    QSignalSpy firstReveals(&first, &SwipeDeleteGesture::revealRequested);
    QSignalSpy secondReveals(&second, &SwipeDeleteGesture::revealRequested);

    // One sideways notch, with a null pixel delta. It has to stay unaccepted so that whatever lies
    // behind the row can still use it.
    QWheelEvent steps = wheel({}, QPoint(-120, 0));
    QCoreApplication::sendEvent(&first, &steps);
    EXPECT_FALSE(steps.isAccepted()) << "a wheel without pixel deltas never opens a row";
    EXPECT_EQ(firstReveals.count(), 0);

    QWheelEvent swipe = wheel({-60, 0});
    QCoreApplication::sendEvent(&first, &swipe);
    EXPECT_TRUE(swipe.isAccepted());
    ASSERT_EQ(firstReveals.count(), 1);
    // The request has the opposite sign to the movement: a pixel delta of -60 asks for 60 points
    // revealed.
    EXPECT_EQ(firstReveals.last().at(0).toDouble(), 60);
    EXPECT_EQ(SwipeDeleteSelection::shared().openRow(), &first);
    // The synthesised end settles it open.
    ASSERT_TRUE(test::pumpUntil([&] { return firstReveals.count() == 2; }));
    // No further input arrives between the two requests. Once the pause is taken as the end of the
    // swipe, the row asks to go from 60 on to its open position of 88.
    EXPECT_EQ(firstReveals.last(), (QList<QVariant>{88.0, true}));
    // The gesture only asks for a reveal through its signal. No view is connected here, so the
    // test plays that part and reports the new position back.
    first.setReveal(88);

    QWheelEvent vertical = wheel({0, -30});
    QCoreApplication::sendEvent(&second, &vertical);
    EXPECT_FALSE(vertical.isAccepted()) << "vertical scrolling goes on to the list";

    // Real time the gesture reader measures: quiet long enough for the next swipe to begin anew.
    test::pumpFor(int(std::chrono::duration_cast<std::chrono::milliseconds>(ScrollPhaseSynthesiser::quietBeforeBegin).count()) + 10);
    // This swipe goes to the other row while the first is still open. The selection must move to
    // the second row, and the first must be asked to return to 0 although it received no event
    // itself.
    QWheelEvent other = wheel({-70, 0});
    QCoreApplication::sendEvent(&second, &other);
    EXPECT_EQ(SwipeDeleteSelection::shared().openRow(), &second);
    EXPECT_EQ(firstReveals.last(), (QList<QVariant>{0.0, true})) << "opening a row closes the other";
    EXPECT_GE(secondReveals.count(), 1);
    // The selection is shared and outlives these local rows. Releasing the open one leaves it
    // empty, so the next test starts with no row open.
    second.release();
    EXPECT_EQ(SwipeDeleteSelection::shared().openRow(), nullptr);
}

TEST(SwipeDeleteSelection, EscapeClosesTheOpenRowAndGoesNoFurther)
{
    QQuickWindow window;
    // The row is placed in the window's item tree because Escape is sent to the window, not to the
    // row.
    SwipeDeleteGesture row(window.contentItem());
    row.setSize(QSizeF(300, 44));
    QSignalSpy reveals(&row, &SwipeDeleteGesture::revealRequested);

    QKeyEvent idleEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &idleEscape);
    // This has to be checked before the swipe: with nothing open, the key must not cause a reveal
    // request.
    EXPECT_EQ(reveals.count(), 0) << "with no row open, Escape passes";

    QWheelEvent swipe = wheel({-90, 0});
    QCoreApplication::sendEvent(&row, &swipe);
    row.setReveal(88);
    ASSERT_EQ(SwipeDeleteSelection::shared().openRow(), &row);
    // The swipe has already produced requests, so the test remembers their number and looks for a
    // later one instead of expecting a fixed total.
    const int before = int(reveals.count());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent returns what the handling of the event returned, so true shows that the key was
    // taken.
    EXPECT_TRUE(QCoreApplication::sendEvent(&window, &escape)) << "consumed";
    ASSERT_GT(reveals.count(), before);
    EXPECT_EQ(reveals.last(), (QList<QVariant>{0.0, true}));
    // Clears the shared selection before the local row goes out of scope.
    row.release();
}

// Korvel's windows draw their own tooltip and menus: the style's pale defaults would cover the
// rail and stand out of its dark panels.
class DesignPopups : public DesignViews {
protected:
    void SetUp() override
    {
        // The import path is added first, so the engine can already find the design module when
        // the tooltip is installed. A fatal failure in SetUp makes the framework skip the test
        // body.
        DesignViews::SetUp();
        ASSERT_TRUE(useKorvelToolTip(m_engine));
    }

    // A window holding `body`, 300 × 200 unless given another size.
    std::unique_ptr<QQuickWindow> showWindow(const QByteArray& body, QSize size = {300, 200})
    {
        // `body` is placed inside the Window element, so it can declare properties of the window
        // as well as child items; both `shown` and the `menu` alias are added that way.
        std::unique_ptr<QObject> object =
            create("import QtQuick.Controls\nimport QtQuick.Window\n"
                   "Window { width: " + QByteArray::number(size.width()) + "; height: " + QByteArray::number(size.height())
                   + "; color: \"white\"; " + body + " }");
        // Ownership moves from the QObject pointer to the window pointer. If creation failed, the
        // cast of null gives null, showing is skipped and the caller's assertion ends the test.
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(object.release()));
        if (window) {
            window->show();
            // Mouse moves and grabbed pixels mean little until the window is exposed, so the wait
            // belongs here and not in each test.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
        return window;
    }
};

TEST_F(DesignPopups, ToolTipShowsBesideTheHoveredItemAndGoesWhenThePointerLeaves)
{
    // A button at the window's right edge, as the rail's glyphs sit.
    auto window = showWindow(R"(
        Button { objectName: "glyph"; x: 228; y: 80; width: 72; height: 52; hoverEnabled: true
                 ToolTip.text: "Agenda"; ToolTip.visible: hovered; ToolTip.delay: 0 })");
    ASSERT_TRUE(window);
    auto* item = window->findChild<QQuickItem*>(QStringLiteral("glyph"));
    ASSERT_TRUE(item);
    // Both points lie inside the button, which covers x 228 to 300 and y 80 to 132.
    QTest::mouseMove(window.get(), QPoint(264, 100));
    QTest::mouseMove(window.get(), QPoint(265, 106));
    auto* tip = m_engine.findChild<QObject*>(QStringLiteral("korvelToolTip"));
    ASSERT_TRUE(tip) << "the engine's shared tooltip is Korvel's";
    ASSERT_TRUE(test::pumpUntil([&] { return tip->property("visible").toBool(); })) << "hovering shows it";
    EXPECT_EQ(tip->property("text").toString(), QStringLiteral("Agenda"));

    // A popup's x and y are relative to the item it belongs to, so the button's own rectangle
    // starts at (0, 0) in these coordinates. A card whose right edge is at -6, say, ends 6 points
    // left of the button; the checks accept a gap above 0 and below 12.
    const QRectF card(tip->property("x").toReal(), tip->property("y").toReal(), tip->property("width").toReal(),
                      tip->property("height").toReal());
    const QRectF described(0, 0, item->width(), item->height());
    EXPECT_FALSE(card.intersects(described)) << "the card covers nothing of what it describes";
    EXPECT_LT(card.right(), 0) << "left of an item at the window's right edge";
    EXPECT_GT(card.right(), -12) << "and close beside it";
    // Mapped to the scene, the card must also lie wholly within the window, so it can't escape the
    // button by being cut off at an edge.
    EXPECT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(item->mapRectToScene(card)));

    QTest::mouseMove(window.get(), QPoint(20, 20));
    EXPECT_TRUE(test::pumpUntil([&] { return !tip->property("visible").toBool(); })) << "leaving ends it";
}

// Inside a panel of the rail's window the card sits beside its item without covering the text
// the user reads around it: a calculator's result below its field, a notes card's title below
// the topics button with the tabs left of it, a time above.
TEST_F(DesignPopups, ToolTipCoversNoTextAroundItsItem)
{
    // Each panel marks one item "described", which owns the tooltip, and the texts to keep clear
    // as "read". The name "read" is repeated on purpose, as the check collects every item that has
    // it. `shown` is a property of the window and switches the tooltip on without any pointer.
    const struct {
        const char* name;
        const char* panel;
    } cases[] = {
        {"calculator", R"(
            Row { x: 24; y: 4; spacing: 4; Repeater { model: 3; Rectangle { width: 28; height: 28 } } }
            TextInput { objectName: "described"; x: 24; y: 44; width: 336; height: 26
                        horizontalAlignment: TextInput.AlignRight; text: "12*3"; font.pixelSize: 17
                        ToolTip.text: "Type a calculation, such as 12 × 3 or 15 % of 80"; ToolTip.visible: shown
                        ToolTip.delay: 0 }
            Text { objectName: "read"; x: 24; y: 75; width: 336; height: 53; horizontalAlignment: Text.AlignRight
                   text: "1,234,567"; font.pixelSize: 44 }
            Text { objectName: "read"; x: 24; y: 133; width: 336; horizontalAlignment: Text.AlignRight
                   text: "Division by zero"; font.pixelSize: 10 })"},
        {"topics", R"(
            Text { objectName: "read"; x: 24; y: 0; text: "12:04 / 31:10"; font.pixelSize: 11 }
            Row { x: 24; y: 40; spacing: 30
                  Text { objectName: "read"; text: "Summary"; font.pixelSize: 12 }
                  Text { objectName: "read"; text: "Transcript"; font.pixelSize: 12 } }
            Rectangle { objectName: "described"; x: 224; y: 34; width: 110; height: 29
                        ToolTip.text: "Group meetings by project, client, or subject"; ToolTip.visible: shown
                        ToolTip.delay: 0 }
            Text { objectName: "read"; x: 24; y: 86; width: 336; text: "Quarterly planning with the design team"
                   font.pixelSize: 15; wrapMode: Text.Wrap })"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rail's window, with a panel where the rail places it.
        auto window = showWindow(QByteArray("property bool shown: false\nItem { x: 90; y: 160; width: 384; height: 400\n")
                                     + c.panel + "}",
                                 QSize(548, 720));
        ASSERT_TRUE(window);
        window->setProperty("shown", true);
        auto* tip = m_engine.findChild<QObject*>(QStringLiteral("korvelToolTip"));
        ASSERT_TRUE(tip);
        // `opened` turns true only after the enter transition has finished, unlike `visible`, so
        // the geometry read below is final.
        ASSERT_TRUE(test::pumpUntil([&] { return tip->property("opened").toBool(); }));
        auto* described = window->findChild<QQuickItem*>(QStringLiteral("described"));
        ASSERT_TRUE(described);
        // The card, the item and the texts have different parents, some of them inside a Row, so
        // all are mapped to the scene before they are compared.
        const QRectF card = described->mapRectToScene(QRectF(tip->property("x").toReal(), tip->property("y").toReal(),
                                                             tip->property("width").toReal(),
                                                             tip->property("height").toReal()));
        const QRectF item = described->mapRectToScene(QRectF(0, 0, described->width(), described->height()));
        EXPECT_FALSE(card.intersects(item)) << "it covers nothing of what it describes";
        // Growing the card by 10 on each side makes it touch the item only when the gap is smaller
        // than that.
        EXPECT_TRUE(card.adjusted(-10, -10, 10, 10).intersects(item)) << "it sits close beside it";
        EXPECT_TRUE(QRectF(0, 0, window->width(), window->height()).contains(card));
        for (const QQuickItem* text : window->findChildren<QQuickItem*>(QStringLiteral("read"))) {
            // For a Text item boundingRect() covers the laid-out text, not the item. The
            // right-aligned "1,234,567" therefore counts only where its digits stand, and the card
            // may use the empty left part of its 336-wide item.
            const QRectF shown = text->mapRectToScene(text->boundingRect());
            EXPECT_FALSE(card.intersects(shown)) << "over \"" << text->property("text").toString().toStdString() << "\"";
        }
    }
}

TEST_F(DesignPopups, MenuIsADarkCardWhateverThePalette)
{
    auto window = showWindow(R"(
        property alias menu: menu
        KorvelMenu { id: menu; x: 20; y: 20
            KorvelMenuItem { text: "Files…" }
            KorvelMenuSeparator {}
            KorvelMenuItem { text: "Folder…"; checkable: true; checked: true }
            KorvelMenuItem { objectName: "long"; text: "Export the notes as Markdown…" } })");
    ASSERT_TRUE(window);
    auto* menu = window->property("menu").value<QObject*>();
    ASSERT_TRUE(menu);
    QMetaObject::invokeMethod(menu, "open");
    // The grab has to wait for the end of the enter transition, or it could catch a half-faded
    // card.
    ASSERT_TRUE(test::pumpUntil([&] { return menu->property("opened").toBool(); }));
    const QImage shot = window->grabWindow();
    // Picks a point 8 from the menu's right edge at half its height. The leading 20s are the
    // menu's own position: a menu of 200 × 120 would be sampled at (212, 80).
    const QPoint inside(20 + int(menu->property("width").toReal()) - 8, 20 + int(menu->property("height").toReal()) / 2);
    // Lightness runs from 0 to 255, so 60 allows different dark shades but no pale background.
    EXPECT_LT(QColor(shot.pixel(inside)).lightness(), 60) << "Korvel's card, not the style's pale box";
    auto* longest = menu->findChild<QQuickItem*>(QStringLiteral("long"));
    ASSERT_TRUE(longest);
    // A row narrower than its implicit width would have to cut or squeeze its text, and this label
    // is the longest of the three.
    EXPECT_GE(longest->width(), longest->implicitWidth()) << "the menu is as wide as its widest row";

    QMetaObject::invokeMethod(menu, "close");
    EXPECT_TRUE(test::pumpUntil([&] { return !menu->property("visible").toBool(); }));
}

} // namespace
} // namespace korvel
