#include "Platform/Clipboard/QtClipboardReader.h"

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

QString QtClipboardReader::text() const
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

} // namespace korvel

#include "moc_QtClipboardReader.cpp"
