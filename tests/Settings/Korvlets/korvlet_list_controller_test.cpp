/*
 * Drives the module list's controller with gestures, menu moves and colour picks, and checks what
 * reaches the preferences. A drag begins with gestureChanged and closes with gestureEnded; a
 * cancel or the application turning inactive puts the stored order back and leaves the state at
 * ignoring until that gesture ends. The order on display is derived from the stored one by
 * dropping ids without a row and adding rows it lacks at the end. The tests count valuesChanged or
 * compare stored values to tell a write from a change that is merely shown.
 */
#include "Core/UserDefaults.h"
#include "Settings/KorvelSettingsController.h"
#include "Settings/Korvlets/KorvletSettingsListController.h"
#include "Shared/Preferences/KorvelPreferences.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <optional>

namespace korvel {
namespace {

using State = KorvletSettingsListController::State;

KorvletDescriptor row(const char* id) { return KorvletDescriptor{id, id, {}, {}, Qt::red}; }

class KorvletList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The stored order lacks "c" and keeps an id no row has.
        preferences.update([](KorvelPreferencesValues& values) { values.orderedIDs = {"b", "zombie", "a", "d"}; });
    }
    QStringList stored() const { return preferences.values().orderedIDs; }

    // The order of these members matters: the preferences are built on the defaults and the list
    // on the preferences, and destruction runs the other way round.
    MemoryUserDefaults defaults;
    KorvelPreferences preferences{defaults};
    KorvletSettingsListController list{&preferences, {row("a"), row("b"), row("c"), row("d")}};
};

TEST_F(KorvletList, ADragWritesTheWholeOrderOnlyWhenItsSlotChanges)
{
    // From the stored b, zombie, a, d the unknown id drops out, and c, which the stored order
    // lacks, comes last.
    ASSERT_EQ(list.order(), (QStringList{"b", "a", "d", "c"}));
    QSignalSpy writes(&preferences, &KorvelPreferences::valuesChanged);
    list.gestureChanged("b", 0, 4);
    // With the 44-point rows of the reordering tests the margin is 44 / 2 + 4 = 26: 20 falls short
    // of it and 27 passes it.
    list.gestureChanged("b", 3, 20);
    EXPECT_EQ(list.state(), State::dragging);
    EXPECT_EQ(writes.count(), 0);
    list.gestureChanged("b", 3, 27);
    EXPECT_EQ(stored(), (QStringList{"a", "b", "d", "c"})) << "the full display order, unknown ids gone";
    // The second slot would need more than 44 + 26 = 70 points, so neither of these two steps
    // writes again.
    list.gestureChanged("b", 3, 40);
    list.gestureChanged("b", 3, 50);
    EXPECT_EQ(writes.count(), 1);
    // The dragged row follows the pointer from where it began.
    EXPECT_EQ(list.draggedInitialIndex(), 0);
    EXPECT_EQ(list.translationY(), 50);
    // 200 points reach beyond the last row, so the slot is held at 3, the end of the list.
    list.gestureChanged("b", 3, 200);
    EXPECT_EQ(stored(), (QStringList{"a", "d", "c", "b"}));
    // The order was written during the drag, so a completed gesture has nothing left to change.
    list.gestureEnded("b", true);
    EXPECT_EQ(list.state(), State::idle);
    EXPECT_EQ(stored(), (QStringList{"a", "d", "c", "b"}));
}

TEST_F(KorvletList, EscapeWithTheButtonHeldRestoresTheStoredOrderAndIgnoresTheRestOfThatGesture)
{
    const QStringList before = stored();
    // The row starts in slot 1 and moves down one, which stores b, d, a, c and loses the unknown
    // id for now.
    list.gestureChanged("a", 0, 60);
    ASSERT_NE(stored(), before);
    list.cancelDrag();
    EXPECT_EQ(stored(), before) << "unknown ids and missing ids as they were";
    EXPECT_EQ(list.state(), State::ignoring);

    // The button is still down, so moves keep arriving; neither the cancelled row nor another one
    // may start a new drag before gestureEnded.
    list.gestureChanged("a", 0, -80);
    list.gestureChanged("d", 0, -80);
    EXPECT_EQ(stored(), before);
    // Menu moves work while ignoring.
    list.move("a", -1);
    // The menu move starts from the restored order b, a, d, c and gives a, b, d, c, which the next
    // drag builds on.
    EXPECT_EQ(list.order().first(), "a");
    list.gestureEnded("a", true);
    EXPECT_EQ(list.state(), State::idle);

    // The next drag works normally.
    list.gestureChanged("d", 0, 60);
    EXPECT_EQ(list.order(), (QStringList{"a", "b", "c", "d"}));
}

