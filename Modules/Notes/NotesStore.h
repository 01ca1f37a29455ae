#pragma once
// What the shell reads of the quick-notes store.

#include <QObject>

namespace korvel {

class NotesStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(int noteCount READ noteCount NOTIFY notesChanged)
public:
    using QObject::QObject;

    virtual int noteCount() const = 0;

signals:
    void notesChanged();
};

} // namespace korvel
