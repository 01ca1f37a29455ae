/*
 * Keeps one current image and returns it for any requested id, with a mutex guarding the shared
 * copy.
 */
#include "Rendering/Media/MediaArtworkImageProvider.h"

namespace korvel {

void MediaArtworkImageProvider::setImage(const QImage& image)
{
    std::lock_guard lock(m_mutex);
    m_image = image;
}

QImage MediaArtworkImageProvider::requestImage(const QString&, QSize* size, const QSize& requestedSize)
{
    QImage image;
    {
        // The lock covers only the copy, so slow scaling never holds up setImage.
        std::lock_guard lock(m_mutex);
        image = m_image;
    }
    if (size)
        *size = image.size();
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace korvel
