#include "Platform/Clipboard/ClipboardReader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace korvel {

QtClipboardReader::QtClipboardReader(QObject* parent) : QObject(parent)
{
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            ++m_changeCount;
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

QString QtClipboardReader::text() const
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

} // namespace korvel
