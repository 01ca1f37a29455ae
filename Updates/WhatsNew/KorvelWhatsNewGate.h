#pragma once
// What the what's-new checks ask of the version gate.

namespace korvel {

class KorvelWhatsNewGate {
public:
    virtual ~KorvelWhatsNewGate() = default;
    // The running version is at least the feature version.
    virtual bool isEligible() const = 0;
    // Korvel ran on this account before this launch.
    virtual bool hadPriorLaunch() const = 0;
    // The stored seen version is at least the feature version.
    virtual bool isSeen() const = 0;
    // Stores the feature version as seen.
    virtual void markSeen() = 0;
};

} // namespace korvel
