#pragma once
// The welcome guide's window: a fixed 640 × 540 dark window with a close button only.
// Every close (its button, Escape, the window manager, the guide's buttons) reports once.

#include "Onboarding/KorvelOnboardingState.h"
#include "Onboarding/KorvelOnboardingWindowHost.h"

#include <QObject>
#include <QQuickView>

#include <memory>

namespace korvel {

// What the guide's view sees: the state and the three actions.
class KorvelOnboardingGuide final : public QObject {
    Q_OBJECT
    Q_PROPERTY(KorvelOnboardingState* state READ state CONSTANT)
public:
    KorvelOnboardingGuide(KorvelOnboardingState& state, KorvelOnboardingActions actions, QObject* parent = nullptr)
        : QObject(parent), m_state(state), m_actions(std::move(actions))
    {
    }
    KorvelOnboardingState* state() const { return &m_state; }
    Q_INVOKABLE void connectCalendar() { run(m_actions.connectCalendar); }
    Q_INVOKABLE void finish() { run(m_actions.finish); }
    Q_INVOKABLE void skip() { run(m_actions.skip); }

private:
    static void run(const std::function<void()>& action)
    {
        if (action)
            action();
    }

    KorvelOnboardingState& m_state;
    KorvelOnboardingActions m_actions;
};

class KorvelOnboardingWindow final : public QQuickView, public KorvelOnboardingWindowHost {
    Q_OBJECT
public:
    static constexpr QSize fixedSize{640, 540};

    KorvelOnboardingWindow(KorvelOnboardingState& state, const KorvelOnboardingActions& actions);
    ~KorvelOnboardingWindow() override;

    bool isVisible() const override { return QQuickView::isVisible(); }
    QSize size() const override { return fixedSize; }
    void moveTo(QPoint topLeft) override { setPosition(topLeft); }
    void present() override;
    void close() override { QQuickView::close(); }

    // Why the content did not load; empty when it did.
    QString loadError() const { return m_loadError; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    KorvelOnboardingGuide m_guide;
    QString m_loadError;
};

} // namespace korvel
