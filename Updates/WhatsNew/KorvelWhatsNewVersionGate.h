#pragma once
// Whether the what's-new announcement applies to this run: the running version has the
// feature, Korvel ran before, and the feature version is not yet stored as seen.

#include "Updates/WhatsNew/KorvelWhatsNewGate.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace korvel {

class UserDefaults;

class KorvelWhatsNewVersionGate final : public KorvelWhatsNewGate {
public:
    // The version whose news the window announces.
    static constexpr const char* kFeatureVersion = "1.2.0";
    // Holds the feature version that counts as seen.
    static constexpr const char* kSeenFeatureVersionKey = "korvel.whatsNew.seenFeatureVersion";

    KorvelWhatsNewVersionGate(UserDefaults& defaults, QString featureVersion, bool isEligible, bool hadPriorLaunch);

    // The launch step: eligible when `runningVersion` is at least the feature version; a new
    // installation of such a version stores the feature version as seen, so it never sees it.
    static KorvelWhatsNewVersionGate settle(UserDefaults& defaults, const QString& runningVersion,
                                            bool hadPriorLaunch);

    // Up to three dot-separated parts of digits, each within int64; none otherwise.
    static std::optional<std::vector<std::int64_t>> components(const QString& version);
    // `a` is at least `b`, missing parts counting 0; false when either does not parse.
    static bool isAtLeast(const QString& a, const QString& b);

    bool isEligible() const override { return m_isEligible; }
    bool hadPriorLaunch() const override { return m_hadPriorLaunch; }
    bool isSeen() const override;
    void markSeen() override;

    const QString& featureVersion() const { return m_featureVersion; }

private:
    UserDefaults* m_defaults;
    QString m_featureVersion;
    bool m_isEligible;
    bool m_hadPriorLaunch;
};

} // namespace korvel
