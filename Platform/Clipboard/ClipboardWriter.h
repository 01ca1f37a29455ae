#pragma once
// Putting one piece of content on the system clipboard in several representations at
// once, so each application pastes the richest form it understands.

#include <QByteArray>
#include <QList>
#include <QString>

namespace korvel {

inline const QString kPlainTextMimeType = QStringLiteral("text/plain");
inline const QString kMarkdownClipboardType = QStringLiteral("net.daringfireball.markdown");

struct ClipboardRepresentation {
    QString type; // a MIME type or a registered type identifier
    QByteArray data;
};

class ClipboardWriter {
public:
    virtual ~ClipboardWriter() = default;
    // Replaces the clipboard's content with these representations, in this order.
    // Main thread only.
    virtual void write(const QList<ClipboardRepresentation>& representations) = 0;
};

} // namespace korvel
