#pragma once
// Reading the desktop clipboard (the X11 CLIPBOARD selection, never PRIMARY) for the
// clipboard history: a signal on every change, a change counter, then the offered types.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

namespace korvel {

// Offered by the clipboard history's own writes, so it never records them again.
inline const QString kClipboardHistoryWriteType = QStringLiteral("application/x-korvel-clipboard-history");

class ClipboardReader : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Rises by at least one on every change of the clipboard's content, before `changed`.
    // Main thread only.
    virtual qint64 changeCount() const = 0;
    // The MIME types the clipboard offers now.
    virtual QStringList types() const = 0;
    // The bytes offered for `type`; empty when it is not offered.
    virtual QByteArray data(const QString& type) const = 0;
    // The plain text offered, as UTF-8 bytes taken whole (NUL bytes too); empty when there is
    // none. A large text is handed over without another copy of it.
    virtual QByteArray plainText() const = 0;

signals:
    // The clipboard's content changed (also by a write of this process). Main thread.
    void changed();
};

} // namespace korvel
