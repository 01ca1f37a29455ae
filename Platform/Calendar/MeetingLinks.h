#pragma once
// Links in free text and the hosts of online-meeting services, shared by the agenda and
// scheduled recording.

#include <QString>
#include <QUrl>

#include <array>
#include <vector>

namespace korvel {

// Lowercase host names of the meeting services: two for Zoom, one for Google Meet, two for
// Microsoft Teams, one each for Webex, Whereby, Jitsi Meet, Amazon Chime and GoTo Meeting.
inline constexpr std::array<const char*, 10> kMeetingHosts = {
    "zoom.us",   "zoomgov.com", "meet.google.com", "teams.microsoft.com", "teams.live.com",
    "webex.com", "whereby.com", "meet.jit.si",     "chime.aws",           "gotomeeting.com"};

// True when `host` (any case) is a meeting host or a subdomain of one.
bool isMeetingHost(const QString& host);

// The links in `text` in order of appearance: http and https URLs, and "www." links and
// bare links to a meeting host, both read as https. Trailing punctuation is not part of a link.
std::vector<QUrl> findLinks(const QString& text);

} // namespace korvel
