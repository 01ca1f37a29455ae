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

signals:
    void countChanged();
};

} // namespace korvel
