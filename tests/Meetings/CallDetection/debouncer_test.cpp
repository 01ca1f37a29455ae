/*
 * Checks the debouncer's rules as a table, without timers or threads. Each case replays its timed
 * reports into a new debouncer, then compares the call it holds and the time its last update
 * returned. All times are seconds after one common start.
 */
#include "Meetings/CallDetection/MeetingCallDebouncer.h"
#include "tests/Meetings/CallDetection/CallDetectionSamples.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

using korvel::test::kZoom;
using korvel::test::kSlack;
using korvel::test::kStart;
using korvel::test::afterStart;

// One report: at `time`, these applications hold the microphone.
struct Report {
    double time;
    std::vector<MeetingCallApp> holders;
};

} // namespace

TEST(MeetingCallDebouncer, AcceptsAfterThreeSecondsHeldAndEndsAfterTwentyFree)
{
    struct Case {
        const char* name;
        std::vector<Report> reports;
        std::optional<MeetingDetectedCall> expected;
        std::optional<double> nextChange; // what the last update returned
    };
    const auto call = [](const MeetingCallApp& app, double start) {
        return std::optional<MeetingDetectedCall>(MeetingDetectedCall{app.name, app.bundleIdentifier, afterStart(start)});
    };
    // The next change counts from the start of the current hold or gap. With zoom held at 0, free
    // at 2.9 and held again at 3.5, the first hold is lost and acceptance moves to 3.5 + 3 = 6.5.
    // Inside a call, a gap that began at 10 ends it at 10 + 20 = 30, however often it is reported
    // meanwhile.
    const Case cases[] = {
        {"held 2.9 s", {{0, {kZoom}}, {2.9, {kZoom}}}, std::nullopt, 3.0},
        {"held 2.9 s then released", {{0, {kZoom}}, {2.9, {}}, {3.5, {kZoom}}}, std::nullopt, 6.5},
        {"held 3 s starts where the holding began", {{1, {kZoom}}, {2, {kZoom}}, {4, {kZoom}}}, call(kZoom, 1), std::nullopt},
        {"19 s gap inside a call keeps it", {{0, {kZoom}}, {3, {kZoom}}, {10, {}}, {29, {}}, {29.5, {kZoom}}},
         call(kZoom, 0), std::nullopt},
        {"19 s into a gap", {{0, {kZoom}}, {3, {kZoom}}, {10, {}}, {29, {}}}, call(kZoom, 0), 30.0},
        {"20 s gap ends it", {{0, {kZoom}}, {3, {kZoom}}, {10, {}}, {30, {}}}, std::nullopt, std::nullopt},
        {"moved to another holder, same start", {{0, {kZoom}}, {3, {kZoom}}, {8, {kSlack}}}, call(kSlack, 0), std::nullopt},
        {"stays while its application is among the holders", {{0, {kZoom}}, {3, {kZoom}}, {8, {kSlack, kZoom}}},
         call(kZoom, 0), std::nullopt},
        {"back after a short gap with another holder moves it", {{0, {kZoom}}, {3, {kZoom}}, {5, {}}, {9, {kSlack}}},
         call(kSlack, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        MeetingCallDebouncer debouncer;
        std::optional<ReferenceDate> next;
        for (const Report& report : c.reports)
            next = debouncer.update(report.holders, afterStart(report.time));
        // Only the state after the last report is compared; the values returned by earlier updates
        // are overwritten.
        EXPECT_EQ(debouncer.call, c.expected) << c.name;
        EXPECT_EQ(next, c.nextChange ? std::optional(afterStart(*c.nextChange)) : std::nullopt) << c.name;
    }
}
