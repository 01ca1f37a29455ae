#include "Platform/Clipboard/QtClipboardWriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace korvel {

void QtClipboardWriter::write(const QList<ClipboardRepresentation>& representations)
{
    auto* content = new QMimeData;
    // Text stays in its UTF-8 bytes, shared with the caller's: Qt hands them to a reader asking
    // for UTF-8 as they are, where a QString would double a large text and convert it again
    // for every paste.
    for (const ClipboardRepresentation& representation : representations)
        content->setData(representation.type, representation.data);
    QGuiApplication::clipboard()->setMimeData(content); // takes ownership, replacing what was there
}

} // namespace korvel
