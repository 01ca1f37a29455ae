#pragma once
// An application that holds the microphone and is known to make calls.

#include <QString>

namespace korvel {

struct MeetingCallApp {
    QString name; // display name ("Zoom", "Firefox")
    QString bundleIdentifier;
    bool isBrowser = false; // a web browser, whose call runs in a page

    friend bool operator==(const MeetingCallApp&, const MeetingCallApp&) = default;
};

} // namespace korvel
