/*
 * Turns raw clipboard bytes into hashes, PNG images and URLs. The functions share no state and can
 * be called in any order; captureImageData() sizes its thumbnail with clipboardThumbnailSize(),
 * and isClipboardLink() screens bytes before clipboardLink() parses them. Input that cannot be
 * read gives nullopt, false or a shorter list.
 */
#include "Modules/Clipboard/ClipboardContent.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace korvel {

QString clipboardContentHash(ClipboardEntryKind kind, const QByteArray& data)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(rawValue(kind).toUtf8());
    // Marks where the kind ends; without it, kind "a" with data "bc" would hash like kind "ab"
    // with data "c".
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(data);
    return QString::fromLatin1(hash.result().toHex());
}

namespace {
std::optional<QByteArray> encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}
} // namespace

QSize clipboardThumbnailSize(QSize size)
{
    if (size.isEmpty())
        return size;
    // The tighter side decides, and 1.0 prevents enlarging: 360 × 90 scales by 0.5 to 180 × 45.
    // For 1000 × 2 the height rounds to 0, so it is raised to 1.
    const double scale = std::min({180.0 / size.width(), 180.0 / size.height(), 1.0});
    return QSize(std::max(1, int(std::lround(size.width() * scale))),
                 std::max(1, int(std::lround(size.height() * scale))));
}

std::optional<CapturedImage> captureImageData(const QByteArray& bytes)
{
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return std::nullopt;
    const std::optional<QByteArray> png = encodePng(image);
    if (!png)
        return std::nullopt;
    // The target size already carries the proportions, so the aspect ratio need not be applied
    // again.
    const QImage thumbnail = image.scaled(clipboardThumbnailSize(image.size()), Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
    const std::optional<QByteArray> thumbnailPng = encodePng(thumbnail);
    if (!thumbnailPng)
        return std::nullopt;
    //: Text saved for a copied image: width × height in pixels
    const QString text = QCoreApplication::translate("ClipboardStore", "%1 × %2 image")
                             .arg(image.width())
                             .arg(image.height());
    return CapturedImage{*png, *thumbnailPng, text};
}

QList<QUrl> urlsFromUriList(const QByteArray& uriList)
{
    QList<QUrl> urls;
    for (const QByteArray& line : uriList.split('\n')) {
        // Trimming also removes the carriage return left by splitting CRLF lines at the line feed.
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        const QUrl url = QUrl::fromEncoded(trimmed, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            urls.append(url);
    }
    return urls;
}

QByteArray uriListFor(const QUrl& url)
{
    return url.toEncoded() + "\r\n";
}

std::optional<QUrl> clipboardLink(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

bool isClipboardLink(QByteArrayView text)
{
    for (const char byte : text)
        if (uchar(byte) <= 0x20 || uchar(byte) == 0x7f)
            return false;
    return clipboardLink(QString::fromUtf8(text)).has_value();
}

} // namespace korvel
