#pragma once
// Reading a grabbed spectrum by rows, for the spectrum view tests.

#include <QColor>
#include <QImage>

#include <algorithm>

namespace korvel::test {

// The mean colour of the row at `fromBottom` (a fraction of the height).
inline QColor spectrumRowColour(const QImage& image, double fromBottom)
{
    const int y = std::clamp(int(image.height() * (1 - fromBottom)), 0, image.height() - 1);
    double r = 0, g = 0, b = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        r += c.redF(), g += c.greenF(), b += c.blueF();
    }
    const int n = image.width();
    return QColor::fromRgbF(float(r / n), float(g / n), float(b / n));
}

} // namespace korvel::test
