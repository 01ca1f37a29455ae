/*
 * Gives a window an alpha channel and a transparent color, then keeps the blur region equal to its
 * size whenever it shows or resizes.
 */
#include "App/Shell/GlassWindowBlur.h"

#include "Platform/WindowBlur/BackgroundBlur.h"

#include <QQuickWindow>
#include <QSurfaceFormat>

namespace korvel {

void blurBehindGlassWindow(QQuickWindow& window, BackgroundBlur& blur)
{
    if (!blur.isAvailable())
        return;
    if (window.handle() && !window.format().hasAlpha())
        return; // made opaque already: blur behind it would not show
    // The surface format takes effect when the native window is created, so alpha must be
    // requested before a handle exists.
    if (!window.handle()) {
        QSurfaceFormat format = window.requestedFormat();
        format.setAlphaBufferSize(8);
        window.setFormat(format);
    }
    window.setColor(Qt::transparent);
    const auto update = [&window, &blur] {
        if (window.isVisible())
            blur.setBlurRegion(&window, QRegion(0, 0, window.width(), window.height()));
    };
    // With the window as context, the connections end with it.
    QObject::connect(&window, &QWindow::visibleChanged, &window, update);
    QObject::connect(&window, &QWindow::widthChanged, &window, update);
    QObject::connect(&window, &QWindow::heightChanged, &window, update);
    update();
}

} // namespace korvel
