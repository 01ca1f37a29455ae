#pragma once
// Blurring the desktop behind a translucent window, where the compositor offers it.

#include <QRegion>

class QWindow;

namespace korvel {

class BackgroundBlur {
public:
    virtual ~BackgroundBlur() = default;
    // Asks the compositor to blur what lies behind `region` (window coordinates) of the
    // window; an empty region removes the request. Does nothing where blur is unsupported.
    virtual void setBlurRegion(QWindow* window, const QRegion& region) = 0;
};

// No blur: every request is ignored.
class NoBackgroundBlur final : public BackgroundBlur {
public:
    void setBlurRegion(QWindow*, const QRegion&) override {}
};

} // namespace korvel
