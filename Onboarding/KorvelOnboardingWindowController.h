#pragma once
// Owns the welcome guide's state and its one window: opens, centres and closes it, turns
// the guide's actions into effects on the gate, the calendar and the shell, and tells the
// shell while the rail must stay open beside the first two pages. Closing the guide counts
// as a dismissal; a quit of the application closes it too but records nothing. Main thread only.

#include "Core/Clock.h"
#include "Onboarding/KorvelOnboardingGate.h"
#include "Onboarding/KorvelOnboardingState.h"
#include "Onboarding/KorvelOnboardingWindowHost.h"

#include <QCoreApplication>
#include <QObject>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

namespace korvel {

class CalendarStore;

class KorvelOnboardingWindowController final : public QObject {
    Q_OBJECT
public:
    using WindowFactory = std::function<std::unique_ptr<KorvelOnboardingWindowHost>(
        KorvelOnboardingState& state, const KorvelOnboardingActions& actions)>;

    struct Parts {
        CalendarStore& calendar;
        KorvelOnboardingGate gate;
        // Makes the window on the first show.
        WindowFactory makeWindow;
        const Clock& clock = SystemClock::shared();
        // The object that receives the application's quit event.
        QObject* application = QCoreApplication::instance();
    };

    // Fallback area when there is no screen at all.
    static constexpr QRect noScreenArea{0, 0, 1280, 800};
    // The top-left corner that centres a window of `size` in `area`.
    static QPoint centeredOrigin(QSize size, const QRect& area);

    explicit KorvelOnboardingWindowController(Parts parts, QObject* parent = nullptr);
    ~KorvelOnboardingWindowController() override;

    // Shows the guide centred on `availableArea` (else the primary screen's available area,
    // else `noScreenArea`). A hidden guide starts again on its first page; a visible one
    // stays where it is. Refreshes the calendar on every call.
    void show(std::optional<QRect> availableArea);

    KorvelOnboardingState& state() { return m_state; }
    const KorvelOnboardingActions& actions() const { return m_actions; }
    // Whether the shell is asked to keep the rail open.
    bool holdsRail() const { return m_holdsRail; }
    // Null before the first show.
    KorvelOnboardingWindowHost* window() const { return m_window.get(); }

signals:
    // The rail hold starts (true) or ends (false); only on a change.
    void railHoldChanged(bool holds);
    // The user pressed Finish; the window closes after this.
    void finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateRailHold();
    void setRailHold(bool holds);
    void windowClosed();

    Parts m_parts;
    KorvelOnboardingState m_state;
    KorvelOnboardingActions m_actions;
    std::unique_ptr<KorvelOnboardingWindowHost> m_window;
    std::optional<KorvelOnboardingState::Step> m_lastStep;
    bool m_holdsRail = false;
    bool m_quitting = false;
};

} // namespace korvel
