#include "Platform/Calendar/VdirWatcher.h"

#include "Platform/Calendar/VdirFolders.h"

namespace korvel {

VdirWatcher::VdirWatcher(QObject* parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &VdirWatcher::settle);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, qOverload<>(&QTimer::start));
}

void VdirWatcher::watch(const QString& rootPath)
{
    m_rootPath = rootPath;
    rewatch();
}

void VdirWatcher::settle()
{
    rewatch();
    emit changed();
}

void VdirWatcher::rewatch()
{
    QStringList wanted;
    if (!m_rootPath.isEmpty()) {
        wanted << m_rootPath;
        for (const VdirCollection& collection : vdirCollections(m_rootPath))
            wanted << collection.path;
    }
    QStringList stale;
    for (const QString& path : m_watcher.directories()) {
        if (!wanted.contains(path))
            stale << path;
    }
    if (!stale.isEmpty())
        m_watcher.removePaths(stale);
    QStringList added;
    for (const QString& path : wanted) {
        if (!m_watcher.directories().contains(path))
            added << path;
    }
    if (!added.isEmpty())
        m_watcher.addPaths(added);
}

} // namespace korvel
