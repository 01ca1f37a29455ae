#pragma once
// A VdirWatcher on a thread of its own, so that its walks of the folders never hold the
// owner's thread. Changes are reported on the owner's thread. Going, it waits for a walk under
// way to end; nothing is reported after. At the process's end it waits a few seconds at most
// (Core/ProcessEnd.h): a walk stuck longer is left, with its thread, to the process's exit.

#include "Core/SerialWorker.h"
#include "Platform/Calendar/VdirWatcher.h"

#include <QObject>
#include <QThread>

#include <memory>

namespace korvel {

class VdirWatchThread final : public QObject {
    Q_OBJECT
public:
    explicit VdirWatchThread(const QString& threadName, QObject* parent = nullptr);
    ~VdirWatchThread() override;

    // Watches `rootPath` and its subfolders from now on (empty stops watching); returns at
    // once, the walk follows on the thread. Any thread. With `readers`, the jobs posted to that
    // worker from now on run once the folders are watched, so that no change between their
    // read and the watch is missed; that worker ends before this piece goes.
    void watch(const QString& rootPath, SerialWorker* readers = nullptr);

signals:
    void changed();

private:
    std::unique_ptr<QThread> m_thread;
    VdirWatcher* m_watcher; // lives on m_thread, which deletes it as it ends
};

} // namespace korvel
