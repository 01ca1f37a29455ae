/*
 * Checks from two tables which hosts count as meeting hosts and which links are found in free
 * text, in the order they appear.
 */
#include "Platform/Calendar/MeetingLinks.h"

#include <gtest/gtest.h>

using namespace korvel;

TEST(MeetingLinks, MatchesListedHostsAndTheirSubdomainsOnly)
{
    // Case is ignored, and a subdomain must be set off by a dot: "notzoom.us" fails, as does a
    // listed name at the front of another domain. A listed "meet.google.com" does not admit its
    // parent "google.com".
    const std::vector<std::pair<const char*, bool>> cases = {
        {"zoom.us", true},           {"ACME.Zoom.US", true},       {"us02web.zoom.us", true},
        {"zoomgov.com", true},       {"meet.google.com", true},    {"teams.microsoft.com", true},
        {"teams.live.com", true},    {"acme.webex.com", true},     {"whereby.com", true},
        {"meet.jit.si", true},       {"chime.aws", true},          {"app.gotomeeting.com", true},
        {"notzoom.us", false},       {"zoom.us.evil.com", false},  {"google.com", false},
        {"example.org", false},      {"", false},
    };
    for (const auto& [host, expected] : cases)
        EXPECT_EQ(isMeetingHost(QString::fromLatin1(host)), expected) << host;
}

TEST(MeetingLinks, FindsLinksInFreeText)
{
    struct Case {
        const char* text;
        std::vector<const char*> links;
    };
    const std::vector<Case> cases = {
        {"Join at https://acme.zoom.us/j/123?pwd=abc.", {"https://acme.zoom.us/j/123?pwd=abc"}},
        {"see www.example.org/agenda, then meet.google.com/abc-defg-hij",
         {"https://www.example.org/agenda", "https://meet.google.com/abc-defg-hij"}},
        {"(http://example.org/a_(b)) and HTTPS://Teams.Microsoft.com/l/x",
         {"http://example.org/a_(b)", "HTTPS://Teams.Microsoft.com/l/x"}},
        {"mail me at someone@zoom.us or ftp://files.example.org", {}},
        {"no links here", {}},
    };
    for (const Case& c : cases) {
        std::vector<QString> found;
        for (const QUrl& url : findLinks(QString::fromUtf8(c.text)))
            found.push_back(url.toString());
        // Both sides pass through QUrl, which lowercases scheme and host, so only real differences
        // count.
        std::vector<QString> expected;
        for (const char* link : c.links)
            expected.push_back(QUrl(QString::fromUtf8(link)).toString());
        EXPECT_EQ(found, expected) << c.text;
    }
}
