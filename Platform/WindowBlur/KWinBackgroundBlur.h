#pragma once
// Blur behind windows on X11 through the `_KDE_NET_WM_BLUR_BEHIND_REGION` property, which
// KWin (and compositors that copy it) read; others ignore it. A compositor that blurs
// announces it with a property of that name on the root window. Off X11 nothing is
// available and every request is ignored, so the backend is safe to choose on any session.

#include "Platform/WindowBlur/BackgroundBlur.h"

#include <QList>
#include <QtGlobal>

namespace korvel {

class KWinBackgroundBlur final : public BackgroundBlur {
public:
    static constexpr char kPropertyName[] = "_KDE_NET_WM_BLUR_BEHIND_REGION";

    bool isAvailable() const override;
    void setBlurRegion(QWindow* window, const QRegion& region) override;
    // The rectangles the window's property holds, as x, y, width, height in device pixels
    // (for tests).
    static QList<quint32> blurRegionProperty(QWindow* window);
};

} // namespace korvel
