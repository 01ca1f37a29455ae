/*
 * Checks the two calculations behind reordering: moving an id to a given place in a list, and
 * turning a drag distance into a slot. The current slot is passed in along with the initial one,
 * which is how a row resists flipping back and forth near a boundary.
 */
#include "Settings/Korvlets/KorvletReordering.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvel;

TEST(KorvletReordering, MovesOneIdToItsFinalIndexOrLeavesTheListAlone)
{
    const QStringList abc{"a", "b", "c"};
    // The index is the place the id has after the move: a to 2 in a, b, c gives b, c, a. Index 3
    // is already out of range.
    const struct {
        const char* id;
        qsizetype index;
        QStringList expected;
    } cases[] = {
        {"a", 2, {"b", "c", "a"}},
        {"c", 0, {"c", "a", "b"}},
        {"b", 0, {"b", "a", "c"}},
        {"a", 1, {"b", "a", "c"}},
        {"a", -1, abc},
        {"a", 3, abc},
        {"b", 1, abc},
        {"x", 0, abc},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KorvletReordering::moving(QString::fromLatin1(c.id), c.index, abc), c.expected)
            << c.id << " to " << c.index;
    // Only the first of a repeated id moves.
    EXPECT_EQ(KorvletReordering::moving("a", 2, {"a", "b", "a"}), (QStringList{"b", "a", "a"}));
    EXPECT_EQ(KorvletReordering::moving("a", 0, {}), QStringList());
}

TEST(KorvletReordering, TargetSlotNeedsMoreThanHalfARowPlusFourPoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Rows are 44 points high, so leaving a slot takes more than 22 + 4 = 26 points. From slot 1
    // the way back starts at 44 - 26 = 18: 18.5 stays and 17.5 returns. Infinite distances stop at
    // the ends, NaN keeps the current slot, and an empty list gives 0.
    const struct {
        int current;
        int initialIndex;
        double translation;
        int count;
        int expected;
    } cases[] = {
        {0, 0, 26, 8, 0},
        {0, 0, 26.5, 8, 1},
        {2, 2, -26, 8, 2},
        {2, 2, -26.5, 8, 1},
        {0, 0, 44 + 26.5, 8, 2},
        // Once moved, the row keeps its new slot until it is dragged back past the margin.
        {1, 0, 18.5, 8, 1},
        {1, 0, 17.5, 8, 0},
        {3, 3, 10'000, 8, 7},
        {3, 3, -10'000, 8, 0},
        {3, 3, infinity, 8, 7},
        {3, 3, -infinity, 8, 0},
        {3, 3, nan, 8, 3},
        // A current slot past the end starts from the last row.
        {9, 9, 0, 8, 7},
        {0, 0, 30, 0, 0},
        {0, 0, nan, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KorvletReordering::targetSlot(c.current, c.initialIndex, c.translation, c.count, 44), c.expected)
            << "from " << c.initialIndex << " at " << c.current << " by " << c.translation;
}
