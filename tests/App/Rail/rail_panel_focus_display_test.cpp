#include "App/Preferences/KorvelDisplayPreferences.h"
#include "App/Rail/KorvelPanel.h"
#include "App/Rail/KorvelRails.h"
#include "Platform/DesktopInput/X11DesktopWindows.h"
#include "Platform/DisplayServer/X11DisplayServer.h"
#include "tests/App/Model/ModelFixture.h"

#include "tests/support/PrivateDesktop.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

namespace korvel {
namespace {

// Set in the child that runs on the private desktop.
constexpr char kFocusDesktopVariable[] = "KORVEL_FOCUS_TEST_DESKTOP";

QQuickItem* findItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& matches)
{
    if (!root)
        return nullptr;
    if (matches(root))
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, matches))
            return found;
    }
    return nullptr;
}

void runXdotool(const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("xdotool")), arguments), 0)
        << arguments.join(' ').toStdString();
}

void clickAt(QPointF global)
{
    runXdotool({"mousemove", QString::number(qRound(global.x())), QString::number(qRound(global.y()))});
    test::pumpFor(300);
    runXdotool({"click", "1"});
}

std::uint64_t activeID(const DesktopWindows& windows)
{
    const std::optional<DesktopWindow> active = windows.activeWindow();
    return active ? active->id : 0;
}

// The body, on a private X server managed by openbox: another window has focus, the rail
// opens by hover and a click, a click into the calculator's field takes the keys, and
// Escape closes the module and hands them back.
void typeIntoTheRailThroughTheWindowManager()
{
    test::TemporaryHome home;
    X11DesktopWindows windows;

    QQmlEngine engine;
    QQmlComponent editorComponent(&engine);
    editorComponent.setData("import QtQuick\n"
                            "Window { title: 'Editor'; x: 100; y: 100; width: 400; height: 200; visible: true\n"
                            "  TextInput { objectName: 'editorField'; anchors.fill: parent; focus: true } }",
                            QUrl());
    std::unique_ptr<QObject> editorObject(editorComponent.create());
    auto* editor = qobject_cast<QQuickWindow*>(editorObject.get());
    ASSERT_TRUE(editor) << editorComponent.errorString().toStdString();
    QQuickItem* editorField = findItem(editor->contentItem(), [](QQuickItem* item) {
        return item->objectName() == QLatin1String("editorField");
    });
    ASSERT_TRUE(editorField);
    ASSERT_TRUE(test::pumpUntil([&] { return editor->isExposed(); }, 5000));
    windows.activate(editor->winId());
    ASSERT_TRUE(test::pumpUntil([&] { return activeID(windows) == editor->winId() && editor->isActive(); }, 5000))
        << "openbox activates the editor";

    test::ModelFixture fixture;
    fixture.preferences().update([](auto& values) { values.enabledIDs.insert(QStringLiteral("calculator")); });
    KorvelDisplayPreferences displays(fixture.defaults);
    const auto server = X11DisplayServer::open();
    ASSERT_TRUE(server);
    KorvelRails rails(
        *fixture.model, displays, *server,
        [&server, &windows] { return std::make_unique<KorvelPanel>(*server, nullptr, &windows); }, {});
    rails.start();
    ASSERT_EQ(rails.rails().size(), 1u);
    KorvelRailController& rail = *rails.rails().begin()->second;
    auto& panel = static_cast<KorvelPanel&>(rail.panel());
    ASSERT_TRUE(panel.rootItem()) << panel.loadError().toStdString();
    ASSERT_TRUE(test::pumpUntil([&] { return panel.isExposed(); }, 5000));

    runXdotool({"mousemove", "1915", "540"});
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().isRevealed(); }, 3000));
    // The strip's items follow the model's modules.
    const std::vector<KorvelModule> modules = fixture.model->modules();
    const auto calculator = std::find_if(modules.begin(), modules.end(),
                                         [](const KorvelModule& module) { return module.id == QLatin1String("calculator"); });
    ASSERT_NE(calculator, modules.end());
    QList<QQuickItem*> shelfItems;
    findItem(panel.rootItem(), [&shelfItems](QQuickItem* item) {
        if (item->objectName() == QLatin1String("shelfItem"))
            shelfItems.append(item);
        return false;
    });
    ASSERT_EQ(shelfItems.size(), qsizetype(modules.size()));
    QQuickItem* glyph = shelfItems.at(calculator - modules.begin());
    ASSERT_TRUE(glyph);
    clickAt(glyph->mapToGlobal(QPointF(glyph->width() / 2, glyph->height() / 2)));
    ASSERT_TRUE(test::pumpUntil([&] { return rail.state().selectedID() == QLatin1String("calculator"); }, 3000));
    test::pumpFor(800);
    EXPECT_EQ(activeID(windows), editor->winId()) << "hovering and clicking a button take no focus";

    QQuickItem* field = findItem(panel.rootItem(), [](QQuickItem* item) {
        return item->objectName() == QLatin1String("expressionField") && item->isVisible();
    });
    ASSERT_TRUE(field);
    // The panel may still be sliding in on a busy machine: click where the field comes to rest.
    QPointF fieldAt = field->mapToGlobal(QPointF(0, 0));
    for (int settled = 0, turns = 0; settled < 3 && turns < 50; ++turns) {
        test::pumpFor(100);
        const QPointF now = field->mapToGlobal(QPointF(0, 0));
        settled = now == fieldAt ? settled + 1 : 0;
        fieldAt = now;
    }
    clickAt(field->mapToGlobal(QPointF(field->width() / 2, field->height() / 2)));
    ASSERT_TRUE(test::pumpUntil([&] { return activeID(windows) == panel.winId() && panel.isActive(); }, 3000))
        << "a click into the field activates the panel; focus on "
        << (panel.activeFocusItem() ? panel.activeFocusItem()->objectName().toStdString() : std::string("nothing"))
        << ", ignores pointer " << panel.ignoresMouseEvents() << ", revealed " << rail.state().isRevealed()
        << ", field focus " << field->hasActiveFocus() << ", active " << activeID(windows) << ", field at " << field->mapToGlobal(QPointF(0, 0)).x() << ","
        << field->mapToGlobal(QPointF(0, 0)).y() << " " << field->width() << "x" << field->height();
    runXdotool({"type", "--delay", "40", "12+3"});
    EXPECT_TRUE(test::pumpUntil([&] { return field->property("text").toString() == QLatin1String("12+3"); }, 3000))
        << "the field reads: " << field->property("text").toString().toStdString();
    EXPECT_EQ(editorField->property("text").toString(), QString()) << "no key reached the window behind";

    runXdotool({"key", "Escape"});
    ASSERT_TRUE(test::pumpUntil([&] { return !rail.state().selectedID(); }, 3000)) << "Escape closes the module";
    EXPECT_TRUE(test::pumpUntil([&] { return activeID(windows) == editor->winId(); }, 3000))
        << "closing hands focus back to the editor";
    runXdotool({"type", "--delay", "40", "ok"});
    EXPECT_TRUE(test::pumpUntil([&] { return editorField->property("text").toString() == QLatin1String("ok"); }, 3000))
        << "keys reach the editor again";
}

// A window manager decides keyboard focus, so this runs in a child on a private X server with
// openbox: the suite's shared X server has none, and one there would manage other tests' windows.
TEST(KorvelPanelFocus, ClickIntoAFieldTakesTheKeysAndClosingHandsThemBack)
{
    test::testOnPrivateDesktop(kFocusDesktopVariable, typeIntoTheRailThroughTheWindowManager, {QStringLiteral("xdotool")});
}

} // namespace
} // namespace korvel
