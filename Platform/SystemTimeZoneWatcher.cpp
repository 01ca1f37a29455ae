/*
 * Watches the configuration folder and its zone files, and signals when the system zone's
 * identifier differs from the one last seen.
 */
#include "Platform/SystemTimeZoneWatcher.h"

#include <QFileInfo>

#include <ctime>

namespace korvel {

SystemTimeZoneWatcher::SystemTimeZoneWatcher(const QString& configFolder, QObject* parent)
    : QObject(parent), m_configFolder(configFolder), m_zoneID(QTimeZone::systemTimeZoneId())
{
    // The folder tells of a replaced link; the files of a change in place.
    m_watcher.addPath(configFolder);
    for (const char* name : {"/localtime", "/timezone"}) {
        // A file that does not exist cannot be watched; the folder's watch tells when it appears.
        if (QFileInfo::exists(configFolder + QLatin1String(name)))
            m_watcher.addPath(configFolder + QLatin1String(name));
    }
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &SystemTimeZoneWatcher::check);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &SystemTimeZoneWatcher::check);
}

void SystemTimeZoneWatcher::check()
{
    ::tzset();
    const QByteArray zoneID = QTimeZone::systemTimeZoneId();
    // Other changes in the folder also lead here, so only a different identifier is reported.
    if (zoneID == m_zoneID)
        return;
    m_zoneID = zoneID;
    emit changed(QTimeZone::systemTimeZone());
}

} // namespace korvel

#include "moc_SystemTimeZoneWatcher.cpp"
