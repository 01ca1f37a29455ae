#pragma once
// The synthetic-input permission helper the paste opens when pasting is refused: made on
// first use, its glass panel placed beside the desktop's settings window on the screens Qt
// knows.

#include <QObject>
#include <QRect>
#include <QRectF>

#include <memory>

namespace korvel {

class BackgroundBlur;
class KorvelAccessibilityController;
class LinkOpener;

// X11 reports window frames in device pixels; Qt places windows in device-independent ones.
QRectF deviceIndependentFrame(const QRect& devicePixels, double devicePixelRatio);

class KorvelAccessibilityGuidance : public QObject {
    Q_OBJECT
public:
    // `blur` and `links` (through which a folder opens when no file manager shows Korvel's
    // entry) outlive the guidance.
    KorvelAccessibilityGuidance(BackgroundBlur& blur, LinkOpener& links, QObject* parent = nullptr);
    ~KorvelAccessibilityGuidance() override;

    // Starts a session, making the helper first.
    void show();
    // The helper's panel is on screen or fading out.
    bool isPresented() const;

signals:
    // A session ended, or `show()` found the permission granted.
    void dismissed();

private:
    KorvelAccessibilityController& controller();

    BackgroundBlur& m_blur;
    LinkOpener& m_links;
    std::unique_ptr<KorvelAccessibilityController> m_controller;
};

} // namespace korvel
