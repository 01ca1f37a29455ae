#pragma once
// Holds the opening of every file in a folder, as a slow or busy disk would, through the
// kernel's permission events (fanotify; needs CAP_SYS_ADMIN). Only opens made on other
// threads are held: one made on the thread that holds the folder goes at once and is
// counted, so code that opens a file where it must not shows up in a test instead of hanging.

#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace korvel::test {

class HeldFolder {
public:
    // Watches `folder`, which must exist; lets every open go until hold().
    explicit HeldFolder(const QString& folder);
    // Lets what waits go.
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // Why the folder cannot be watched here; empty when it can.
    const QString& unavailable() const { return m_unavailable; }
    // Opens on other threads wait from now on, until release() or for a minute at most: the bound
    // only ends a test whose code waits for good, so it must outlast a slow start on a starved machine.
    void hold();
    void release();
    // Opens now waiting.
    int waiting() const;
    // Opens made on the holding thread since the folder was watched.
    int ownThreadOpens() const { return m_ownThreadOpens.load(); }
    // An open was let go after waiting a minute.
    bool timedOut() const { return m_timedOut.load(); }

private:
    void watch();
    void allow(int file);

    QString m_unavailable;
    int m_fanotify = -1;
    int m_wake[2] = {-1, -1};
    int m_holdingThread = 0;
    mutable std::mutex m_mutex;
    bool m_holding = false;
    std::vector<int> m_held; // the events' file descriptors
    std::atomic<int> m_ownThreadOpens{0};
    std::atomic<bool> m_timedOut{false};
    std::thread m_watcher;
};

} // namespace korvel::test
