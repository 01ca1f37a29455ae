#pragma once
// What the shell and the rails use of the file tray.

#include <QObject>

class QMimeData;

namespace korvel {

class FileTrayStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(int fileCount READ fileCount NOTIFY filesChanged)
public:
    using QObject::QObject;

    virtual int fileCount() const = 0;
    // 0 at start; raised by one whenever files are added to the tray.
    virtual int additionRevision() const = 0;
    // Starts importing every file or image the drop carries; true when it took at least one.
    virtual bool accept(const QMimeData& providers) = 0;

signals:
    void filesChanged();
    void additionRevisionChanged();
};

} // namespace korvel
