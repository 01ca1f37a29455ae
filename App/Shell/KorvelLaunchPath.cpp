/*
 * Asks the account's release layout which path to start, given the running program's own path.
 */
#include "App/Shell/KorvelLaunchPath.h"

#include "Platform/Updater/ReleaseLayout.h"

#include <QCoreApplication>

namespace korvel {

QString korvelLaunchPath()
{
    return ReleaseLayout::forThisAccount().launchPath(QCoreApplication::applicationFilePath());
}

} // namespace korvel
