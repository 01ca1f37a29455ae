/*
 * Turns a moment of the loop into positions and opacities, and those into pixels. Elapsed seconds
 * go through sceneTime(), its result through frame(), and the Frame to Painter::paint(), which
 * layers desktop, rail, icons, hint, pointer and border in that order. The timing and geometry
 * functions keep no state; besides its accent the painter holds only m_images, where backdrop,
 * tinted symbols and pointer shadow sit under string keys. The icon list needs as many entries as
 * the count given to frame(), because the rail's height comes from that count and the icon rows
 * from the list.
 */
#include "Onboarding/KorvelOnboardingRailScene.h"

#include "Rendering/Design/Glyphs/CalculatorOutline.h"
#include "Rendering/Design/Symbols/DockSymbols.h"
#include "Rendering/StatusIcon/KorvelStatusIcon.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace korvel::rail_scene {

namespace {

QColor white(double opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

QColor black(double opacity)
{
    return QColor::fromRgbF(0, 0, 0, float(opacity));
}

// Multiplies the alpha the colour already has: a colour at alpha 0.5 with opacity 0.3 ends at
// 0.15.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// A semibold font `size` logical pixels high on `device` (pixel sizes must be whole numbers).
QFont semibold(double size, const QPaintDevice* device)
{
    QFont font;
    // Points may be fractional: 7.5 pixels at 96 dpi become 7.5 × 72 / 96 = 5.625 points. A null
    // device, or one that reports no resolution, counts as 96 dpi.
    const int dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96;
    font.setPointSizeF(size * 72.0 / dpi);
    font.setWeight(QFont::DemiBold);
    return font;
}

// A rectangle whose two left corners are rounded by `radius`; the right-hand ones are square.
QPainterPath leftRounded(const QRectF& rect, double radius)
{
    // Caps the radius so that the two curves neither overlap nor pass the right edge: 5 wide and
    // 34 high keeps a radius of 4, while 3 wide would cut it to 3.
    const double r = std::min({radius, rect.width(), rect.height() / 2});
    QPainterPath path;
    path.moveTo(rect.right(), rect.top());
    path.lineTo(rect.left() + r, rect.top());
    path.quadTo(rect.left(), rect.top(), rect.left(), rect.top() + r);
    path.lineTo(rect.left(), rect.bottom() - r);
    path.quadTo(rect.left(), rect.bottom(), rect.left() + r, rect.bottom());
    path.lineTo(rect.right(), rect.bottom());
    path.closeSubpath();
    return path;
}

// `shape` scaled to fit `bounds`, centred, keeping its proportions.
QRectF fitted(const QRectF& shape, const QRectF& bounds)
{
    // The smaller ratio wins, so neither side crosses the bounds: a 20 × 10 shape in 8 × 10 gets
    // scale 0.4 and becomes 8 × 4. The shape's width and height must not be zero.
    const double scale = std::min(bounds.width() / shape.width(), bounds.height() / shape.height());
    QRectF rect(0, 0, shape.width() * scale, shape.height() * scale);
    rect.moveCenter(bounds.center());
    return rect;
}

// Averages every pixel of a premultiplied image with its neighbours within `radius` pixels,
// across then down.
QImage boxBlurred(const QImage& source, int radius)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (radius <= 0)
        return image;
    const int w = image.width();
    const int h = image.height();
    // An untouched copy of the current row or column, so that pixels already written do not feed
    // into their neighbours' averages. It is as long as the longer side to serve both passes.
    std::vector<QRgb> line(size_t(std::max(w, h)));
    // `i` picks the row (or column, in the second pass) and `j` the position along it, which lets
    // one loop body do both directions.
    const auto at = [&](bool horizontal, int i, int j) -> QRgb& {
        return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(i))[j] : reinterpret_cast<QRgb*>(image.scanLine(j))[i];
    };
    for (const bool horizontal : {true, false}) {
        const int count = horizontal ? h : w;
        const int length = horizontal ? w : h;
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < length; ++j)
                line[size_t(j)] = at(horizontal, i, j);
            for (int j = 0; j < length; ++j) {
                int a = 0, r = 0, g = 0, b = 0, n = 0;
                // The window is cut off at the image's ends and n counts the pixels really read:
                // with radius 2 on a long line, the first pixel averages 3 and an inner one 5.
                for (int k = std::max(0, j - radius); k <= std::min(length - 1, j + radius); ++k, ++n) {
                    const QRgb p = line[size_t(k)];
                    a += qAlpha(p);
                    r += qRed(p);
                    g += qGreen(p);
                    b += qBlue(p);
                }
                // Dividing all four sums by the same n keeps each colour channel at or below
                // alpha, as premultiplied pixels require.
                at(horizontal, i, j) = qRgba(r / n, g / n, b / n, a / n);
            }
        }
    }
    return image;
}

} // namespace

