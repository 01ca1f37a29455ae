#pragma once
// What the shell reads of the clipboard history store.

#include <QObject>

namespace korvel {

class ClipboardStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using QObject::QObject;

    // Number of entries in the clipboard history.
    virtual int count() const = 0;
    // 0 at start; raised by one after a capture that added a history entry.
    virtual int captureRevision() const = 0;

signals:
    void countChanged();
    void captureRevisionChanged();
};

} // namespace korvel
