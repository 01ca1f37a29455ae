/*
 * Shows a picture in a transparent window of its own and animates the window's position until it
 * arrives, when window and animation are destroyed together.
 */
#include "Modules/FileTray/FileTrayDragSlideBack.h"

#include <QPainter>
#include <QPropertyAnimation>

namespace korvel {

FileTrayDragSlideBack::FileTrayDragSlideBack(const QPixmap& picture) : m_picture(picture)
{
    setObjectName(QStringLiteral("fileTrayDragSlideBack"));
    setFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    QSurfaceFormat format;
    format.setAlphaBufferSize(8);
    // The alpha channel has to be asked for before show() creates the native window.
    setFormat(format);
    resize(picture.deviceIndependentSize().toSize());
}

FileTrayDragSlideBack* FileTrayDragSlideBack::start(const QPixmap& picture, QPoint from, QPoint to)
{
    auto* window = new FileTrayDragSlideBack(picture);
    window->setPosition(from);
    window->show();
    // A child of the window, so it goes with it. It drives "position" by name, which the class
    // declares because QWindow has only x and y as properties.
    auto* slide = new QPropertyAnimation(window, "position", window);
    slide->setDuration(kFileTrayDragSlideBackMilliseconds);
    slide->setStartValue(from);
    slide->setEndValue(to);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide, &QPropertyAnimation::finished, window, &QObject::deleteLater);
    slide->start();
    return window;
}

void FileTrayDragSlideBack::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Source mode replaces what the buffer held, alpha included; transparent painted over it
    // normally would change nothing.
    painter.fillRect(QRect(QPoint(), size()), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace korvel

#include "moc_FileTrayDragSlideBack.cpp"
