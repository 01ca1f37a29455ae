#pragma once
// A VdirWatcher on a thread of its own, so that its walks of the folders never hold the
// owner's thread. Changes are reported on the owner's thread. Going, it waits for a walk under
// way to end; nothing is reported after. At the process's end it waits a few seconds at most
// (Core/ProcessEnd.h): a walk stuck longer is left, with its thread, to the process's exit.

#include "Core/SerialWorker.h"
#include "Platform/Calendar/CalendarFolderWatch.h"
#include "Platform/Calendar/VdirWatcher.h"

#include <QThread>

#include <memory>

namespace korvel {

class VdirWatchThread final : public CalendarFolderWatch {
    Q_OBJECT
public:
    explicit VdirWatchThread(const QString& threadName, QObject* parent = nullptr);
    ~VdirWatchThread() override;

    // The walk follows on the thread.
    void watch(const QString& rootPath, SerialWorker* readers = nullptr) override;

private:
    std::unique_ptr<QThread> m_thread;
    VdirWatcher* m_watcher; // lives on m_thread, which deletes it as it ends
};

} // namespace korvel
