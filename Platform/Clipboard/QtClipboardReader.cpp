#include "Platform/Clipboard/QtClipboardReader.h"

#include "Platform/Clipboard/ClipboardWriter.h"
#include "Platform/Clipboard/X11ClipboardContent.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace korvel {

namespace {
// How long the owner of the clipboard may leave a read unanswered, as Qt's own reads wait; how
// long a read may take in all, with room for a large text sent in parts by a busy owner; and
// the largest content taken in.
constexpr X11ClipboardContent::Limits kX11Limits{std::chrono::seconds(5), std::chrono::seconds(60),
                                                 qsizetype(128) * 1024 * 1024};
} // namespace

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
    // A type that names UTF-8 comes as it was offered; Qt decodes X11's other text types into
    // "text/plain", and its bytes are the text's UTF-8, NUL bytes kept.
    static const QString utf8Type = QStringLiteral("text/plain;charset=utf-8");
    if (content->hasFormat(utf8Type))
        return content->data(utf8Type);
    return content->hasFormat(kPlainTextMimeType) ? content->data(kPlainTextMimeType) : QByteArray();
}

std::unique_ptr<ClipboardContentReads> QtClipboardReader::foreignContent(
    std::shared_ptr<const std::atomic<bool>> abandon) const
{
    // Another application's content comes from the X server, through a connection of the
    // reads' own. This process's own content is at hand, and its owner, the main thread,
    // answers the reads of others.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || QGuiApplication::clipboard()->ownsClipboard())
        return nullptr;
    return std::make_unique<X11ClipboardContent>(kX11Limits, std::move(abandon));
}

} // namespace korvel

#include "moc_QtClipboardReader.cpp"
