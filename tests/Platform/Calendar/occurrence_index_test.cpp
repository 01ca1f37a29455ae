/*
 * Compares the index with a plain scan over the same entries, using OccurrenceWindow::overlaps()
 * as the measure. Entries are added, finish() is called, and only then are windows looked up.
 */
#include "Platform/Calendar/OccurrenceIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace korvel;

TEST(OccurrenceIndex, FindsExactlyTheOverlappingEntriesByStartWhateverTheirLength)
{
    constexpr double kDay = 86400;
    std::vector<std::pair<double, double>> entries = {
        {-400 * kDay, 400 * kDay}, // a long one around everything
        {10 * kDay, 10 * kDay},    // no time, at the start of a day
        {10 * kDay - 3600, 10 * kDay}, // ends where a day starts
        {9 * kDay, 12 * kDay},     // three days
        {11 * kDay, 11 * kDay + 1},
        {3 * kDay, 3 * kDay - 50}, // an end before its start lasts no time
    };
    // The fixed seed repeats the same entries on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> start(0, 30 * kDay);
    std::uniform_real_distribution<double> length(0, 5 * kDay);
    for (int index = 0; index < 2000; ++index) {
        // Rounding down to 900 seconds makes starts coincide and puts some on the edges of the day
        // windows. Every third entry lasts no time.
        const double from = std::floor(start(random) / 900) * 900;
        entries.emplace_back(from, from + (index % 3 == 0 ? 0.0 : std::floor(length(random) / 900) * 900));
    }
    OccurrenceIndex<int> index;
    for (int id = 0; id < int(entries.size()); ++id)
        index.add(entries[std::size_t(id)].first, entries[std::size_t(id)].second, id);
    index.finish();

    std::vector<OccurrenceWindow> windows;
    for (int day = -2; day < 33; ++day)
        windows.push_back({day * kDay, (day + 1) * kDay});
    windows.push_back({10 * kDay, 10 * kDay + 1});
    windows.push_back({-500 * kDay, 500 * kDay});
    // Starts halfway between two quarter hours, so its first edge meets none of the rounded times.
    windows.push_back({5 * kDay + 450, 5 * kDay + 2700});
    for (const OccurrenceWindow& window : windows) {
        std::vector<int> expected;
        for (int id = 0; id < int(entries.size()); ++id) {
            const auto [from, to] = entries[std::size_t(id)];
            // An end before its start is raised to the start: 3 days to 3 days - 50 s counts as
            // the instant at 3 days.
            if (window.overlaps(from, std::max(from, to)))
                expected.push_back(id);
        }
        std::vector<int> found;
        double lastStart = -1e18;
        index.forEachOverlapping(window, [&](const OccurrenceIndex<int>::Entry& entry) {
            EXPECT_GE(entry.start, lastStart); // by start
            lastStart = entry.start;
            found.push_back(entry.payload);
        });
        // Entries arrive by start, while the expected ids were collected in ascending order.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << window.start << " " << window.end;
    }
}
