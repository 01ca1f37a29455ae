/*
 * Keeps at most one of two waits running, heldSince before a call and releasedAt during one, and
 * returns the moment at which the caller must ask again with the same holders if no report comes
 * first.
 */
#include "Meetings/CallDetection/MeetingCallDebouncer.h"

#include <algorithm>

namespace korvel {

std::optional<ReferenceDate> MeetingCallDebouncer::update(const std::vector<MeetingCallApp>& holders, ReferenceDate now)
{
    if (!holders.empty()) {
        const MeetingCallApp& first = holders.front();
        releasedAt.reset();
        if (!call) {
            if (!heldSince)
                heldSince = now;
            // With the default delay of 3 s, a microphone first held at 10 makes an update at 12
            // return 13; an update at 13 or later accepts the call, dated 10.
            if (now.secondsSince(*heldSince) >= activationDelay) {
                call = MeetingDetectedCall{first.name, first.bundleIdentifier, *heldSince};
                heldSince.reset();
                return std::nullopt;
            }
            return heldSince->addingSeconds(activationDelay);
        }
        const bool stillHeld = std::any_of(holders.begin(), holders.end(), [&](const MeetingCallApp& app) {
            return app.bundleIdentifier == call->bundleIdentifier;
        });
        if (!stillHeld) {
            call->appName = first.name;
            call->bundleIdentifier = first.bundleIdentifier;
        }
        return std::nullopt;
    }
    heldSince.reset();
    if (!call)
        return std::nullopt;
    if (!releasedAt)
        releasedAt = now;
    if (now.secondsSince(*releasedAt) >= releaseDelay) {
        call.reset();
        releasedAt.reset();
        return std::nullopt;
    }
    return releasedAt->addingSeconds(releaseDelay);
}

} // namespace korvel
