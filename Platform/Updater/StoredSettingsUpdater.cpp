/*
 * Holds the updater's settings in the defaults store instead of in members: getters read the store
 * at each call and setters write to it. Setters emit nothing themselves; the store's change signal
 * is translated into the updater's own, so a change made elsewhere is reported the same way.
 */
#include "Platform/Updater/StoredSettingsUpdater.h"

#include "Core/UserDefaults.h"

namespace korvel {

StoredSettingsUpdater::StoredSettingsUpdater(UserDefaults& defaults, bool checksByDefault, QObject* parent)
    : Updater(parent), m_defaults(defaults), m_checksByDefault(checksByDefault)
{
    // Passing this as the context ends the connection when the updater is destroyed, so the lambda
    // never runs on a dead object.
    connect(&defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(updater_keys::kAutomaticallyChecks))
            emit automaticallyChecksForUpdatesChanged();
        else if (key == QLatin1String(updater_keys::kAutomaticallyDownloads))
            emit automaticallyDownloadsUpdatesChanged();
        else if (key == QLatin1String(updater_keys::kLastCheckDate))
            emit lastUpdateCheckDateChanged();
    });
}

bool StoredSettingsUpdater::automaticallyChecksForUpdates() const
{
    return m_defaults.boolOr(QLatin1String(updater_keys::kAutomaticallyChecks), m_checksByDefault);
}

bool StoredSettingsUpdater::automaticallyDownloadsUpdates() const
{
    // Downloads stay off until set, while the default for checks is the subclass's choice.
    return m_defaults.boolOr(QLatin1String(updater_keys::kAutomaticallyDownloads), false);
}

std::optional<ReferenceDate> StoredSettingsUpdater::lastUpdateCheckDate() const
{
    // The date is stored as its bare number of seconds; without a stored number there was no check
    // yet to report.
    if (const auto seconds = m_defaults.numberValue(QLatin1String(updater_keys::kLastCheckDate)))
        return ReferenceDate{*seconds};
    return std::nullopt;
}

void StoredSettingsUpdater::setAutomaticallyChecksForUpdates(bool checks)
{
    m_defaults.setBool(QLatin1String(updater_keys::kAutomaticallyChecks), checks);
}

void StoredSettingsUpdater::setAutomaticallyDownloadsUpdates(bool downloads)
{
    m_defaults.setBool(QLatin1String(updater_keys::kAutomaticallyDownloads), downloads);
}

void StoredSettingsUpdater::setLastUpdateCheckDate(ReferenceDate date)
{
    m_defaults.setNumber(QLatin1String(updater_keys::kLastCheckDate), date.seconds);
}

} // namespace korvel

#include "moc_StoredSettingsUpdater.cpp"
