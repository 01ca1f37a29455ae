/*
 * Checks the tray's selection rules as plain state, without a window or a store. Presses, clicks,
 * select-all, prune and clear change a set of row ids and an optional anchor, the row from which a
 * shift press measures its range. A table runs its steps on a fresh selection and compares both
 * values at the end. A plain press on an already selected row leaves the narrowing to the click,
 * so that a drag begun by that press can still carry the whole selection, which the last tests
 * check.
 */
#include "Modules/FileTray/FileTraySelection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace korvel {
namespace {

// Row n of a seven-row tray.
QUuid row(int n) { return QUuid(uint(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }
// The list order is the tray order that ranges and drags follow. Numbering starts at 1 because
// row(0) would be the null UUID.
const QList<QUuid> kTray = {row(1), row(2), row(3), row(4), row(5), row(6), row(7)};

// A set, so the order of the numbers does not matter; an empty list stands for no selection.
QSet<QUuid> rows(std::initializer_list<int> numbers)
{
    QSet<QUuid> out;
    for (int n : numbers)
        out.insert(row(n));
    return out;
}

// The steps start from an empty selection without an anchor; an anchor of nullopt means that none
// may be left afterwards.
struct SelectionCase {
    std::string name;
    std::function<void(FileTraySelection&)> steps;
    QSet<QUuid> ids;
    std::optional<QUuid> anchor;
};

class Selection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(Selection, EndsWithTheSelectedRowsAndAnchor)
{
    FileTraySelection selection;
    GetParam().steps(selection);
    EXPECT_EQ(selection.ids, GetParam().ids);
    EXPECT_EQ(selection.anchor, GetParam().anchor);
}

// The two flags of press and click are command first, then shift.
INSTANTIATE_TEST_SUITE_P(
    FileTray, Selection,
    ::testing::Values(
        SelectionCase{"PlainPressAndClickSelectsTheRowAlone",
                      [](auto& s) {
                          s.press(row(3), kTray, false, false);
                          s.click(row(3), false, false);
                      },
                      rows({3}), row(3)},
        SelectionCase{"PlainPressOnASelectedRowKeepsTheSelectionUntilTheClick",
                      [](auto& s) {
                          s.press(row(2), kTray, true, false);
                          s.press(row(4), kTray, true, false);
                          // Rows 2 and 4 are selected by now. Narrowing to row 4 on this press
                          // would make it impossible to drag both.
                          s.press(row(4), kTray, false, false);
                      },
                      rows({2, 4}), row(4)},
        SelectionCase{"TheClickAfterThatPressKeepsOnlyTheRow",
                      [](auto& s) {
                          s.press(row(2), kTray, true, false);
                          s.press(row(4), kTray, true, false);
                          s.press(row(4), kTray, false, false);
                          // The release without a drag settles it: row 2 goes and row 4 stays.
                          s.click(row(4), false, false);
                      },
                      rows({4}), row(4)},
        SelectionCase{"ShiftPressSelectsTheRangeFromTheAnchor",
                      [](auto& s) {
                          s.press(row(2), kTray, false, false);
                          // The range runs from 2 to 5 with both ends included, and the anchor
                          // stays at 2 rather than moving to the pressed row.
                          s.press(row(5), kTray, false, true);
                      },
                      rows({2, 3, 4, 5}), row(2)},
        SelectionCase{"ShiftPressUpwardsSelectsTheRangeToo",
                      [](auto& s) {
                          s.press(row(5), kTray, false, false);
                          s.press(row(2), kTray, false, true);
                      },
                      rows({2, 3, 4, 5}), row(5)},
        SelectionCase{"ShiftCommandPressAddsTheRangeToTheSelection",
                      [](auto& s) {
                          s.press(row(2), kTray, false, false);
                          s.press(row(4), kTray, false, true);
                          // Put in directly, because a press on row 7 would move the anchor away
                          // from row 2.
                          s.ids.insert(row(7));
                          // Adds rows 2 to 5 to what is there, so row 7 outside the range
                          // survives; with shift alone it would be dropped.
                          s.press(row(5), kTray, true, true);
                      },
                      rows({2, 3, 4, 5, 7}), row(2)},
        SelectionCase{"ShiftPressReplacesAnEarlierRange",
                      [](auto& s) {
                          s.press(row(3), kTray, false, false);
                          s.press(row(6), kTray, false, true);
                          // Measured from row 3 again, not from row 6: the range 3 to 6 shrinks to
                          // 3 and 4, and rows 5 and 6 are let go.
                          s.press(row(4), kTray, false, true);
                      },
                      rows({3, 4}), row(3)},
        SelectionCase{"ShiftPressWithoutAnchorActsAsAPlainPress",
                      [](auto& s) { s.press(row(4), kTray, false, true); }, rows({4}), row(4)},
        SelectionCase{"ShiftCommandPressWithoutAnchorToggles",
                      [](auto& s) { s.press(row(4), kTray, true, true); }, rows({4}), row(4)},
        SelectionCase{"ShiftPressWithAnAnchorGoneFromTheTrayActsAsAPlainPress",
                      [](auto& s) {
                          // Row 9 is not in the tray, so no range can be measured from it; the
                          // press then selects row 4 alone and makes it the new anchor.
                          s.anchor = row(9);
                          s.press(row(4), kTray, false, true);
                      },
                      rows({4}), row(4)},
        SelectionCase{"CommandPressOnTheOnlySelectedRowEmptiesButAnchorsIt",
                      [](auto& s) {
                          s.press(row(3), kTray, false, false);
                          // Toggles row 3 off, yet it stays the anchor, so a following shift press
                          // still has a row to start from.
                          s.press(row(3), kTray, true, false);
                      },
                      rows({}), row(3)},
        SelectionCase{"CommandClickChangesNothingOnRelease",
                      [](auto& s) {
                          s.press(row(2), kTray, true, false);
                          s.press(row(5), kTray, true, false);
                          // The press has already toggled row 5 on. A click that toggled as well
                          // would take it out again.
                          s.click(row(5), true, false);
                      },
                      rows({2, 5}), row(5)},
        SelectionCase{"SelectAllKeepsAnExistingAnchor",
                      [](auto& s) {
                          s.press(row(5), kTray, false, false);
                          s.selectAll(kTray);
                      },
                      rows({1, 2, 3, 4, 5, 6, 7}), row(5)},
        SelectionCase{"SelectAllAnchorsTheFirstRowWithoutAnchor", [](auto& s) { s.selectAll(kTray); },
                      rows({1, 2, 3, 4, 5, 6, 7}), row(1)},
        SelectionCase{"SelectAllOnAnEmptyTrayLeavesNoAnchor", [](auto& s) { s.selectAll({}); }, rows({}),
                      std::nullopt},
        SelectionCase{"PruneDropsGoneRowsAndTheirAnchor",
                      [](auto& s) {
                          s.selectAll(kTray);
                          // Select-all had anchored row 1, which is not among the remaining rows,
                          // so the anchor goes with it instead of passing to row 2.
                          s.prune({row(2), row(3)});
                      },
                      rows({2, 3}), std::nullopt},
        SelectionCase{"PruneKeepsAnAnchorStillInTheTray",
                      [](auto& s) {
                          s.press(row(3), kTray, false, false);
                          s.press(row(5), kTray, true, false);
                          // The command press moved the anchor from row 3 to row 5, and row 5 is
                          // gone here, so the anchor is dropped while row 3 stays selected. Row 1
                          // is in the tray but was never selected, and pruning does not add it.
                          s.prune({row(1), row(3)});
                      },
                      rows({3}), std::nullopt},
        SelectionCase{"ClearEmptiesAndForgetsTheAnchor",
                      [](auto& s) {
                          s.selectAll(kTray);
                          s.clear();
                      },
                      rows({}), std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(FileTraySelectionDrag, FromASelectedRowDragsTheWholeSelectionInTrayOrder)
{
    FileTraySelection selection;
    // Row 4 is selected before row 2 on purpose: the drag must return 2, 4 as the tray has them,
    // not the order of the presses.
    selection.press(row(4), kTray, true, false);
    selection.press(row(2), kTray, true, false);
    selection.press(row(4), kTray, false, false);
    EXPECT_EQ(selection.drag(row(4), kTray), (QList<QUuid>{row(2), row(4)}));
    EXPECT_EQ(selection.ids, rows({2, 4}));
}

TEST(FileTraySelectionDrag, FromAnUnselectedRowDragsThatRowAlone)
{
    FileTraySelection selection;
    selection.press(row(2), kTray, true, false);
    // Row 6 was never pressed, so drag itself has to replace the selection and move the anchor;
    // what is highlighted then matches what is being dragged.
    EXPECT_EQ(selection.drag(row(6), kTray), QList<QUuid>{row(6)});
    EXPECT_EQ(selection.ids, rows({6}));
    EXPECT_EQ(selection.anchor, row(6));
}

} // namespace
} // namespace korvel
