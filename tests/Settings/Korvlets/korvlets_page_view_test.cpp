/*
 * Loads the settings page from QML into a real window, works it with simulated mouse and keyboard
 * input, and compares the items on screen with the stored preferences. The preferences, the
 * displays and the language share one in-memory store, and the view receives the controller, the
 * display model and the language as initial properties. Clicks are aimed at scene positions, so
 * SetUp has to wait for the window and the layout before a test may begin. Items are looked up by
 * name, those of a module through the row that carries its id.
 */
#include "Core/UserDefaults.h"
#include "Settings/KorvelSettingsController.h"
#include "Settings/Korvlets/KorvelAppLanguage.h"
#include "Settings/Korvlets/KorvelDisplaySettingsModel.h"
#include "Shared/Preferences/KorvelDisplayPreferences.h"
#include "Shared/Preferences/KorvelPreferences.h"
#include "tests/support/QuickItems.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>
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

// The title is the id in capitals, which is where the dialog's "CALENDAR icon color" comes from.
KorvletDescriptor row(const char* id, const char* symbol)
{
    // The catalogue's accents are given as fractions.
    return KorvletDescriptor{id, QString::fromLatin1(id).toUpper(), "detail", symbol, QColor::fromRgbF(0.55f, 0.86f, 0.76f)};
}

class KorvletsPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The second name is long enough to be cut at the page's width of 584, and its display
        // starts switched off.
        displays.updateConnected({{"BUILTIN", "Built-in Display", true},
                                  {"SECOND", "A very long external display name that cannot possibly fit beside its switch in one line", false}},
                                 QStringLiteral("BUILTIN"));
        // The page's QML modules are compiled into the resources; without this path their imports
        // would not be found there.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(kPage, QUrl());
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // Initial properties are set before the object is completed, so the page does not first
        // run with empty ones. A root that is not a QQuickItem turns into null and fails the check
        // below.
        view.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{"controller", QVariant::fromValue(&controller)},
             {"displays", QVariant::fromValue(&displayModel)},
             {"language", QVariant::fromValue(&language)}})));
        ASSERT_TRUE(view) << component.errorString().toStdString();
        // This sets the visual parent alone; the view stays owned by the unique_ptr.
        view->setParentItem(window.contentItem());
        window.resize(584, 1000);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Until the page has reported its height the layout may still shift, and a click could
        // land on the wrong row.
        ASSERT_TRUE(test::pumpUntil([&] { return controller.hasReportedHeight(); }));
    }
    QList<QQuickItem*> named(const QString& name) { return test::namedItems(view.get(), name); }
    // The item named `name` inside the module list's row of `id`.
    QQuickItem* inRow(const QString& id, const QString& name)
    {
        // Gives null when no row has the id or the row lacks the item, so callers that use the
        // result further assert on it first.
        for (QQuickItem* item : named("korvletRow"))
            if (item->property("moduleID").toString() == id)
                return test::namedItems(item, name).value(0);
        return nullptr;
    }
    QPoint centre(QQuickItem* item)
    {
        // The window's content starts at the scene's origin, so scene coordinates serve as window
        // coordinates for the mouse events.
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
    // No process and no quit callback are supplied, so these tests show the offer to restart
    // without carrying it out.
    KorvelAppLanguage language{defaults, "en", "de", {}, {}};
    QQmlEngine engine;
    QQuickWindow window;
    // Declared last and so destroyed first, while the engine, the window and the objects its
    // bindings use still exist.
    std::unique_ptr<QQuickItem> view;
};

TEST_F(KorvletsPage, SwitchesAndDisplaysWriteTheirSettingsAtOnce)
{
    // Guards the click below: on a switch that was already on, it would turn the module off.
    ASSERT_FALSE(preferences.values().enabledIDs.contains("notes"));
    click(inRow("notes", "korvletSwitch"));
    EXPECT_TRUE(preferences.values().enabledIDs.contains("notes"));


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
    // Reads the store itself as well, since isEnabled alone would not show that the change was
    // written.
    const auto stored = defaults.value(QLatin1String(KorvelDisplayPreferences::storageKey));
    ASSERT_TRUE(stored.has_value());
    EXPECT_NE(stored->dump().find("SECOND"), std::string::npos);
}

