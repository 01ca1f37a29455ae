#pragma once
// Reading the desktop clipboard (the X11 CLIPBOARD selection, never PRIMARY) for the
// clipboard history: a change counter that costs nothing to poll, then the offered types.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

namespace korvel {

// Offered by the clipboard history's own writes, so its poll never records them again.
inline const QString kClipboardHistoryWriteType = QStringLiteral("application/x-korvel-clipboard-history");

class ClipboardReader {
public:
    virtual ~ClipboardReader() = default;
    // Rises by at least one on every change of the clipboard's content. Main thread only.
    virtual qint64 changeCount() const = 0;
    // The MIME types the clipboard offers now.
    virtual QStringList types() const = 0;
    // The bytes offered for `type`; empty when it is not offered.
    virtual QByteArray data(const QString& type) const = 0;
    // The plain text offered, decoded from UTF-8; empty when there is none.
    virtual QString text() const = 0;
};

// The desktop clipboard through Qt: counts QClipboard's changes of the clipboard mode.
class QtClipboardReader final : public QObject, public ClipboardReader {
    Q_OBJECT
public:
    explicit QtClipboardReader(QObject* parent = nullptr);
    qint64 changeCount() const override { return m_changeCount; }
    QStringList types() const override;
    QByteArray data(const QString& type) const override;
    QString text() const override;

private:
    qint64 m_changeCount = 0;
};

} // namespace korvel
