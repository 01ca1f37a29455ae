/*
 * Answers the live-activity model's questions straight from the current preference values. Nothing
 * is cached: each getter reads them again, and a change in the preferences is passed on as the
 * base class's changed signal, after which callers have to ask again.
 */
#include "App/Model/KorvelActivitySettings.h"

#include "Shared/Preferences/KorvelPreferences.h"

namespace korvel {

namespace {

// Empty when the module has no stored policy, which is kept apart from a stored off.
std::optional<PeekPolicy> policy(const KorvelPreferences& preferences, const QString& moduleID)
{
    const auto& policies = preferences.values().peekPolicies;
    const auto found = policies.find(moduleID);
    return found == policies.end() ? std::nullopt : std::optional<PeekPolicy>(found->second);
}

} // namespace

KorvelActivitySettings::KorvelActivitySettings(const KorvelPreferences& preferences, QObject* parent)
    : DockActivitySettings(parent), m_preferences(preferences)
{
    connect(&preferences, &KorvelPreferences::valuesChanged, this, &DockActivitySettings::changed);
}

bool KorvelActivitySettings::isEnabled(const QString& moduleID) const
{
    return m_preferences.values().enabledIDs.contains(moduleID);
}

bool KorvelActivitySettings::allowsPeek(const QString& moduleID) const
{
    // A module without a stored policy may peek, since an empty optional differs from off; only an
    // explicit off forbids it.
    return policy(m_preferences, moduleID) != PeekPolicy::off;
}

bool KorvelActivitySettings::peeksPersistently(const QString& moduleID) const
{
    // Here a missing policy counts as no: an empty optional never equals persistent.
    return policy(m_preferences, moduleID) == PeekPolicy::persistent;
}

double KorvelActivitySettings::peekDuration() const
{
    return m_preferences.values().peekDuration;
}

double KorvelActivitySettings::calendarLeadMinutes() const
{
    return m_preferences.values().calendarLeadMinutes;
}

double KorvelActivitySettings::playbackQualificationDelay() const
{
    return m_preferences.values().playbackQualificationDelay;
}

bool KorvelActivitySettings::meetingSoundEnabled() const
{
    return m_preferences.values().meetingSoundEnabled;
}

} // namespace korvel

#include "moc_KorvelActivitySettings.cpp"
