#pragma once
// How copied content becomes a history row: the content hash, the image encodings and the
// reading of the clipboard's link and file lists.

#include "Storage/ClipboardEntryKind.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace korvel {

// SHA-256 over the kind's raw value, one zero byte and the data, as 64 lower-case hex digits.
QString clipboardContentHash(ClipboardEntryKind kind, const QByteArray& data);

struct CapturedImage {
    QByteArray png; // the whole image
    QByteArray thumbnailPng; // at most 180 × 180, never enlarged
    QString text; // "width × height image"
};
// Decodes PNG or TIFF bytes; nullopt when they cannot be decoded or encoded.
std::optional<CapturedImage> captureImageData(const QByteArray& bytes);
// The thumbnail's size for an image of `size`.
QSize clipboardThumbnailSize(QSize size);

// The URLs of a "text/uri-list", in order, skipping comments and lines that are no URL.
QList<QUrl> urlsFromUriList(const QByteArray& uriList);
// "text/uri-list" bytes for one URL.
QByteArray uriListFor(const QUrl& url);
// A link as the clipboard history stores it: a URL with a scheme.
std::optional<QUrl> clipboardLink(const QString& text);
// Whether UTF-8 `text` is such a link. A text with a space or a control character is none,
// and is not decoded to find out, however long it is.
bool isClipboardLink(QByteArrayView text);

} // namespace korvel