TEST_F(KorvletList, TurningInactiveOrAnInterruptedGestureRestoresTheOrder)
{
    const QStringList before = stored();
    list.gestureChanged("a", 0, 60);
    list.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(list.state(), State::dragging);
    // The button may still be held at this point, hence ignoring and not idle: the rest of the
    // gesture has yet to arrive.
    list.applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(list.state(), State::ignoring);
    // Reports success, yet it merely ends the ignoring; the restored order stays.
    list.gestureEnded("a", true);

    list.gestureChanged("d", 0, -60);
    // An end reported as unsuccessful undoes the reorder like a cancel, but since the gesture is
    // over the state goes straight to idle.
    list.gestureEnded("d", false);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(list.state(), State::idle) << "an interrupted gesture leaves nothing to ignore";
    // A cancel with no drag writes nothing.
    QSignalSpy writes(&preferences, &KorvelPreferences::valuesChanged);
    list.cancelDrag();
    EXPECT_EQ(writes.count(), 0);
}

TEST_F(KorvletList, OtherRowsAndMenuMovesDoNothingWhileDragging)
{
    // Five points change no slot but are enough to make b the dragged row, which shuts out the
    // others.
    list.gestureChanged("b", 0, 5);
    QSignalSpy writes(&preferences, &KorvelPreferences::valuesChanged);
    list.gestureChanged("d", 0, -100);
    list.move("d", -1);
    list.move("a", 1);
    // The end of another row's gesture must not finish the drag of b.
    list.gestureEnded("d", true);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(list.draggedID(), "b");
    list.gestureEnded("b", true);

    // At rest the menu moves one slot and nothing past either end.
    EXPECT_FALSE(list.canMove("b", -1));
    EXPECT_FALSE(list.canMove("c", 1));
    EXPECT_TRUE(list.canMove("c", -1));
    list.move("b", -1);
    list.move("c", 1);
    EXPECT_EQ(writes.count(), 0);
    // The first real move writes the full display order, so the unknown id disappears from the
    // stored list here.
    list.move("c", -1);
    EXPECT_EQ(stored(), (QStringList{"b", "a", "c", "d"}));
    // An id without a row is ignored, so the count stays at the one write made by moving c.
    list.move("gone", 1);
    EXPECT_EQ(writes.count(), 1);
}

// The rows stay put while a drag reorders; the list places each by its slot.
TEST_F(KorvletList, RowsStayPutWhileTheOrderChanges)
{
    KorvletRowsModel& rows = *list.rows();
    // Checks the model's signals and indexes as they change, and aborts the test run on a breach
    // of the model contract.
    QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(rows.count(), 4);
    // The model keeps the order in which the rows were handed over: b sits at 1 here although it
    // comes first in the stored order.
    EXPECT_EQ(rows.index(1).data(KorvletRowsModel::ModuleIDRole), QStringLiteral("b"));
    QSignalSpy moves(&rows, &QAbstractItemModel::rowsMoved);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);
    list.gestureChanged("b", 3, 200);
    list.gestureEnded("b", true);
    EXPECT_EQ(list.indexOf("b"), 3);
    // Reordering shows up in indexOf alone; a move or reset signalled here would disturb the item
    // being dragged.
    EXPECT_EQ(moves.count() + resets.count() + changes.count(), 0);
}

// The settings window's controller hands over its catalogue as the rows, and its preferences.
TEST_F(KorvletList, TakesTheRowsAndPreferencesOfTheSettingsWindow)
{
    KorvelSettingsController settings(&preferences, {row("x"), row("a")}, [] { return false; });
    KorvletSettingsListController fromSettings;
    fromSettings.setSettings(&settings);
    EXPECT_EQ(fromSettings.preferences(), &preferences);
    EXPECT_EQ(fromSettings.rows()->count(), 2);
    // The stored b, zombie and d have no row here, which leaves a; x is not in the stored order
    // and follows it.
    EXPECT_EQ(fromSettings.order(), (QStringList{"a", "x"}));
    fromSettings.setSettings(nullptr);
    EXPECT_EQ(fromSettings.rows()->count(), 0);
    EXPECT_EQ(fromSettings.preferences(), nullptr);
}

