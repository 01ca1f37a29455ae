/*
 * Checks two decisions of the pointer watch without an X server: whether a turn is reported at
 * all, and whether a waiting turn absorbs the next one. A turn bundles the kinds of event seen,
 * the last root position and the button state. Both tests build their turns with one helper and
 * pass them to plain functions, so no thread or event loop takes part.
 */
#include "Platform/DisplayServer/X11PointerWatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvel {
namespace {

// X.h's state bits, spelled out: its macros (None, Unsorted …) would reach the next test files of
// a unity batch.
constexpr unsigned int kShiftMask = 1u << 0;
constexpr unsigned int kButton1Mask = 1u << 8;
constexpr unsigned int kButton2Mask = 1u << 9;
constexpr unsigned int kButton3Mask = 1u << 10;

// Sets one flag per kind, at that kind's index in kPointerDeliveryOrder. The order in which
// `kinds` are listed therefore does not matter, and a kind absent from that table would set no
// flag. `buttons` takes the whole X state, modifier bits included.
PointerTurn turnOf(std::initializer_list<PointerEventType> kinds, QPoint at, unsigned int buttons = 0)
{
    PointerTurn turn;
    for (PointerEventType kind : kinds) {
        for (std::size_t i = 0; i < kPointerDeliveryOrder.size(); ++i)
            turn.kinds[i] = turn.kinds[i] || kPointerDeliveryOrder[i] == kind;
    }
    turn.root = at;
    turn.buttons = buttons;
    return turn;
}

TEST(PointerTurn, OnlyMovesBetweenQuietPlacesAreDropped)
{
    // Covers x from 0 to 1799, so 400 lies inside and 1900 outside.
    const QRegion quiet(0, 0, 1800, 1080);
    const QPoint inside(400, 500);
    const QPoint edge(1900, 500);
    using enum PointerEventType;
    // Each later row changes one thing from the first, which is dropped: a lone move, no button
    // held, inside the quiet region, after a report from inside it. Only the modifier row is
    // dropped as well, since Shift is no button.
    const struct {
        const char* name;
        PointerTurn turn;
        QRegion quiet;
        // Whether the last turn reported was in the quiet region. While it was not, a move inside
        // must still be reported, or the receiver would go on believing the pointer is outside.
        bool lastReportedQuiet;
        bool reported;
    } cases[] = {
        {"a move inside after one inside", turnOf({mouseMoved}, inside), quiet, true, false},
        {"the first move inside", turnOf({mouseMoved}, inside), quiet, false, true},
        {"a move out of the quiet region", turnOf({mouseMoved}, edge), quiet, true, true},
        {"no quiet region", turnOf({mouseMoved}, inside), QRegion(), true, true},
        {"a press inside", turnOf({leftMouseDown}, inside), quiet, true, true},
        {"a release with a move", turnOf({mouseMoved, rightMouseUp}, inside), quiet, true, true},
        {"a drag inside", turnOf({mouseMoved}, inside, kButton1Mask), quiet, true, true},
        {"a move with the middle button held", turnOf({mouseMoved}, inside, kButton2Mask), quiet, true, true},
        {"a modifier held", turnOf({mouseMoved}, inside, kShiftMask), quiet, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportsPointerTurn(c.turn, c.quiet, c.lastReportedQuiet), c.reported) << c.name;
}

// Waiting turns: moves coalesce while the buttons stay as they were; a press, a release or
// a change of buttons keeps its place in line.
TEST(PointerTurn, WaitingMovesJoinOnlyTurnsWithTheSameButtons)
{
    using enum PointerEventType;
    // Lists the kinds in delivery order, not in the order they were queued, which is how the
    // handler would receive them.
    const auto kindsOf = [](const PointerTurn& turn) {
        std::vector<PointerEventType> kinds;
        for (std::size_t i = 0; i < kPointerDeliveryOrder.size(); ++i) {
            if (turn.kinds[i])
                kinds.push_back(kPointerDeliveryOrder[i]);
        }
        return kinds;
    };
    // Seven turns end up as four: the two free moves, the press with its two drags, the release,
    // and the move with the right button held.
    std::vector<PointerTurn> pending;
    queuePointerTurn(pending, turnOf({mouseMoved}, {10, 10}));
    queuePointerTurn(pending, turnOf({mouseMoved}, {20, 20}));
    // The press carries the state with its button already down. It differs from the waiting moves'
    // 0, so it starts a new turn, and equals that of the drags after it, so they can join.
    queuePointerTurn(pending, turnOf({leftMouseDown}, {20, 20}, kButton1Mask));
    queuePointerTurn(pending, turnOf({mouseMoved}, {30, 30}, kButton1Mask));
    queuePointerTurn(pending, turnOf({mouseMoved}, {40, 40}, kButton1Mask));
    queuePointerTurn(pending, turnOf({leftMouseUp}, {40, 40}));
    queuePointerTurn(pending, turnOf({mouseMoved}, {50, 50}, kButton3Mask));

    // Stops the test on a wrong count, since the checks below index up to the fourth turn.
    ASSERT_EQ(pending.size(), 4u);
    EXPECT_EQ(kindsOf(pending[0]), std::vector{mouseMoved});
    EXPECT_EQ(pending[0].root, QPoint(20, 20)) << "the later move's place";
    EXPECT_EQ(pending[0].buttons, 0u) << "the move before the press is no drag";
    EXPECT_EQ(kindsOf(pending[1]), (std::vector{leftMouseDown, mouseMoved})) << "the drag joins its press";
    EXPECT_EQ(pending[1].root, QPoint(40, 40));
    EXPECT_EQ(kindsOf(pending[2]), std::vector{leftMouseUp});
    // The release left the state at 0, so a move with another button down may not join it.
    EXPECT_EQ(pending[3].buttons, kButton3Mask);
}

} // namespace
} // namespace korvel
