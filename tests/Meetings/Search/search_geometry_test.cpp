/*
 * Checks the search window's content and minimum sizes for several screen frames, and its centred
 * position.
 */
#include "Meetings/Search/MeetingSearchWindowGeometry.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

TEST(MeetingSearchWindowGeometry, SizesFollowTheScreen)
{
    struct Case {
        std::optional<QRect> visibleFrame;
        QSize content;
        QSize minimum;
    };
    const Case cases[] = {
        {QRect(0, 25, 1440, 875), {1000, 720}, {860, 600}},
        {QRect(0, 0, 900, 600), {852, 552}, {852, 552}},
        {std::nullopt, {1000, 720}, {860, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(meetingSearchWindowSize(c.visibleFrame), (MeetingSearchWindowSize{c.content, c.minimum}));
    // Across, 100 + (1440 - 1000) / 2 is 320; down, (875 - 720) / 2 is 77.5, expected as 78.
    EXPECT_EQ(centredOrigin(QRect(100, 0, 1440, 875), QSize(1000, 720)), QPoint(320, 78));
}

} // namespace
} // namespace korvel
