/*
 * Runs the real QML shortcut row in a window, with a real controller behind it and fake global hot
 * keys and in-memory defaults below. Key events go in through the window, and results are read
 * back from the visible texts, the controller, the fake grabs and the stored value. Where the row
 * reacts through the event loop, the tests pump events until the expected state appears instead of
 * checking at once.
 */
#include "Core/UserDefaults.h"
#include "TestDoubles/FakeGlobalHotKeys.h"
#include "Settings/HotKeys/ClipboardShortcutController.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace korvel {
namespace {

// Member order matters. The controller works on the defaults and hot keys declared before it, and
// destruction runs backwards: the window goes before its engine, and the engine before the
// controller its context points to.
class HotKeyRow : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        // Has to be set before the component is created, because the row's controller binding
        // looks this name up while it is being built.
        engine.rootContext()->setContextProperty(QStringLiteral("shortcutController"), &controller);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Korvel.Settings.HotKeys
            Window {
                width: 420; height: 120; visible: true
                property alias row: row
                property alias elsewhere: elsewhere
                Item { id: elsewhere; y: 100; width: 10; height: 10 }
                ClipboardShortcutSettings {
                    id: row
                    width: 420
                    controller: shortcutController
                    title: "Search clipboard"
                }
            })", QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        // create() gives null when the QML does not load. A fatal failure in SetUp skips the test
        // body, so the tests can use window freely.
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->requestActivate();
        // Grabs the default combination, so each test starts with hot key 1 held.
        controller.registerShortcut();
    }

    // A key as X11 reports it: the fake hot keys take the hardware code for the keysym.
    void key(int code, Qt::KeyboardModifiers modifiers, quint32 keysym = 0)
    {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, keysym, keysym, quint32(modifiers));
        // sendEvent() delivers before it returns, so the controller's state can be checked
        // straight after.
        QCoreApplication::sendEvent(window.get(), &press);
    }
    // The visible texts of the row, in the visual tree (a button's label has no QObject parent).
    QStringList texts() const
    {
        QStringList out;
        // A depth-first walk, parents before children, so the texts come in tree order with the
        // title first. A hidden item ends its branch, and the std::function is there because the
        // lambda calls itself.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            if (item->inherits("QQuickText"))
                out << item->property("text").toString();
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(window->contentItem());
        return out;
    }
    // The button's label: the first text after the title.
    QString buttonText() const { return texts().value(1); }
    void startRecording()
    {
        controller.beginRecording();
        // Waiting for the prompt makes sure the row has followed the controller before any key is
        // sent.
        ASSERT_TRUE(test::pumpUntil([&] { return buttonText() == QStringLiteral("Press shortcut…"); }));
    }

    MemoryUserDefaults defaults;
    FakeGlobalHotKeys hotKeys;
    ClipboardShortcutController controller{defaults, KorvelShortcutPurpose::clipboard, hotKeys};
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(HotKeyRow, RecordsSavesClearsAndCancels)
{
    EXPECT_EQ(buttonText(), QStringLiteral("Ctrl+Alt+V"));

    startRecording();
    key(Qt::Key_A, Qt::ShiftModifier, 'a');
    EXPECT_TRUE(controller.isRecording()) << "Shift alone is no combination";
    key(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, 'a');
    EXPECT_FALSE(controller.isRecording());
    EXPECT_EQ(buttonText(), QStringLiteral("Ctrl+Shift+A"));
    EXPECT_TRUE(hotKeys.isGrabbed(1));

    startRecording();
    // Escape and Backspace carry no keysym here, so they have to be recognised by their Qt key
    // code.
    key(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(controller.isRecording());
    EXPECT_EQ(controller.label(), QStringLiteral("Ctrl+Shift+A")) << "Escape keeps the old combination";
    EXPECT_TRUE(hotKeys.isGrabbed(1));

    startRecording();
    key(Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_TRUE(test::pumpUntil([&] { return buttonText() == QStringLiteral("Set shortcut"); }));
    EXPECT_FALSE(hotKeys.isGrabbed(1));
    // Clearing stores an explicit null, which differs from having no stored value and keeps the
    // default from returning.
    EXPECT_EQ(defaults.value(QStringLiteral("korvel.clipboard.shortcut")), Json(nullptr));
}

TEST_F(HotKeyRow, LosingFocusCancelsAndConflictsShowUnderTheTitle)
{
    startRecording();
    // Nothing calls cancelRecording() here; the row itself has to notice that focus has left.
    window->property("elsewhere").value<QQuickItem*>()->forceActiveFocus(); // a click elsewhere
    EXPECT_TRUE(test::pumpUntil([&] { return !controller.isRecording(); })) << "the recorder lost the keyboard";

    // Claims the combination as if another program held it, so recording it below must fail to
    // register.
    hotKeys.take('b', HotKeyModifier::control | HotKeyModifier::alt);
    startRecording();
    key(Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, 'b');
    const QString taken = QStringLiteral("That shortcut is already in use. Choose another combination.");
    EXPECT_EQ(controller.errorMessage(), taken);
    EXPECT_TRUE(test::pumpUntil([&] { return texts().contains(taken); }));
}

} // namespace
} // namespace korvel
