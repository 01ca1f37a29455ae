/*
 * Starting this updater fails with the no-feed sentence, while the inherited StoredSettingsUpdater
 * keeps its settings.
 */
#include "TestDoubles/NullUpdater.h"

namespace korvel {

NullUpdater::NullUpdater(UserDefaults& defaults, QObject* parent) : StoredSettingsUpdater(defaults, false, parent) {}

std::optional<QString> NullUpdater::start()
{
    return noUpdateFeedSentence();
}

} // namespace korvel

#include "moc_NullUpdater.cpp"
