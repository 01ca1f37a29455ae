#pragma once
// Reading one clipboard content: the types it is offered in, then the bytes of those wanted.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvel {

class ClipboardContentReads {
public:
    virtual ~ClipboardContentReads() = default;
    // The MIME types the clipboard offers now.
    virtual QStringList types() const = 0;
    // The bytes offered for `type`; empty when it is not offered.
    virtual QByteArray data(const QString& type) const = 0;
    // The plain text offered, as UTF-8 bytes taken whole (NUL bytes too); empty when there is
    // none. A large text is handed over without another copy of it.
    virtual QByteArray plainText() const = 0;
};

} // namespace korvel
