/*
 * Draws the field as a small image that the scene graph stretches over the lower part of the item.
 * A display change or resize only requests an update; updatePaintNode() then samples the last
 * display taken, fills an image and hands it to the node as a new texture. samples() decides the
 * grid for both the image and its rectangle, so the two agree.
 */
#include "Rendering/Media/MediaSpectrumPainting.h"

#include "Core/FollowedObject.h"
#include "Rendering/Media/MediaSpectrumField.h"

#include <QImage>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>
#include <memory>

namespace korvel {

namespace {

// The image node of the field and the texture it shows, which a new frame replaces.
class FieldNode : public QSGNode {
public:
    // The node takes ownership of `image` and deletes it in its destructor.
    explicit FieldNode(QSGImageNode* image) : m_image(image)
    {
        m_image->setFiltering(QSGTexture::Linear);
        appendChildNode(m_image);
    }
    ~FieldNode() override
    {
        removeChildNode(m_image);
        delete m_image; // before the texture it shows
    }
    void show(std::unique_ptr<QSGTexture> texture, const QRectF& rect)
    {
        // The image node gets a plain pointer, so the texture has to be kept in `m_texture` for as
        // long as it is shown. `texture` must not be null, since its size is read next.
        m_image->setTexture(texture.get());
        m_image->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
        m_image->setRect(rect);
        m_texture = std::move(texture); // the previous one once the node no longer shows it
    }

private:
    QSGImageNode* m_image;
    std::unique_ptr<QSGTexture> m_texture;
};

} // namespace

MediaSpectrumPainting::MediaSpectrumPainting(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode().
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void MediaSpectrumPainting::setSpectrum(MediaSpectrumState* spectrum)
{
    if (!replaceFollowed(m_spectrum, spectrum, this))
        return;
    if (m_spectrum)
        connect(m_spectrum, &MediaSpectrumState::displayChanged, this, &MediaSpectrumPainting::takeDisplay);
    // Takes the display at once, so the picture doesn't wait for the next displayChanged.
    takeDisplay();
    emit spectrumChanged();
}

void MediaSpectrumPainting::takeDisplay()
{
    // Without a spectrum the old display stays, but samples() then comes back empty and the next
    // update removes the node.
    if (m_spectrum)
        m_display = m_spectrum->display();
    update();
}

void MediaSpectrumPainting::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The picture depends on the item's size alone, so a mere move needs no new image.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

MediaSpectrumPainting::Samples MediaSpectrumPainting::samples() const
{
    if (!m_spectrum || width() <= 0 || height() <= 0)
        return {};
    Samples s;
    // Rounded up so the cells cover the item, and at least 1: a width of 100 gives 34 columns.
    s.columns = std::max(1, int(std::ceil(width() / kCellSize)));
    s.rows = std::max(1, int(std::ceil(height() / kCellSize)));
    // One row more than the reach, so the smooth stretch fades out above the last coloured one.
    const float top = MediaSpectrumField::top(m_display, float(width()), s.columns);
    // For a height of 60 there are 20 rows; a top of 0.31 reaches into the 7th, and one more makes
    // 8.
    s.shownRows = top <= 0 ? 0 : std::min(s.rows, int(std::ceil(top * s.rows)) + 1);
    return s;
}

QRectF MediaSpectrumPainting::fieldRect() const { return fieldRect(samples()); }

QRectF MediaSpectrumPainting::fieldRect(const Samples& s) const
{
    if (s.shownRows == 0)
        return {};
    // Uses the share of rows rather than kCellSize, as rounding up can make a row slightly less
    // than 3 points high. With 8 of 20 rows and a height of 60, the lowest 24 points are covered.
    const qreal shown = height() * s.shownRows / s.rows;
    return QRectF(0, height() - shown, width(), shown);
}

// Qt blocks the GUI thread while this runs on a render thread, so `m_display` can be read without
// a lock.
QSGNode* MediaSpectrumPainting::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    const Samples s = samples();
    if (s.shownRows == 0 || !window()) {
        // An item that returns null has to delete its old node itself.
        delete node;
        return nullptr;
    }
    QImage field(s.columns, s.shownRows, QImage::Format_ARGB32_Premultiplied);
    MediaSpectrumField::fillBottom(m_display, float(width()), s.rows, field);
    std::unique_ptr<QSGTexture> texture(window()->createTextureFromImage(field));
    // The cast holds because this function returns nothing but a FieldNode or null. The node is
    // reused from frame to frame and only its texture changes.
    auto* fieldNode = static_cast<FieldNode*>(node);
    if (!fieldNode)
        fieldNode = new FieldNode(window()->createImageNode());
    fieldNode->show(std::move(texture), fieldRect(s));
    return fieldNode;
}

} // namespace korvel

#include "moc_MediaSpectrumPainting.cpp"
