#pragma once
// Calling applications and a start time shared by the call detection tests.

#include "Core/ReferenceDate.h"
#include "Meetings/CallDetection/MeetingCallApp.h"

namespace korvel::test {

inline const MeetingCallApp kZoom{QStringLiteral("Zoom"), QStringLiteral("us.zoom"), false};
inline const MeetingCallApp kSlack{QStringLiteral("Slack"), QStringLiteral("com.tinyspeck.slackmacgap"), false};
inline const MeetingCallApp kFirefox{QStringLiteral("Firefox"), QStringLiteral("org.mozilla.firefox"), true};

inline const ReferenceDate kStart{800'000'000};
// `s` seconds after kStart.
inline ReferenceDate afterStart(double s) { return kStart.addingSeconds(s); }

} // namespace korvel::test
