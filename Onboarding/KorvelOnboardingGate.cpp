/*
 * Decides from one stored string whether the welcome guide opens by itself, and writes that
 * string. seed() fills it in once, judging from other preferences and the data folder whether the
 * application was used here before; finish() later records how the guide ended. Readers go through
 * progress(), which treats unknown text like a missing value. seed() has to run before other code
 * writes "korvel." preferences or creates the data folder, or a fresh install would count as an
 * existing one.
 */
#include "Onboarding/KorvelOnboardingGate.h"

#include "Core/UserDefaults.h"
#include "Platform/ApplicationIdentity.h"
#include "Platform/StandardLocations.h"
#include "Shared/Preferences/LaunchHistoryKeys.h"

#include <QFileInfo>

namespace korvel {

namespace {

const QString& gateKey()
{
    static const QString value = QString::fromLatin1(KorvelOnboardingGate::key);
    return value;
}

// Keys that older versions wrote without the "korvel." prefix.
bool isLegacyKey(const QString& key)
{
    static const QStringList legacy{QString::fromLatin1(launch_history::kHasLaunchedBeforeKey), QStringLiteral("isPinned"),
                                    QStringLiteral("meetingAutomaticallyRecordJoinedMeetings"),
                                    QStringLiteral("meetingRecordingOverrides")};
    return legacy.contains(key);
}

} // namespace

std::optional<KorvelOnboardingGate::Progress> KorvelOnboardingGate::progress() const
{
    const std::optional<QString> stored = m_defaults->stringValue(gateKey());
    return stored ? enumFromRaw<Progress>(*stored) : std::nullopt;
}

void KorvelOnboardingGate::seed(const std::optional<QString>& dataHome, const std::optional<QString>& identifier)
{
    // A valid value stays, so a second launch doesn't turn pending into existingInstall because
    // the first one wrote preferences.
    if (progress())
        return;
    const bool existing = hasExistingPreferences(*m_defaults) || hasExistingData(dataHome, identifier);
    m_defaults->setString(gateKey(), rawString(existing ? Progress::existingInstall : Progress::pending));
}

void KorvelOnboardingGate::seed()
{
    seed(dataHomeDirectory(), QString::fromLatin1(kDesktopID));
}

bool KorvelOnboardingGate::opensAtLaunch() const
{
    const auto stored = progress();
    return !stored || *stored == Progress::pending;
}

void KorvelOnboardingGate::finish(bool skipped)
{
    // Dismissing a guide that was reopened after Finish keeps "completed" this way.
    if (skipped && !opensAtLaunch())
        return;
    m_defaults->setString(gateKey(), rawString(skipped ? Progress::skipped : Progress::completed));
}

bool KorvelOnboardingGate::hasExistingPreferences(const UserDefaults& defaults)
{
    const QStringList keys = defaults.keys();
    return std::any_of(keys.begin(), keys.end(), [](const QString& key) {
        return (key.startsWith(QLatin1String("korvel.")) && key != gateKey()) || isLegacyKey(key);
    });
}

bool KorvelOnboardingGate::hasExistingData(const std::optional<QString>& dataHome,
                                           const std::optional<QString>& identifier)
{
    if (!dataHome || dataHome->isEmpty())
        return false;
    // An absent identifier compares unequal and so takes the ordinary folder name.
    const QString name = identifier == QLatin1String(sandboxIdentifier) ? QStringLiteral("Korvel Sandbox")
                                                                          : QStringLiteral("Korvel");
    // Any kind of item counts, a dangling link included.
    const QFileInfo item(*dataHome + QLatin1Char('/') + name);
    // exists() follows a link and is false when its target is gone, hence the second test.
    return item.exists() || item.isSymLink();
}

} // namespace korvel
