/*
 * Backs a build without a feed: starting it returns one fixed, translated sentence, and automatic
 * checks read as off until they are set.
 */
#include "Platform/Updater/NullUpdater.h"

#include <QCoreApplication>

namespace korvel {

NullUpdater::NullUpdater(UserDefaults& defaults, QObject* parent) : StoredSettingsUpdater(defaults, false, parent) {}

std::optional<QString> NullUpdater::start()
{
    return noUpdateFeedSentence();
}

QString noUpdateFeedSentence()
{
    return QCoreApplication::translate("Updater", "This copy of Korvel has no update feed.");
}

} // namespace korvel

#include "moc_NullUpdater.cpp"
