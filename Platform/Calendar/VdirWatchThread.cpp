/*
 * Keeps folder walks off the owner's thread: watch requests go to the watcher as queued calls, and
 * its change signal crosses back through a signal connection. The destructor ends the thread
 * before the object goes.
 */
#include "Platform/Calendar/VdirWatchThread.h"

#include "Core/ProcessEnd.h"

#include <QDeadlineTimer>

namespace korvel {

VdirWatchThread::VdirWatchThread(const QString& threadName, QObject* parent)
    : CalendarFolderWatch(parent), m_thread(std::make_unique<QThread>()), m_watcher(new VdirWatcher)
{
    m_watcher->moveToThread(m_thread.get());
    // Deferred deletions still run as a QThread finishes, so the watcher is destroyed on the
    // thread its timer and file watches belong to.
    connect(m_thread.get(), &QThread::finished, m_watcher, &QObject::deleteLater);
    connect(m_watcher, &VdirWatcher::changed, this, &CalendarFolderWatch::changed);
    m_thread->setObjectName(threadName);
    m_thread->start();
}

VdirWatchThread::~VdirWatchThread()
{
    m_thread->quit();
    const auto bound = processEnd::waitBound();
    if (!m_thread->wait(bound ? QDeadlineTimer(bound->count()) : QDeadlineTimer(QDeadlineTimer::Forever))) {
        // Still walking: the thread and the watcher stay, unowned, for the process's exit.
        processEnd::leaveToExit(m_thread->objectName());
        // Destroying a QThread that still runs aborts the program, so ownership is given up
        // instead.
        m_thread.release();
    }
}

void VdirWatchThread::watch(const QString& rootPath, SerialWorker* readers)
{
    QMetaObject::invokeMethod(
        m_watcher, [watcher = m_watcher, rootPath] { watcher->watch(rootPath); }, Qt::QueuedConnection);
    // The empty blocking call returns only once the walk queued above has run. It holds up this
    // job on `readers`, not the caller.
    if (readers) {
        readers->post([watcher = m_watcher] {
            QMetaObject::invokeMethod(watcher, [] {}, Qt::BlockingQueuedConnection);
        });
    }
}

} // namespace korvel

#include "moc_VdirWatchThread.cpp"
