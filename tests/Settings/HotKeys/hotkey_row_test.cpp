#include "Core/UserDefaults.h"
#include "Platform/DesktopInput/FakeGlobalHotKeys.h"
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

class HotKeyRow : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.rootContext()->setContextProperty(QStringLiteral("shortcutController"), &controller);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import Korvel.Settings.HotKeys
            Window {
                width: 420; height: 120; visible: true
                property alias row: row
                ClipboardShortcutSettings {
                    id: row
                    width: 420
                    controller: shortcutController
                    title: "Search clipboard"
                }
            })", QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->requestActivate();
        controller.registerShortcut();
    }

    // A key as X11 reports it: the fake hot keys take the hardware code for the keysym.
    void key(int code, Qt::KeyboardModifiers modifiers, quint32 keysym = 0)
    {
        QKeyEvent press(QEvent::KeyPress, code, modifiers, keysym, keysym, quint32(modifiers));
        QCoreApplication::sendEvent(window.get(), &press);
    }
    QString buttonText() const
    {
        for (QQuickItem* item : window->contentItem()->findChildren<QQuickItem*>()) {
            const QString text = item->property("text").toString();
            if (item->inherits("QQuickText") && text != QLatin1String("Search clipboard"))
                return text;
        }
        return {};
    }
    void startRecording()
    {
        controller.beginRecording();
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
    key(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(controller.isRecording());
    EXPECT_EQ(controller.label(), QStringLiteral("Ctrl+Shift+A")) << "Escape keeps the old combination";
    EXPECT_TRUE(hotKeys.isGrabbed(1));

    startRecording();
    key(Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_TRUE(test::pumpUntil([&] { return buttonText() == QStringLiteral("Set shortcut"); }));
    EXPECT_FALSE(hotKeys.isGrabbed(1));
    EXPECT_EQ(defaults.value(QStringLiteral("korvel.clipboard.shortcut")), Json(nullptr));
}

TEST_F(HotKeyRow, LosingFocusCancelsAndConflictsShowUnderTheTitle)
{
    startRecording();
    window->contentItem()->forceActiveFocus();
    EXPECT_TRUE(test::pumpUntil([&] { return !controller.isRecording(); })) << "the recorder lost the keyboard";

    hotKeys.take('b', HotKeyModifier::control | HotKeyModifier::alt);
    startRecording();
    key(Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, 'b');
    const QString taken = QStringLiteral("That shortcut is already in use. Choose another combination.");
    EXPECT_EQ(controller.errorMessage(), taken);
    bool shown = false;
    for (QQuickItem* item : window->contentItem()->findChildren<QQuickItem*>())
        shown = shown || (item->property("text").toString() == taken && item->isVisible());
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace korvel
