/*
 * Turns bursts of file system notices into single reports. Each notice restarts a one-shot timer,
 * and when that runs out the watched paths are brought in line with the disk before `changed` is
 * emitted.
 */
#include "Platform/Calendar/VdirWatcher.h"

#include "Platform/Calendar/VdirFolders.h"

#include <QSet>

namespace korvel {

VdirWatcher::VdirWatcher(QObject* parent) : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &VdirWatcher::settle);
    // Starting a running timer restarts it: notices at 0, 100 and 200 ms give one report at about
    // 450 ms.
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
    // The folders, for files added, removed or replaced; the item files, for a file edited in
    // place, which leaves its folder as it was.
    QSet<QString> wanted;
    // With an empty root `wanted` stays empty, so every watched path counts as stale below.
    if (!m_rootPath.isEmpty()) {
        wanted.insert(m_rootPath);
        for (const VdirCollection& collection : vdirCollections(m_rootPath)) {
            wanted.insert(collection.path);
            for (const VdirItemFile& file : vdirItemFiles(collection.path))
                wanted.insert(file.path);
        }
    }
    const QStringList directories = m_watcher.directories();
    const QStringList files = m_watcher.files();
    QSet<QString> watched(directories.begin(), directories.end());
    watched.unite(QSet<QString>(files.begin(), files.end()));
    // Only differences are applied: watched {A, B} and wanted {B, C} removes A and adds C.
    // QFileSystemWatcher drops a file that was removed or renamed, so one replaced under the same
    // name turns up in `added` again.
    const QSet<QString> stale = watched - wanted;
    if (!stale.isEmpty())
        m_watcher.removePaths(stale.values());
    const QSet<QString> added = wanted - watched;
    if (!added.isEmpty())
        m_watcher.addPaths(added.values());
}

} // namespace korvel

#include "moc_VdirWatcher.cpp"
