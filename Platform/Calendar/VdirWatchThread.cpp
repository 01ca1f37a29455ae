#include "Platform/Calendar/VdirWatchThread.h"

namespace korvel {

VdirWatchThread::VdirWatchThread(const QString& threadName, QObject* parent)
    : CalendarFolderWatch(parent), m_watcher(new VdirWatcher)
{
    m_watcher->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_watcher, &QObject::deleteLater);
    connect(m_watcher, &VdirWatcher::changed, this, &CalendarFolderWatch::changed);
    m_thread.setObjectName(threadName);
    m_thread.start();
}

VdirWatchThread::~VdirWatchThread()
{
    m_thread.quit();
    m_thread.wait();
}

void VdirWatchThread::watch(const QString& rootPath, SerialWorker* readers)
{
    QMetaObject::invokeMethod(
        m_watcher, [watcher = m_watcher, rootPath] { watcher->watch(rootPath); }, Qt::QueuedConnection);
    if (readers) {
        readers->post([watcher = m_watcher] {
            QMetaObject::invokeMethod(watcher, [] {}, Qt::BlockingQueuedConnection);
        });
    }
}

} // namespace korvel

#include "moc_VdirWatchThread.cpp"
