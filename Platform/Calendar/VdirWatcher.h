#pragma once
// Watches a vdir root, its collection folders and their item files, and reports changes
// about 250 ms after the last one, so a burst of writes gives one report. Its parts are its
// children: moved to another thread, it watches and walks the folders there.

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace korvel {

class VdirWatcher final : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMilliseconds = 250;

    explicit VdirWatcher(QObject* parent = nullptr);
    // Watches `rootPath` and its subfolders from now on; empty stops watching.
    void watch(const QString& rootPath);

signals:
    // Something in the root, a collection or an item file changed (also a file written in
    // place); a new collection or file is watched before this.
    void changed();

private:
    void settle();
    void rewatch();

    QString m_rootPath;
    QFileSystemWatcher m_watcher{this};
    QTimer m_settle{this};
};

} // namespace korvel
