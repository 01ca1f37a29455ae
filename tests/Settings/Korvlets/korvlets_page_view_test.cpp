#include "Core/UserDefaults.h"
#include "Settings/KorvelSettingsController.h"
#include "Settings/Korvlets/KorvelAppLanguage.h"
#include "Settings/Korvlets/KorvelDisplaySettingsModel.h"
#include "Shared/Preferences/KorvelDisplayPreferences.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace korvel {
namespace {

// The page in the settings view, as the settings window hosts it.
constexpr char kPage[] = R"(
import QtQuick
import Korvel.Settings
import Korvel.Settings.Korvlets
KorvelSettingsView {
    id: view
    property KorvelDisplaySettingsModel displays
    property KorvelAppLanguage language
    width: 584; height: 1000
    korvletsPage: Component { KorvelKorvletsPage { displays: view.displays; language: view.language } }
}
)";

KorvletDescriptor row(const char* id, const char* symbol)
{
    return KorvletDescriptor{id, QString::fromLatin1(id).toUpper(), "detail", symbol, QColor(40, 200, 120)};
}

class KorvletsPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        displays.updateConnected({{"BUILTIN", "Built-in Display", true},
                                  {"SECOND", "A very long external display name that cannot possibly fit beside its switch in one line", false}},
                                 QStringLiteral("BUILTIN"));
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(kPage, QUrl());
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"controller", QVariant::fromValue(&controller)},
             {"displays", QVariant::fromValue(&displayModel)},
             {"language", QVariant::fromValue(&language)}})));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        view->setParentItem(window.contentItem());
        window.resize(584, 1000);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(test::pumpUntil([&] { return controller.hasReportedHeight(); }));
    }
    QList<QQuickItem*> named(const QString& name) { return test::namedItems(view.get(), name); }
    // The item named `name` inside the module list's row of `id`.
    QQuickItem* inRow(const QString& id, const QString& name)
    {
        for (QQuickItem* item : named("korvletRow"))
            if (item->property("moduleID").toString() == id)
                return test::namedItems(item, name).value(0);
        return nullptr;
    }
    QPoint centre(QQuickItem* item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void click(QQuickItem* item) { QTest::mouseClick(&window, Qt::LeftButton, {}, centre(item)); }

    MemoryUserDefaults defaults;
    KorvelPreferences preferences{defaults};
    KorvelDisplayPreferences displays{defaults};
    KorvelDisplaySettingsModel displayModel{displays};
    KorvelSettingsController controller{
        &preferences,
        {row("calendar", "calendar"), row("calculator", "plus.forwardslash.minus"), row("notes", "note.text")},
        [] { return false; }};
    KorvelAppLanguage language{defaults, "en", "de", {}, {}};
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> view;
};

TEST_F(KorvletsPage, SwitchesColoursAndDisplaysWriteTheirSettingsAtOnce)
{
    ASSERT_FALSE(preferences.values().enabledIDs.contains("notes"));
    click(inRow("notes", "korvletSwitch"));
    EXPECT_TRUE(preferences.values().enabledIDs.contains("notes"));

    QQuickItem* reset = named("resetIconColors").value(0);
    ASSERT_TRUE(reset);
    EXPECT_FALSE(reset->isEnabled());
    QQuickItem* well = inRow("calendar", "korvletColorWell");
    ASSERT_TRUE(well);
    click(well);
    QObject* dialog = well->findChild<QObject*>("iconColorDialog");
    ASSERT_TRUE(dialog);
    // The offscreen platform shows no dialog window; the dialog's selection still reports.
    dialog->setProperty("selectedColor", QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.5f));
    ASSERT_TRUE(preferences.values().iconColors.contains("calendar"));
    EXPECT_EQ(preferences.values().iconColors.at("calendar").alpha, 1);
    EXPECT_NEAR(preferences.values().iconColors.at("calendar").green, 0.4, 1e-6);
    QMetaObject::invokeMethod(dialog, "reject");
    EXPECT_TRUE(reset->isEnabled());
    click(reset);
    EXPECT_TRUE(preferences.values().iconColors.empty());
    EXPECT_FALSE(reset->isEnabled());

    // Displays: the built-in panel has the laptop symbol and starts on; the long name is
    // shortened in the middle.
    const QList<QQuickItem*> symbols = named("displaySymbol");
    ASSERT_EQ(symbols.size(), 2);
    EXPECT_EQ(symbols[0]->property("name").toString(), "laptopcomputer");
    EXPECT_EQ(symbols[1]->property("name").toString(), "display");
    EXPECT_EQ(named("displayName").value(1)->property("elide").toInt(), int(Qt::ElideMiddle));
    EXPECT_TRUE(named("displayName").value(1)->property("truncated").toBool());
    click(named("displaySwitch").value(1));
    EXPECT_TRUE(displays.isEnabled("SECOND"));
    const auto stored = defaults.value(QLatin1String(KorvelDisplayPreferences::storageKey));
    ASSERT_TRUE(stored.has_value());
    EXPECT_NE(stored->dump().find("SECOND"), std::string::npos);
}

TEST_F(KorvletsPage, DraggingARowReordersTheModules)
{
    QQuickItem* area = inRow("calendar", "korvletDragArea");
    ASSERT_TRUE(area);
    const QPoint start = centre(area);
    QTest::mousePress(&window, Qt::LeftButton, {}, start);
    for (int dy = 5; dy <= 60; dy += 5)
        QTest::mouseMove(&window, start + QPoint(0, dy), 10);
    EXPECT_EQ(preferences.values().orderedIDs.mid(0, 3), (QStringList{"calculator", "calendar", "notes"}));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, start + QPoint(0, 60));
    QTest::qWait(50);
    EXPECT_FALSE(named("korvletRow").value(0)->property("dragged").toBool());
    EXPECT_EQ(preferences.values().orderedIDs.mid(0, 3), (QStringList{"calculator", "calendar", "notes"}));
}

TEST_F(KorvletsPage, PickingALanguageStoresItAndOffersARestart)
{
    QQuickItem* note = named("languageNote").value(0);
    QQuickItem* restart = named("restartRow").value(0);
    ASSERT_TRUE(note && restart);
    EXPECT_TRUE(note->isVisible());
    EXPECT_FALSE(restart->isVisible());
    QQuickItem* settings = note->parentItem();
    QMetaObject::invokeMethod(settings, "choose", Q_ARG(QVariant, QVariant(QStringLiteral("es"))));
    EXPECT_EQ(language.overrideCode(), "es");
    EXPECT_TRUE(restart->isVisible());
    EXPECT_FALSE(note->isVisible());
    QMetaObject::invokeMethod(settings, "choose", Q_ARG(QVariant, QVariant(QString())));
    EXPECT_FALSE(defaults.contains(QStringLiteral("AppleLanguages")));
    EXPECT_TRUE(note->isVisible());
}

} // namespace
} // namespace korvel
