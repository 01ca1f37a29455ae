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

TEST(KorvelSettingsWindowSize, ResizeKeepsTheTopEdgeInsideTheScreen)
{
    const QRect screen(0, 0, 1440, 900);
    // Content of 1000 with 28 of chrome on a 900 high screen: as high as the inset area allows.
    EXPECT_EQ(settings_window::resizedFrame(QRect(400, 100, 584, 740), 28, 1000, screen), QRect(400, 16, 584, 868));
    EXPECT_EQ(settings_window::resizedFrame(QRect(400, 100, 584, 740), 28, 500, screen), QRect(400, 100, 584, 528));
    // Growing at the bottom of the screen moves the top up, never the bottom past the area.
    EXPECT_EQ(settings_window::resizedFrame(QRect(400, 500, 584, 300), 28, 600, screen), QRect(400, 256, 584, 628));
    EXPECT_EQ(settings_window::resizedFrame(QRect(400, 100, 584, 528), 28, 499.5, screen), std::nullopt);
}

} // namespace
} // namespace korvel