TEST_F(KorvletList, ColoursAreStoredOpaqueAndResetTogether)
{
    EXPECT_FALSE(list.hasIconColors());
    // The second argument is the module's default colour, returned while it has no stored one.
    EXPECT_EQ(list.wellColor("a", Qt::red), QColor(Qt::red));
    // The alpha of 0.3 is dropped: the colour is stored with an alpha of 1.
    list.setIconColor("a", QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.3f));
    const PreferenceRGBA stored = preferences.values().iconColors.at("a");
    EXPECT_NEAR(stored.blue, 0.6, 1e-6);
    EXPECT_EQ(stored.alpha, 1);
    EXPECT_TRUE(list.hasIconColors());

    // Monochrome keeps the colours, hidden from the glyph but not from the well.
    preferences.update([](KorvelPreferencesValues& values) { values.iconStyle = IconStyle::monochrome; });
    EXPECT_FALSE(list.usesColorIcons());
    EXPECT_TRUE(list.hasIconColors());
    EXPECT_NEAR(list.wellColor("a", Qt::red).blueF(), 0.6, 1e-6);
    EXPECT_NE(list.glyphColor("a", Qt::red), list.wellColor("a", Qt::red));

    list.resetIconColors();
    EXPECT_TRUE(preferences.values().iconColors.empty());
    EXPECT_FALSE(list.hasIconColors());
}

// A colour being picked shows everywhere but is not written; cancelling puts back the colour
// the module had, writing only when the preferences were stored while it was shown.
TEST_F(KorvletList, APreviewedColourIsShownUnwrittenAndCancelPutsTheOldOneBack)
{
    const auto document = [&] {
        const auto stored = defaults.value(QLatin1String(KorvelPreferences::storageKey));
        return stored ? stored->dump() : std::string();
    };
    const QColor picked = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.3f);
    const struct {
        const char* name;
        std::optional<QColor> own; // the module's colour before the pick
        bool storedMeanwhile;      // a switch is toggled while the dialog shows the pick
    } cases[] = {
        {"no colour of its own", std::nullopt, false},
        {"a colour of its own", QColor(Qt::green), false},
        {"no colour, preferences stored meanwhile", std::nullopt, true},
        {"a colour, preferences stored meanwhile", QColor(Qt::green), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the colour left by the case before, so that each one starts from its own setting.
        list.resetIconColors();
        if (c.own)
            list.setIconColor("a", *c.own);
        const std::string before = document();
        const KorvelPreferencesValues original = preferences.values();

        // Two previews in a row: cancelling must return to the colour before the first, not to
        // this yellow.
        list.previewIconColor("a", Qt::yellow);
        list.previewIconColor("a", picked);
        EXPECT_NEAR(list.glyphColor("a", Qt::red).blueF(), 0.6, 1e-6);
        EXPECT_EQ(list.wellColor("a", Qt::red).alphaF(), 1);
        EXPECT_EQ(document(), before);
        // Storing any setting while a preview is shown may carry the preview along, so cancelling
        // has to put the old colour back in the store too.
        if (c.storedMeanwhile)
            list.setEnabled("c", !list.isEnabled("c"));

        list.cancelIconColor("a");
        EXPECT_EQ(list.glyphColor("a", Qt::red), c.own.value_or(QColor(Qt::red)));
        // Compares the colours alone, because the toggled switch rightly stays changed after the
        // cancel.
        EXPECT_EQ(preferences.values().iconColors, original.iconColors);
        EXPECT_EQ(preferences.storedValues(), preferences.values());
        if (!c.storedMeanwhile) {
            EXPECT_EQ(document(), before);
        }
    }

    // OK stores the pick, once.
    list.resetIconColors();
    list.previewIconColor("a", Qt::yellow);
    list.setIconColor("a", picked);
    // Accepting ends the preview, so a cancel that arrives afterwards must leave the stored pick
    // alone.
    list.cancelIconColor("a");
    EXPECT_NEAR(preferences.storedValues().iconColors.at("a").blue, 0.6, 1e-6);
}

} // namespace
} // namespace korvel
