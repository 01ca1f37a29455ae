#pragma once
// Blurring the desktop behind a translucent window, where the compositor offers it.

#include <QRegion>

class QWindow;

namespace korvel {

class BackgroundBlur {
public:
    virtual ~BackgroundBlur() = default;
    // Whether the compositor now blurs behind the windows that ask for it.
    virtual bool isAvailable() const = 0;
    // Asks the compositor to blur what lies behind `region` (window coordinates) of the
    // window; an empty region removes the request. A compositor without blur ignores it.
    virtual void setBlurRegion(QWindow* window, const QRegion& region) = 0;
};

// No blur: every request is ignored.
class NoBackgroundBlur final : public BackgroundBlur {
public:
    bool isAvailable() const override { return false; }
    void setBlurRegion(QWindow*, const QRegion&) override {}
};

} // namespace korvel
