/*
 * Checks which key presses make a ClosableView call onCloseKey, and that the focused item sees the
 * key before the window acts on it. Each table row builds a fresh view around the inline QML, sets
 * whether the field will take Escape, waits for keyboard focus and sends one key press to the
 * window. The handler must then have run exactly once or not at all.
 */
#include "Rendering/Design/WindowStyle/ClosableView.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>

namespace korvel {
namespace {

// A close key closes the window only when the focused item leaves it: here a field that, like
// a search field holding text, takes the first Escape.
constexpr char kView[] = R"(
import QtQuick
Item {
    width: 100; height: 40
    property bool holdsText: true
    Item {
        objectName: "field"
        focus: true
        Keys.onEscapePressed: event => { event.accepted = parent.holdsText; parent.holdsText = false }
    }
}
)";

TEST(ClosableView, EscapeAndCtrlWCloseOnceTheFocusedItemLeavesTheKey)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool fieldHoldsText;
        bool closes;
    };
    // Ctrl+W closes even while the field holds text, because the field handles only Escape. An
    // added Shift stops either key from closing.
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, false, true},
        {Qt::Key_Escape, Qt::NoModifier, true, false},
        {Qt::Key_W, Qt::ControlModifier, true, true},
        {Qt::Key_W, Qt::NoModifier, false, false},
        {Qt::Key_Escape, Qt::ShiftModifier, false, false},
        {Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, false, false},
    };
    for (const Case& c : cases) {
        ClosableView view;
        int closes = 0;
        view.onCloseKey = [&] { ++closes; };
        QQmlComponent component(view.engine());
        component.setData(kView, QUrl());
        view.setContent(QUrl(), &component, component.create());
        ASSERT_TRUE(view.rootObject()) << component.errorString().toStdString();
        view.rootObject()->setProperty("holdsText", c.fieldHoldsText);
        view.show();
        view.requestActivate();
        // The window hands keys to its active focus item, so a press sent earlier would bypass the
        // field.
        ASSERT_TRUE(test::pumpUntil([&] { return view.activeFocusItem() != nullptr; })) << "the field has the keyboard";
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QGuiApplication::sendEvent(&view, &press);
        EXPECT_EQ(closes, c.closes ? 1 : 0) << c.key << " with " << int(c.modifiers) << (c.fieldHoldsText ? ", text" : "");
    }
}

} // namespace
} // namespace korvel
