#pragma once
// What the shell, the rail's activity model and the clipboard panel use of the clipboard
// history store.

#include "Storage/ClipboardEntry.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace korvel {

class ClipboardStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int captureRevision READ captureRevision NOTIFY captureRevisionChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)
public:
    using QObject::QObject;

    // Number of entries in the clipboard history.
    virtual int count() const = 0;
    // 0 at start; raised by one after a capture that added a history entry.
    virtual int captureRevision() const = 0;
    // Writes the entry's whole content back to the clipboard, once it is read off the main
    // thread; then `done` gets, on the main thread and never before this returns, whether it
    // was written (the message set when not).
    virtual void copy(const ClipboardEntry& entry, std::function<void(bool)> done = {}) = 0;
    // The last failure's text; empty when there is none.
    virtual QString errorMessage() const = 0;
    // Shows a failure of the caller (a paste that did not happen) in the panel.
    virtual void setErrorMessage(const QString& message) = 0;
    // The store keeps the history the clipboard view pages through.
    virtual bool keepsHistory() const { return false; }
    // The entry with this id on the page the clipboard view shows; nullopt when there is none.
    virtual std::optional<ClipboardEntry> entry(qint64 id) const
    {
        (void)id;
        return std::nullopt;
    }

signals:
    void countChanged();
    void captureRevisionChanged();
    void errorMessageChanged();
};

} // namespace korvel
