/*
 * Checks the parts of the media view that need neither a window nor a store: the text rules, which
 * depend on their arguments alone, and the scrub state, which lets a drag override the store's
 * progress. The scrub test follows one drag from start to release, reading the fraction and the
 * seek signals.
 */
#include "Modules/Media/MediaScrubState.h"
#include "Modules/Media/MediaViewRules.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <limits>

using namespace korvel;

// Fractions of a second are cut, not rounded, and minutes never roll over into hours: 3725 = 62 ×
// 60 + 5 reads 62:05. Values that are negative, not finite or too large for a 64-bit integer read
// 0:00.
TEST(MediaViewRules, FormatTimeReadsWholeMinutesAndSecondsAndZeroForUnusableValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {59.9, "0:59"}, {60, "1:00"}, {3725, "62:05"}, {0, "0:00"}, {-1, "0:00"},
        {std::nan(""), "0:00"}, {inf, "0:00"}, {-inf, "0:00"},
        {1e300, "0:00"},        // past a 64-bit second count
        {9.2e18, "153333333333333333:20"}, // still within it
    };
    for (const auto& c : cases)
        EXPECT_EQ(MediaViewRules::formatTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(MediaViewRules, SourceLabelAndHeadlines)
{
    EXPECT_EQ(MediaViewRules::sourceLabel("Spotify"), "SPOTIFY");
    EXPECT_EQ(MediaViewRules::sourceLabel(""), "NOW PLAYING");
    EXPECT_EQ(MediaViewRules::headline(true), "Playing, out of view.");
    EXPECT_EQ(MediaViewRules::headline(false), "Ready when you are.");
    EXPECT_EQ(MediaViewRules::playPauseLabel(true), "Pause");
    EXPECT_EQ(MediaViewRules::playPauseLabel(false), "Play");
    EXPECT_FALSE(MediaViewRules::canRetrySpectrum(false));
}

TEST(MediaScrubState, FollowsTheStoreUntilDraggedAndSeeksOnceWithTheStartingPlayingState)
{
    MediaScrubState scrub;
    QSignalSpy seeks(&scrub, &MediaScrubState::seekRequested);
    scrub.setProgress(0.15);
    EXPECT_EQ(scrub.fraction(), 0.15);
    EXPECT_EQ(scrub.elapsedText(200, 30), "0:30");

    scrub.begin(true);
    scrub.move(0.5);
    scrub.setProgress(0.2); // the clock goes on; the slider stays under the finger
    EXPECT_EQ(scrub.fraction(), 0.5);
    // During a drag the text comes from the slider, 0.5 × 200 = 100 s, and the 40 s passed in is
    // ignored; when idle it is the other way round.
    EXPECT_EQ(scrub.elapsedText(200, 40), "1:40");
    scrub.begin(false); // a second begin doesn't replace the starting state
    scrub.move(1.7);
    EXPECT_EQ(scrub.fraction(), 1.0);
    scrub.move(0.5);
    scrub.end();
    // The first end has finished the drag, so this one must not seek again.
    scrub.end();
    ASSERT_EQ(seeks.size(), 1);
    EXPECT_EQ(seeks[0][0].toDouble(), 0.5);
    EXPECT_EQ(seeks[0][1].toBool(), true);
    EXPECT_FALSE(scrub.isScrubbing());

    scrub.setProgress(0.21);
    EXPECT_EQ(scrub.fraction(), 0.21);
    scrub.move(0.9); // not dragging: ignored
    EXPECT_EQ(scrub.fraction(), 0.21);
}
