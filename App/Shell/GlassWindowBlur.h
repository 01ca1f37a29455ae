#pragma once
// Blur behind Korvel's glass windows, the ones whose background is the glass backdrop (the
// settings window, the meeting search window, the welcome guide, the accessibility helper).
// Where the compositor offers blur, the window gets an alpha channel, so the backdrop is drawn
// translucent, and asks for blur behind all of itself at every size. Where it offers none,
// the window is left as it was made.

class QQuickWindow;

namespace korvel {

class BackgroundBlur;

// Call before the window is first shown, while its alpha channel can still be chosen;
// `blur` must outlive the window.
void blurBehindGlassWindow(QQuickWindow& window, BackgroundBlur& blur);

} // namespace korvel
