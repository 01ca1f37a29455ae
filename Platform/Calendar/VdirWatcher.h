#pragma once
// Watches a vdir root and its collection folders and reports changes about 250 ms after the
// last one, so a burst of writes gives one report.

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
    // Something in the root or a collection changed; a new collection is watched before this.
    void changed();

private:
    void settle();
    void rewatch();

    QString m_rootPath;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};

} // namespace korvel
