#pragma once
// The welcome guide's window: a fixed 640 × 540 dark window with a close button only.
// Every close (its button, Escape or Ctrl+W, the window manager, the guide's buttons) reports
// once. A focused button takes Space and Return; otherwise Return and Enter press the guide's
// primary button, Ctrl+[ its Back button.

#include "Onboarding/KorvelOnboardingGuide.h"
#include "Onboarding/KorvelOnboardingState.h"
#include "Onboarding/KorvelOnboardingWindowHost.h"
#include "Rendering/Design/WindowStyle/ClosableView.h"

#include <QObject>

#include <memory>

namespace korvel {

class KorvelOnboardingWindow final : public ClosableView, public KorvelOnboardingWindowHost {
    Q_OBJECT
public:
    static constexpr QSize fixedSize{640, 540};

    KorvelOnboardingWindow(KorvelOnboardingState& state, const KorvelOnboardingActions& actions,
                           KorvelOnboardingContent content = {});
    ~KorvelOnboardingWindow() override;

    bool isVisible() const override { return QQuickView::isVisible(); }
    QSize size() const override { return fixedSize; }
    void moveTo(QPoint topLeft) override { setPosition(topLeft); }
    void present() override;
    void close() override { ClosableView::close(); }

    // Why the content did not load; empty when it did.
    QString loadError() const { return m_loadError; }
    KorvelOnboardingGuide& guide() { return m_guide; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    KorvelOnboardingGuide m_guide;
    QString m_loadError;
};

} // namespace korvel
