#include "App/Shell/KorvelSettingsWindowSize.h"

#include <gtest/gtest.h>

namespace korvel {
namespace {

using settings_window::InitialSize;

TEST(KorvelSettingsWindowSize, InitialHeightsFromTheScreen)
{
    EXPECT_EQ(settings_window::initialSize(900), (InitialSize{712, 360, 868}));
    EXPECT_EQ(settings_window::initialSize(600), (InitialSize{568, 360, 568}));
    EXPECT_EQ(settings_window::initialSize(400), (InitialSize{480, 360, 480}));
    EXPECT_EQ(settings_window::initialSize(std::nullopt), (InitialSize{680, 360, 680}));
}

TEST(KorvelSettingsWindowSize, ResizeKeepsTheTopEdgeAndFitsBelowIt)
{
    // On this screen the inset area runs from 16 to 884; 28 of chrome, a least content height of 360.
    const QRect screen(0, 0, 1440, 900);
    const struct {
        QRect frame;
        double content;
        std::optional<QRect> expected;
        QRect area;
    } cases[] = {
        {QRect(400, 100, 584, 740), 500, QRect(400, 100, 584, 528), screen},
        // Taller than the room below the top: the room there is, and the page scrolls.
        {QRect(400, 100, 584, 528), 1000, QRect(400, 100, 584, 784), screen},
        {QRect(400, 480, 584, 400), 600, QRect(400, 480, 584, 404), screen},
        {QRect(400, 100, 584, 528), 499.5, std::nullopt, screen},
        // Outside the area: back in, and no further than that.
        {QRect(400, -40, 584, 528), 500, QRect(400, 16, 584, 528), screen},
        {QRect(400, 700, 584, 400), 600, QRect(400, 496, 584, 388), screen},
        // A page shorter than the least height gets that height, and it has to fit as well.
        {QRect(400, 100, 584, 528), 100, QRect(400, 100, 584, 388), screen},
        {QRect(400, 700, 584, 400), 100, QRect(400, 496, 584, 388), screen},
        {QRect(400, 860, 584, 400), 100, QRect(400, 496, 584, 388), screen},
        // An area lower than the least height: all of it.
        {QRect(400, 100, 584, 400), 600, QRect(400, 16, 584, 284), QRect(0, 0, 1440, 316)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings_window::resizedFrame(c.frame, 28, c.content, 360, c.area), c.expected)
            << "top " << c.frame.top() << ", content " << c.content;
}

// Whatever the pages ask, a window inside the area keeps its top edge and stays inside, never
// shorter than the least height it takes.
TEST(KorvelSettingsWindowSize, TabChangesNeverMoveAWindowOnScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    for (int top = 16; top + 388 <= 1064; top += 12) {
        QRect frame(668, top, 584, 388);
        for (const double content : {874.0, 928.0, 542.0, 269.0, 1023.0, 404.0, 360.0, 2400.0, 120.0}) {
            if (const auto resized = settings_window::resizedFrame(frame, 28, content, 360, screen))
                frame = *resized;
            EXPECT_EQ(frame.top(), top) << content;
            EXPECT_GE(frame.height(), 388) << top << " " << content;
            EXPECT_LE(frame.top() + frame.height(), 1064) << top << " " << content;
        }
    }
}

} // namespace
} // namespace korvel