// A colour well opens Qt's colour dialog in a window of its own; the colours picked there show
// on the glyph at once but are stored only by OK, while Cancel or Escape leaves the stored
// settings as they were. The user's keys go to the dialog's own fields and buttons.
TEST_F(KorvletsPage, TheColourDialogShowsEachPickAndStoresOnlyWhatIsAccepted)
{
    const auto document = [&] {
        const auto stored = defaults.value(QLatin1String(KorvelPreferences::storageKey));
        return stored ? stored->dump() : std::string("<none>");
    };
    QQuickItem* reset = named("resetIconColors").value(0);
    QQuickItem* well = inRow("calendar", "korvletColorWell");
    QQuickItem* glyph = inRow("calendar", "korvletGlyph");
    ASSERT_TRUE(reset && well && glyph);
    // Must be built from the same fractions as in row(), because some comparisons below are exact.
    const QColor accent = QColor::fromRgbF(0.55f, 0.86f, 0.76f);
    // Checks visibility because a closed dialog may remain among the top-level widgets until it is
    // deleted.
    const auto shownDialog = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QColorDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        return static_cast<QColorDialog*>(nullptr);
    };
    // The accepted case has to come last: each round expects the accent and a disabled reset
    // button at its start, which holds as long as nothing has been stored.
    const struct {
        const char* name;
        bool byKeyboard;
        const char* answer; // the dialog's button, or Escape
        const char* typed;  // into the dialog's field of the colour's hexadecimal form
    } cases[] = {
        {"clicked, cancelled", false, "Cancel", "#203040"},
        {"Space, Escape", true, "Escape", "#402030"},
        {"clicked, OK", false, "OK", "#304020"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = document();
        if (c.byKeyboard) {
            // Space goes to the item with the focus, so the well has to hold it first.
            well->forceActiveFocus();
            QTest::keyClick(&window, Qt::Key_Space);
        } else {
            click(well);
        }
        EXPECT_EQ(document(), before) << "opening stores nothing";
        ASSERT_TRUE(test::pumpUntil([&] { return shownDialog() != nullptr; }));
        QColorDialog* dialog = shownDialog();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("CALENDAR icon color"));
        // Compared at 8 bits a channel, as a fraction such as 0.55 (140.25 of 255) has no exact
        // form there.
        EXPECT_EQ(dialog->currentColor().rgb(), accent.rgb());
        // An exact comparison: had the dialog's rounded colour been passed back on opening, the
        // glyph would no longer match the accent's fractions.
        EXPECT_EQ(glyph->property("tint").value<QColor>(), accent) << "opening picks nothing";
        EXPECT_FALSE(reset->isEnabled());

        QLineEdit* hex = nullptr;
        // The field is recognised by the leading # of its text, which sets it apart from the
        // dialog's other inputs.
        for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
            if (field->text().startsWith(QLatin1Char('#')))
                hex = field;
        ASSERT_TRUE(hex);
        // With the old text selected, the first typed key replaces it.
        hex->selectAll();
        QTest::keyClicks(hex, QString::fromLatin1(c.typed));
        const QColor typed(QString::fromLatin1(c.typed));
        EXPECT_EQ(glyph->property("tint").value<QColor>().rgb(), typed.rgb()) << "each pick shows at once";
        EXPECT_EQ(well->property("color").value<QColor>().rgb(), typed.rgb());
        EXPECT_EQ(document(), before) << "a pick is not stored before OK";

        if (QLatin1String(c.answer) == QLatin1String("Escape")) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            QPushButton* answer = nullptr;
            // Button texts may contain an & that marks the shortcut letter, so it is removed
            // before comparing.
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text().remove(QLatin1Char('&')) == QLatin1String(c.answer))
                    answer = button;
            ASSERT_TRUE(answer);
            answer->click();
        }
        // The answer takes effect as the dialog closes, so the results are read after it is gone.
        ASSERT_TRUE(test::pumpUntil([&] { return shownDialog() == nullptr; }));
        if (QLatin1String(c.answer) == QLatin1String("OK")) {
            // Has to stop the test if the entry is missing, since at() throws for an absent key.
            ASSERT_TRUE(preferences.storedValues().iconColors.contains("calendar"));
            EXPECT_EQ(preferences.storedValues().iconColors.at("calendar").toColor().rgb(), typed.rgb());
            EXPECT_EQ(preferences.storedValues().iconColors.at("calendar").alpha, 1);
            EXPECT_EQ(glyph->property("tint").value<QColor>().rgb(), typed.rgb());
            EXPECT_TRUE(reset->isEnabled());
        } else {
            EXPECT_EQ(document(), before);
            EXPECT_EQ(glyph->property("tint").value<QColor>(), accent);
            EXPECT_TRUE(preferences.values().iconColors.empty());
        }
    }
    // The reset button is enabled by the colour stored in the last case, and goes back to disabled
    // once no colour is left.
    click(reset);
    EXPECT_TRUE(preferences.values().iconColors.empty());
    EXPECT_FALSE(reset->isEnabled());
}

TEST_F(KorvletsPage, DraggingARowReordersTheModules)
{
    QQuickItem* area = inRow("calendar", "korvletDragArea");
    ASSERT_TRUE(area);
    const QPoint start = centre(area);
    QTest::mousePress(&window, Qt::LeftButton, {}, start);
    // Moves in steps of 5 points with a pause after each, like a hand would, so the drag is
    // recognised and followed. The full 60 points carry the row one slot down.
    for (int dy = 5; dy <= 60; dy += 5)
        QTest::mouseMove(&window, start + QPoint(0, dy), 10);
    // Checked with the button still down: the order is written during the drag, not on release.
    EXPECT_EQ(preferences.values().orderedIDs.mid(0, 3), (QStringList{"calculator", "calendar", "notes"}));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, start + QPoint(0, 60));
    // Gives the event loop time to deal with the release before the row's dragged state is read.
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
    // The function choose belongs to the item that contains the note, so it is reached through the
    // note's parent.
    QQuickItem* settings = note->parentItem();
    // Functions declared in QML take their arguments as QVariant, hence the double wrapping.
    // Calling choose directly spares the test from opening a menu.
    QMetaObject::invokeMethod(settings, "choose", Q_ARG(QVariant, QVariant(QStringLiteral("es"))));
    EXPECT_EQ(language.overrideCode(), "es");
    // The note and the restart row take turns: the row appears while a newly picked language
    // awaits a restart.
    EXPECT_TRUE(restart->isVisible());
    EXPECT_FALSE(note->isVisible());
    // An empty code stands for the system's language and removes the key, after which the note is
    // back.
    QMetaObject::invokeMethod(settings, "choose", Q_ARG(QVariant, QVariant(QString())));
    EXPECT_FALSE(defaults.contains(QStringLiteral("AppleLanguages")));
    EXPECT_TRUE(note->isVisible());
}

} // namespace
} // namespace korvel
