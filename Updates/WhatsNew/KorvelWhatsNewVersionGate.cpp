/*
 * Decides from two version comparisons and one stored value whether the news applies. settle()
 * fixes eligibility and launch history for the run, while isSeen() reads the defaults on each call
 * and so notices a later markSeen(). The gate keeps a pointer to the defaults, which must outlive
 * it.
 */
#include "Updates/WhatsNew/KorvelWhatsNewVersionGate.h"

#include "Core/UserDefaults.h"

#include <limits>

namespace korvel {

namespace {

std::optional<QString> storedSeenVersion(const UserDefaults& defaults)
{
    const auto value = defaults.value(QString::fromLatin1(KorvelWhatsNewVersionGate::kSeenFeatureVersionKey));
    // A value of another type counts as nothing stored, and get() is not reached for it.
    if (!value || !value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

bool seen(const UserDefaults& defaults, const QString& featureVersion)
{
    const auto stored = storedSeenVersion(defaults);
    // A stored text that does not parse also counts as not seen, because isAtLeast() then answers
    // false.
    return stored && KorvelWhatsNewVersionGate::isAtLeast(*stored, featureVersion);
}

} // namespace

KorvelWhatsNewVersionGate::KorvelWhatsNewVersionGate(UserDefaults& defaults, QString featureVersion, bool isEligible,
                                                     bool hadPriorLaunch)
    : m_defaults(&defaults), m_featureVersion(std::move(featureVersion)), m_isEligible(isEligible),
      m_hadPriorLaunch(hadPriorLaunch)
{
}

KorvelWhatsNewVersionGate KorvelWhatsNewVersionGate::settle(UserDefaults& defaults, const QString& runningVersion,
                                                            bool hadPriorLaunch)
{
    const QString feature = QString::fromLatin1(kFeatureVersion);
    KorvelWhatsNewVersionGate gate(defaults, feature, isAtLeast(runningVersion, feature), hadPriorLaunch);
    // An older first install, say 1.1.9, is not eligible and stores nothing, so the news is still
    // unseen after it updates to 1.2.0.
    if (gate.isEligible() && !hadPriorLaunch && !gate.isSeen())
        gate.markSeen();
    return gate;
}

std::optional<std::vector<std::int64_t>> KorvelWhatsNewVersionGate::components(const QString& version)
{
    // Empty parts are kept so that "1..2" is refused below instead of passing as "1.2".
    const QStringList parts = version.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.isEmpty() || parts.size() > 3)
        return std::nullopt;
    std::vector<std::int64_t> values;
    for (const QString& part : parts) {
        if (part.isEmpty())
            return std::nullopt;
        std::int64_t value = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
            const int digit = c.unicode() - '0';
            // Tests before multiplying, since signed overflow is undefined. At 922337203685477580
            // a next digit 7 still fits, while 8 lowers the limit to 922337203685477579 and is
            // refused.
            if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
                return std::nullopt;
            value = value * 10 + digit;
        }
        values.push_back(value);
    }
    return values;
}

bool KorvelWhatsNewVersionGate::isAtLeast(const QString& a, const QString& b)
{
    const auto left = components(a);
    const auto right = components(b);
    if (!left || !right)
        return false;
    // The first differing part decides, as numbers: "1.10" beats "1.2.0" because 10 > 2, and "1.2"
    // equals "1.2.0".
    for (std::size_t i = 0; i < 3; ++i) {
        const std::int64_t x = i < left->size() ? (*left)[i] : 0;
        const std::int64_t y = i < right->size() ? (*right)[i] : 0;
        if (x != y)
            return x > y;
    }
    return true;
}

bool KorvelWhatsNewVersionGate::isSeen() const
{
    return seen(*m_defaults, m_featureVersion);
}

void KorvelWhatsNewVersionGate::markSeen()
{
    m_defaults->setValue(QString::fromLatin1(kSeenFeatureVersionKey), Json(m_featureVersion.toStdString()));
}

} // namespace korvel
