#include "Platform/Clipboard/QtClipboardReader.h"

#include "Platform/Clipboard/ClipboardWriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace korvel {

QtClipboardReader::QtClipboardReader(QObject* parent) : ClipboardReader(parent)
{
    // dataChanged is the clipboard mode's own signal; the selection's changes never come here.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        ++m_changeCount;
        emit changed();
    });
}

QStringList QtClipboardReader::types() const
{
    const QMimeData* content = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return content ? content->formats() : QStringList();
}

QByteArray QtClipboardReader::data(const QString& type) const
{
    const QMimeData* content = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return content && content->hasFormat(type) ? content->data(type) : QByteArray();
}

QByteArray QtClipboardReader::plainText() const
{
    const QMimeData* content = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!content)
        return {};
    // A type that names UTF-8 comes as it was offered; Qt decodes X11's own text types into
    // "text/plain", and its bytes are the text's UTF-8, NUL bytes kept.
    static const QString utf8Type = QStringLiteral("text/plain;charset=utf-8");
    if (content->hasFormat(utf8Type))
        return content->data(utf8Type);
    return content->hasFormat(kPlainTextMimeType) ? content->data(kPlainTextMimeType) : QByteArray();
}

} // namespace korvel

#include "moc_QtClipboardReader.cpp"
