/*
 * Checks how the identifiers of programs become known calling applications. A lookup finds the row
 * for one identifier; application uses such identifiers to choose between the process responsible
 * for a stream and the stream itself; holders turns a list of applications into one without
 * repeats, browsers last.
 */
#include "Meetings/CallDetection/MeetingCallApps.h"
#include "tests/Meetings/CallDetection/CallDetectionSamples.h"

#include <gtest/gtest.h>

using namespace korvel;

namespace {

using korvel::test::kZoom;
using korvel::test::kSlack;
using korvel::test::kFirefox;
// A second browser, needed to check the order among browsers.
const MeetingCallApp kChromium{QStringLiteral("Chromium"), QStringLiteral("org.chromium.Chromium"), true};

} // namespace

TEST(MeetingCallApps, HoldersKeepOneEntryPerApplicationAndPutCallApplicationsFirst)
{
    // Shares its identifier with kZoom but not its name, so entries have to be merged by
    // identifier, and the name shows which of the two was kept.
    const MeetingCallApp zoomHelper{QStringLiteral("Zoom helper"), QStringLiteral("us.zoom"), false};
    struct Case {
        const char* name;
        std::vector<MeetingCallApp> input;
        std::vector<MeetingCallApp> expected;
    };
    // The browser flag alone forms the two groups. In the longest case Chromium is reported first
    // and last: it keeps its first place, ahead of Firefox, but moves behind Slack and Zoom.
    const Case cases[] = {
        {"browser reported first", {kFirefox, kZoom}, {kZoom, kFirefox}},
        {"call application reported first", {kZoom, kFirefox}, {kZoom, kFirefox}},
        {"two clients of one application, the first wins", {kZoom, zoomHelper}, {kZoom}},
        {"order kept within each group", {kChromium, kSlack, kFirefox, kZoom, kChromium}, {kSlack, kZoom, kChromium, kFirefox}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeetingCallApps::holders(c.input), c.expected) << c.name;
}

TEST(MeetingCallApps, LookupMatchesWholeIdentifiersOrTheirDottedExtensions)
{
    struct Case {
        const char* identifier;
        const char* expected; // the row identifier, or null for no match
    };
    // A longer identifier matches only if a dot follows the row's own: us.zoom.xos does, us.zoomer
    // doesn't. Where one row's identifier begins another's, the closer row has to win.
    const Case cases[] = {
        {"us.zoom", "us.zoom"},
        {"us.zoom.xos", "us.zoom"},
        {"us.zoomer", nullptr},
        {"com.microsoft.teams2", "com.microsoft.teams2"}, // row 2 exactly, not row 3 by prefix
        {"com.microsoft.teams", "com.microsoft.teams"},
        {"com.hnc.DiscordPTB.x", "com.hnc.DiscordPTB"}, // row 9, not row 8
        {"com.hnc.DiscordPTBx", nullptr},
        {"", nullptr},
        // Linux identities mapped onto their rows.
        {"zoom", "us.zoom"},
        {"us.zoom.Zoom", "us.zoom"},
        {"teams-for-linux", "com.microsoft.teams2"},
        {"slack", "com.tinyspeck.slackmacgap"},
        {"com.slack.Slack", "com.tinyspeck.slackmacgap"},
        {"firefox-esr", "org.mozilla.firefox"},
        {"org.mozilla.firefox", "org.mozilla.firefox"},
        {"chromium", "org.chromium.Chromium"},
        {"signal-desktop", "org.whispersystems.signal-desktop"},
        {"pavucontrol", nullptr},
    };
    for (const Case& c : cases) {
        const auto found = MeetingCallApps::lookup(QString::fromLatin1(c.identifier));
        // The message after a check is evaluated only when the check fails, so found is read here
        // only if it holds a match.
        if (!c.expected)
            EXPECT_FALSE(found) << c.identifier << " matched " << found->bundleIdentifier.toStdString();
        else
            EXPECT_EQ(found ? found->bundleIdentifier : QString(), QString::fromLatin1(c.expected)) << c.identifier;
    }
    // The table compares identifiers alone; these lines check that a Linux name also brings the
    // row's display name and browser flag.
    EXPECT_EQ(MeetingCallApps::lookup(QStringLiteral("firefox"))->name, QStringLiteral("Firefox"));
    EXPECT_TRUE(MeetingCallApps::lookup(QStringLiteral("firefox"))->isBrowser);
    EXPECT_FALSE(MeetingCallApps::lookup(QStringLiteral("zoom"))->isBrowser);
}

// The responsible application is asked first, then the stream's own identity.
TEST(MeetingCallApps, ApplicationPrefersTheResponsibleApplicationOverTheStream)
{
    const auto app = [](const char* identifier) {
        return std::optional<RunningApplication>(RunningApplication{QString::fromLatin1(identifier), {}});
    };
    const auto id = [](const char* identifier) { return std::optional<QString>(QString::fromLatin1(identifier)); };
    // Both identifiers are known here, so only the order of asking decides, and the responsible
    // application wins.
    EXPECT_EQ(MeetingCallApps::application(app("chromium"), id("zoom")), kChromium);
    EXPECT_EQ(MeetingCallApps::application(app("bash"), id("zoom")), kZoom) << "an unknown parent leaves the stream";
    EXPECT_EQ(MeetingCallApps::application(std::nullopt, id("com.slack.Slack")), kSlack);
    EXPECT_EQ(MeetingCallApps::application(app("bash"), std::nullopt), std::nullopt);
    // An identity that is present but unknown gives the same result as none.
    EXPECT_EQ(MeetingCallApps::application(app("bash"), id("parecord")), std::nullopt);
}
