#pragma once
// The X11 blur backend with the compositor's offer decided by the test.

#include "Platform/WindowBlur/KWinBackgroundBlur.h"

namespace korvel::test {

class OfferedBlur final : public BackgroundBlur {
public:
    explicit OfferedBlur(bool offered) : m_offered(offered) {}
    bool isAvailable() const override { return m_offered; }
    void setBlurRegion(QWindow* window, const QRegion& region) override { m_x11.setBlurRegion(window, region); }

private:
    bool m_offered;
    KWinBackgroundBlur m_x11;
};

} // namespace korvel::test