// Flat at 0 before `a` and at 1 after `b`, so products and sums of several ramps hold still
// between their moves. `a` and `b` must differ, since their distance is the divisor.
double smoothStep(double a, double b, double t)
{
    const double x = std::clamp((t - a) / (b - a), 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

double sceneTime(double elapsedSeconds, bool reducesMotion)
{
    if (reducesMotion)
        return stillSeconds;
    // A negative time counts as 0 and 6.0 s becomes 0.4 s. An infinite or NaN input makes fmod
    // return NaN, which the next line turns into 0.
    const double time = std::fmod(std::max(elapsedSeconds, 0.0), loopSeconds);
    return std::isfinite(time) ? time : 0;
}

Frame frame(double width, double height, double time, int items)
{
    const double w = width;
    const double h = height;
    const double t = time;
    Frame f;
    // A rising ramp times a falling one: 0 until 1.25 s, 1 from 1.6 to 4.25 s and 0 again from 4.6
    // s, so the loop's two ends match.
    f.openness = smoothStep(1.25, 1.6, t) * (1 - smoothStep(4.25, 4.6, t));
    const double g = f.openness;
    f.itemCount = std::max(items, 1);
    const double railWidth = 5 + 25 * g;
    // Blends from 34 closed to 21 per module plus 14 open: four modules give 98 at openness 1 and
    // 66 at 0.5.
    const double railHeight = 34 + g * (21.0 * f.itemCount + 14 - 34);
    f.rail = QRectF(w - railWidth, 0.52 * h - railHeight / 2 + 8, railWidth, railHeight);
    f.railRadius = 4 + 8 * g;

    const double approach = smoothStep(0.25, 1.3, t);
    const double retreat = smoothStep(3.9, 4.6, t);
    const QPointF start(0.58 * w, 0.68 * h);
    // The arrow is drawn 15 wide, so at this point its right side touches the picture's edge.
    const QPointF edge(w - 15, 0.52 * h + 6);
    const QPointF away(0.66 * w, 0.78 * h);
    // The two legs can simply be added because the approach is complete at 1.3 s, long before the
    // retreat begins at 3.9 s; with both at 1 the sum is exactly `away`.
    f.pointer = start + (edge - start) * approach + (away - edge) * retreat;
    // Fades in over the first 0.3 s and out by 5.6 s, which hides the jump from `away` back to
    // `start` when the loop wraps.
    f.pointerOpacity = std::min(t / 0.3, 1.0) * (1 - smoothStep(5.1, 5.6, t));

    // Icons stay invisible until the rail is 45% open; at openness 0.725 they are at half opacity.
    f.iconOpacity = smoothStep(0.45, 1.0, g);
    f.hintOpacity = 1 - g;
    f.hint = QPointF(w - 104 - 30 * g, 0.52 * h - 3);
    return f;
}

QRectF windowRect(double width, double height)
{
    return {0.07 * width, 0.24 * height, 0.42 * width, 0.56 * height};
}

QImage Painter::tinted(const QString& symbol, const QColor& color, double side, qreal pixelRatio)
{
    // Everything that changes the pixels must be in the key, otherwise one tint or scale would be
    // served for another.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(symbol).arg(color.rgba(), 0, 16).arg(side).arg(pixelRatio);
    const auto found = m_images.constFind(key);
    if (found != m_images.constEnd())
        return *found;

    // Rounds up to whole device pixels: side 7 at ratio 1.5 is 10.5, hence 11 pixels. The drawing
    // below works in these pixels, as the image gets its ratio only afterwards.
    const int pixels = std::max(1, int(std::ceil(side * pixelRatio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF area(0, 0, pixels, pixels);
        if (symbol == QLatin1String("calculator")) {
            QPen pen(color, pixels / 16.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.setPen(pen);
            p.drawPath(calculatorOutline(area));
        } else {
            const QString path = symbolResourcePath(symbol);
            if (!path.isEmpty()) {
                QSvgRenderer renderer(path);
                renderer.render(&p, area);
                // SourceIn keeps the coverage of the symbol just drawn and replaces its colours,
                // so the fill tints the shape alone. A symbol without a resource path leaves the
                // image transparent, and that result is cached too.
                p.setCompositionMode(QPainter::CompositionMode_SourceIn);
                p.fillRect(area, color);
            }
        }
    }
    image.setDevicePixelRatio(pixelRatio);
    m_images.insert(key, image);
    return image;
}

void Painter::paint(QPainter& painter, const QSizeF& size, const Frame& frame, const std::vector<Icon>& icons)
{
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0)
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    QPainterPath frameShape;
    frameShape.addRoundedRect(QRectF(0, 0, w, h), 16, 16);
    painter.setClipPath(frameShape);

    // The desktop that never moves: drawn once per size into an image.
    const QString backgroundKey = QStringLiteral("background|%1|%2|%3").arg(w).arg(h).arg(ratio);
    auto background = m_images.constFind(backgroundKey);
    if (background == m_images.constEnd()) {
        QImage image(int(std::ceil(w * ratio)), int(std::ceil(h * ratio)), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient wash(0, 0, w, h);
        wash.setColorAt(0, QColor::fromRgbF(0.36f, 0.22f, 0.15f));
        wash.setColorAt(0.5, QColor::fromRgbF(0.19f, 0.12f, 0.10f));
        wash.setColorAt(1, QColor::fromRgbF(0.09f, 0.07f, 0.07f));
        p.fillRect(QRectF(0, 0, w, h), wash);
        QRadialGradient glow(QPointF(0.82 * w, 0.15 * h), 0.55 * w);
        glow.setColorAt(0, withOpacity(m_accent, 0.3));
        glow.setColorAt(1, withOpacity(m_accent, 0));
        p.fillRect(QRectF(0, 0, w, h), glow);

        // Menu bar: the wifi symbol, the mark and the clock, pushed to the right.
        p.fillRect(QRectF(0, 0, w, menuBarHeight), black(0.28));
        const QFont clockFont = semibold(7.5, &image);
        p.setFont(clockFont);
        const QString clock = QStringLiteral("9:41");
        const double clockWidth = QFontMetricsF(clockFont, &image).horizontalAdvance(clock);
        double x = w - 12 - clockWidth;
        p.setPen(white(0.75));
        p.drawText(QRectF(x, 0, clockWidth + 1, menuBarHeight), Qt::AlignLeft | Qt::AlignVCenter, clock);
        // Walks leftwards from the clock: each step takes a gap of 9 plus the width of the next
        // item, 8 for the mark and then 7 for the wifi symbol.
        x -= 9 + 8;
        p.fillPath(KorvelStatusIcon::path(fitted(KorvelStatusIcon::outlineRect(), QRectF(x, (menuBarHeight - 10) / 2, 8, 10))),
                   m_accent);
        x -= 9 + 7;
        p.drawImage(QRectF(x, (menuBarHeight - 7) / 2, 7, 7), tinted(QStringLiteral("wifi"), white(0.75), 7, ratio));

        // An application window with its three buttons.
        const QRectF window = windowRect(w, h);
        QPainterPath windowShape;
        windowShape.addRoundedRect(window, 7, 7);
        p.fillPath(windowShape, black(0.3));
        p.setPen(Qt::NoPen);
        p.setBrush(white(0.16));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QRectF(window.left() + 7 + i * 8, window.top() + 7, 5, 5));
        QPainterPath windowBorder;
        // Inset by half the 0.75 pen, so the stroke lies wholly inside the window; the radius
        // shrinks by the same 0.375.
        windowBorder.addRoundedRect(window.adjusted(0.375, 0.375, -0.375, -0.375), 6.625, 6.625);
        p.strokePath(windowBorder, QPen(white(0.08), 0.75));
        p.end();
        // The tinted() call above may have inserted into the same hash and invalidated the
        // iterator, so it is taken anew from this insert.
        background = m_images.insert(backgroundKey, image);
    }
    painter.drawImage(QRectF(0, 0, w, h), *background);

    // The rail and its icons, clipped to the rail's own shape.
    const QPainterPath railShape = leftRounded(frame.rail, frame.railRadius);
    painter.fillPath(railShape, black(0.94));
    if (frame.iconOpacity > 0 && !icons.empty()) {
        painter.save();
        painter.setClipPath(railShape, Qt::IntersectClip);
        painter.setOpacity(frame.iconOpacity);
        // Centres the rows on the rail: three icons start 31.5 above its middle, which puts their
        // centres at -21, 0 and +21.
        double y = frame.rail.center().y() - 21.0 * double(icons.size()) / 2;
        for (const Icon& icon : icons) {
            const QString symbol = icon.moduleID == QLatin1String("calculator") ? QStringLiteral("calculator") : icon.symbol;
            // 15 from the rail's left edge is the middle of the open, 30 wide rail. While the rail
            // is narrower, the clip cuts off what reaches past it.
            const QPointF centre(frame.rail.left() + 2.5 + 12.5, y + 10.5);
            painter.drawImage(QRectF(centre.x() - 5, centre.y() - 5, 10, 10), tinted(symbol, icon.color, 10, ratio));
            y += 21;
        }
        painter.restore();
    }

    // The hint, sliding left and fading as the rail opens.
    if (frame.hintOpacity > 0) {
        painter.save();
        painter.setOpacity(frame.hintOpacity);
        const QFont hintFont = semibold(10, painter.device());
        const QString text = QCoreApplication::translate("KorvelOnboarding", "Hover here");
        const double textWidth = QFontMetricsF(hintFont, painter.device()).horizontalAdvance(text);
        // The capsule grows to the right with the translated text, leaving 9 on each side; the
        // radius of 11 is half its height.
        const QRectF capsule(frame.hint, QSizeF(textWidth + 18, 22));
        painter.setPen(Qt::NoPen);
        painter.setBrush(black(0.42));
        painter.drawRoundedRect(capsule, 11, 11);
        painter.setFont(hintFont);
        painter.setPen(m_accent);
        painter.drawText(capsule, Qt::AlignCenter, text);
        painter.restore();
    }

    // The pointer and its soft shadow.
    if (frame.pointerOpacity > 0) {
        painter.save();
        painter.setOpacity(frame.pointerOpacity);
        const QString shadowKey = QStringLiteral("shadow|%1").arg(ratio);
        auto shadow = m_images.constFind(shadowKey);
        if (shadow == m_images.constEnd()) {
            // The arrow in black on a margin wide enough for the blur.
            const QImage arrow = tinted(QStringLiteral("cursorarrow"), black(0.5), 15, ratio);
            // The margin equals the blur radius, so the blur has room to fade out inside the
            // image.
            const int margin = int(std::ceil(2 * ratio));
            QImage padded(arrow.width() + 2 * margin, arrow.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
            padded.fill(Qt::transparent);
            {
                QPainter p(&padded);
                QImage plain = arrow;
                // With ratio 1 the arrow is copied pixel for pixel; its real ratio would shrink it
                // to logical size here.
                plain.setDevicePixelRatio(1);
                p.drawImage(margin, margin, plain);
            }
            QImage blurred = boxBlurred(padded, margin);
            blurred.setDevicePixelRatio(ratio);
            shadow = m_images.insert(shadowKey, blurred);
        }
        // The rounded-up margin back in logical units: at ratio 1.25 it is 3 pixels, hence 2.4.
        // The shadow then lines up with the arrow, 1 lower.
        const double margin = std::ceil(2 * ratio) / ratio;
        painter.drawImage(QRectF(frame.pointer + QPointF(-margin, 1 - margin), QSizeF(15 + 2 * margin, 15 + 2 * margin)),
                          *shadow);
        // Comes after the shadow is drawn, because tinted() may insert and invalidate that
        // iterator.
        painter.drawImage(QRectF(frame.pointer, QSizeF(15, 15)), tinted(QStringLiteral("cursorarrow"), Qt::white, 15, ratio));
        painter.restore();
    }

    // The clip goes first so that its rounded edge does not cut into the border's antialiasing.
    painter.setClipping(false);
    QPainterPath border;
    border.addRoundedRect(QRectF(0.375, 0.375, w - 0.75, h - 0.75), 15.625, 15.625);
    painter.strokePath(border, QPen(white(0.1), 0.75));
    painter.restore();
}

} // namespace korvel::rail_scene
