/*
 * Turns pointer and key input on a card into a drag of its file URL or a request to reveal the
 * file. A press stores its position, moves are measured against it, and once the pointer is far
 * enough away a picture is grabbed and handed to startDrag(). The stored point doubles as the "may
 * drag" flag: a release or a started drag clears it, and moves without it do nothing.
 */
#include "Permissions/AccessibilityAppDragItem.h"

#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QQuickItemGrabResult>
#include <QQuickWindow>

#include <cmath>

namespace korvel {

AccessibilityAppDragItem::AccessibilityAppDragItem(QQuickItem* parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(true);
    setCursor(Qt::OpenHandCursor);
    beginDrag = [this](const QUrl& url, const QImage& image) {
        // Not deleted here: Qt disposes of the drag object itself, and the drag owns its mime
        // data.
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setUrls({url});
        drag->setMimeData(mime);
        if (!image.isNull())
            drag->setPixmap(QPixmap::fromImage(image));
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    };
}

void AccessibilityAppDragItem::setAppUrl(const QUrl& url)
{
    if (url == m_appUrl)
        return;
    m_appUrl = url;
    emit appUrlChanged();
}

void AccessibilityAppDragItem::setDragImageSource(QQuickItem* item)
{
    if (item == m_dragImageSource)
        return;
    m_dragImageSource = item;
    emit dragImageSourceChanged();
}

void AccessibilityAppDragItem::reveal()
{
    if (m_appUrl.isLocalFile())
        emit revealRequested(m_appUrl.toLocalFile());
}

void AccessibilityAppDragItem::mousePressEvent(QMouseEvent* event)
{
    forceActiveFocus(Qt::MouseFocusReason);
    m_pressPoint = event->position();
    event->accept();
}

void AccessibilityAppDragItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Stored again so that a drag can still begin while the button is held after a double click.
    m_pressPoint = event->position();
    reveal();
    event->accept();
}

void AccessibilityAppDragItem::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressPoint.reset();
    event->accept();
}

void AccessibilityAppDragItem::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_pressPoint)
        return;
    const QPointF moved = event->position() - *m_pressPoint;
    // Straight-line distance: 2 across and 3 down is about 3.6 and does nothing, 3 and 3 is about
    // 4.2 and starts the drag.
    if (std::hypot(moved.x(), moved.y()) < dragThreshold)
        return;
    QImage image;
    QQuickItem* source = m_dragImageSource ? m_dragImageSource : this;
    if (QQuickWindow* w = window(); w && w->isVisible() && source->width() > 0 && source->height() > 0) {
        // The card as it stands, grabbed from the window's last frame.
        const QRectF area = source->mapRectToScene(source->boundingRect());
        const double ratio = w->effectiveDevicePixelRatio();
        // The grab is in device pixels, the area in logical ones. At ratio 2 a card at (10, 20)
        // sized 100 by 50 is cut from (20, 40) at 200 by 100; setting the ratio on the image lets
        // it draw at its logical size again.
        image = w->grabWindow().copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toRect());
        image.setDevicePixelRatio(ratio);
    }
    startDrag(image);
}

void AccessibilityAppDragItem::startDrag(const QImage& image)
{
    if (!beginDrag || !m_appUrl.isValid())
        return;
    // Cleared before the drag runs, since exec() returns only when the drag is over and a later
    // move must not start a second one from the old point.
    m_pressPoint.reset();
    beginDrag(m_appUrl, image);
}

void AccessibilityAppDragItem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        reveal();
        event->accept();
        return;
    }
    QQuickItem::keyPressEvent(event);
}

} // namespace korvel

#include "moc_AccessibilityAppDragItem.cpp"
