#include "Platform/Clipboard/QtClipboardWriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace korvel {

void QtClipboardWriter::write(const QList<ClipboardRepresentation>& representations)
{
    auto* content = new QMimeData;
    for (const ClipboardRepresentation& representation : representations) {
        if (representation.type == kPlainTextMimeType)
            content->setText(QString::fromUtf8(representation.data));
        else
            content->setData(representation.type, representation.data);
    }
    QGuiApplication::clipboard()->setMimeData(content); // takes ownership, replacing what was there
}

} // namespace korvel
