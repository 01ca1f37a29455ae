#pragma once
// The guided session shown when a paste finds synthetic input not allowed: it opens the
// system settings, puts a helper panel beside their window, checks the trust every half
// second and, once granted, shows the success state, fades the panel out and reports.
// Main thread only; time comes from the injected scheduler.

#include "Core/Clock.h"
#include "Permissions/AccessibilityPanelHost.h"
#include "Permissions/KorvelAccessibilityState.h"

#include <QObject>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korvel {

class KorvelAccessibilityController : public QObject {
    Q_OBJECT
public:
    struct Parts {
        // Whether synthetic input is allowed now.
        std::function<bool()> isTrusted;
        // Opens the system settings; false when nothing could be started.
        std::function<bool()> openSettingsPane;
        // The frontmost settings window's frame; none when no settings window is on screen.
        std::function<std::optional<QRectF>()> settingsWindowFrame;
        std::function<std::vector<AccessibilityScreen>()> screens;
        // Builds the panel once, for this controller.
        std::function<std::unique_ptr<AccessibilityPanelHost>(class KorvelAccessibilityController&)> makePanel;
    };

    static constexpr QSizeF panelSize{380, 460};
    static constexpr Duration placementDelay = std::chrono::milliseconds(600);
    static constexpr Duration pollInterval = std::chrono::milliseconds(500);
    static constexpr Duration confirmation = std::chrono::milliseconds(1400);
    static constexpr Duration fadeOut = std::chrono::milliseconds(220);

    KorvelAccessibilityController(Parts parts, Scheduler& scheduler, QObject* parent = nullptr);
    ~KorvelAccessibilityController() override;

    KorvelAccessibilityState& state() { return m_state; }
    // From `show()` until a dismissal has finished.
    bool isPresented() const { return m_isPresented; }
    bool hasPanel() const { return m_panel != nullptr; }

    // Starts or restarts a session; only reports the dismissal when already trusted.
    void show();
    // Ends the session with a fade.
    void dismiss();
    // The view's open button: tries the settings again and records the outcome.
    void openSettings();

    // Where a panel of `size` goes beside `beside` (or at the right edge of `visibleFrame`),
    // inside `visibleFrame` inset by 12. Y grows downwards; an oversized panel keeps to the
    // right and the top.
    static QRectF frame(QSizeF size, std::optional<QRectF> beside, QRectF visibleFrame);
    // The screen holding most of `window` (the earlier on a tie), else the main or first one.
    static std::optional<std::size_t> chooseScreen(const std::vector<AccessibilityScreen>& screens,
                                                   std::optional<QRectF> window);

signals:
    // A session ended, or `show()` found the permission granted.
    void dismissed();

private:
    void positionPanel();
    void poll(std::uint64_t generation);
    void confirm(std::uint64_t generation);
    // Replaces the one pending step of the session or of the dismissal.
    void schedule(Duration delay, std::function<void(std::uint64_t)> step);

    Parts m_parts;
    Scheduler& m_scheduler;
    KorvelAccessibilityState m_state;
    bool m_isPresented = false;
    std::unique_ptr<AccessibilityPanelHost> m_panel;
    TimerHandle m_sessionTask;
    std::uint64_t m_generation = 0;
};

} // namespace korvel
