#include "Platform/Updater/NullUpdater.h"

#include "Core/UserDefaults.h"

#include <QCoreApplication>

namespace korvel {

NullUpdater::NullUpdater(UserDefaults& defaults, QObject* parent) : Updater(parent), m_defaults(defaults)
{
    connect(&defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == QLatin1String(updater_keys::kAutomaticallyChecks))
            emit automaticallyChecksForUpdatesChanged();
        else if (key == QLatin1String(updater_keys::kAutomaticallyDownloads))
            emit automaticallyDownloadsUpdatesChanged();
        else if (key == QLatin1String(updater_keys::kLastCheckDate))
            emit lastUpdateCheckDateChanged();
    });
}

bool NullUpdater::automaticallyChecksForUpdates() const
{
    return m_defaults.boolOr(QLatin1String(updater_keys::kAutomaticallyChecks), false);
}

bool NullUpdater::automaticallyDownloadsUpdates() const
{
    return m_defaults.boolOr(QLatin1String(updater_keys::kAutomaticallyDownloads), false);
}

std::optional<ReferenceDate> NullUpdater::lastUpdateCheckDate() const
{
    if (const auto seconds = m_defaults.numberValue(QLatin1String(updater_keys::kLastCheckDate)))
        return ReferenceDate{*seconds};
    return std::nullopt;
}

void NullUpdater::setAutomaticallyChecksForUpdates(bool checks)
{
    m_defaults.setBool(QLatin1String(updater_keys::kAutomaticallyChecks), checks);
}

void NullUpdater::setAutomaticallyDownloadsUpdates(bool downloads)
{
    m_defaults.setBool(QLatin1String(updater_keys::kAutomaticallyDownloads), downloads);
}

std::optional<QString> NullUpdater::start()
{
    return QCoreApplication::translate("Updater", "This copy of Korvel has no update feed.");
}

} // namespace korvel
