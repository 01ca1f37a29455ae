#pragma once
// Watches a root folder of calendars or to-do lists: the root, its collection folders and
// their item files. Changes are reported on the owner's thread, a burst of writes as one.

#include <QObject>
#include <QString>

namespace korvel {

class SerialWorker;

class CalendarFolderWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Watches `rootPath` and its subfolders from now on (empty stops watching); returns at
    // once, without waiting on the disk. Any thread. With `readers`, the jobs posted to that
    // worker from now on run once the folders are watched, so that no change between their
    // read and the watch is missed; that worker ends before the watch goes.
    virtual void watch(const QString& rootPath, SerialWorker* readers = nullptr) = 0;

signals:
    // Something in the root, a collection or an item file changed; a new collection or file
    // is watched before this.
    void changed();
};

} // namespace korvel
