#pragma once
// Shows the now-playing artwork to QML as "image://media-artwork/<revision>": the revision
// in the address makes an Image reload when the artwork changes. Images may be requested
// from QML's loading threads, so the current image is kept under a lock.

#include <QImage>
#include <QQuickImageProvider>

#include <mutex>

namespace korvel {

class MediaArtworkImageProvider final : public QQuickImageProvider {
public:
    static constexpr char kProviderID[] = "media-artwork";

    MediaArtworkImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    // Called on the main thread whenever the store's artwork changes.
    void setImage(const QImage& image);
    // The current artwork whatever the id, scaled to fit `requestedSize` when one is given;
    // a null image when there is none.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    std::mutex m_mutex;
    QImage m_image;
};

} // namespace korvel
