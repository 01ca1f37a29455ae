/*
 * Runs the permission session as a chain of single delayed steps: show() places the panel, poll()
 * repeats until trust is found, confirm() checks it once more, and dismiss() fades out and
 * reports. The steps share one timer handle and one generation counter, so at most one of them is
 * current. Raising the counter is what makes a step already queued harmless.
 */
#include "Permissions/KorvelAccessibilityController.h"

#include <algorithm>

namespace korvel {

namespace {
// Used both as the inset from the screen's edges and as the gap between the panel and the settings
// window.
constexpr double kMargin = 12;
}

KorvelAccessibilityController::KorvelAccessibilityController(Parts parts, Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_parts(std::move(parts)), m_scheduler(scheduler)
{
}

KorvelAccessibilityController::~KorvelAccessibilityController()
{
    ++m_generation;
    m_sessionTask.cancel();
    // The callback captures this controller, so it is dropped before the members go away.
    if (m_panel)
        m_panel->onCancel = nullptr;
}

void KorvelAccessibilityController::schedule(Duration delay, std::function<void(std::uint64_t)> step)
{
    // Each call outdates the step before it, even if that one's timer still fires, because its
    // captured number no longer matches.
    const std::uint64_t generation = ++m_generation;
    m_sessionTask = m_scheduler.after(delay, [this, generation, step = std::move(step)] {
        if (generation == m_generation)
            step(generation);
    });
}

void KorvelAccessibilityController::show()
{
    if (m_parts.isTrusted()) {
        emit dismissed();
        return;
    }
    // Drops a pending poll or fade. Without this, a show() during the fade would have its panel
    // hidden by the old dismissal.
    ++m_generation;
    m_sessionTask.cancel();
    m_state.setGranted(false);
    m_isPresented = true;
    // The panel is kept after a session and reused by the next one.
    if (!m_panel) {
        m_panel = m_parts.makePanel(*this);
        m_panel->onCancel = [this] { dismiss(); };
    }
    m_state.setSettingsOpened(m_parts.openSettingsPane());
    positionPanel();
    m_panel->orderFront();
    m_state.setVisible(true);
    // The settings window may not be on screen at the first placement, so the panel is placed
    // again after the delay, and polling starts only then.
    schedule(placementDelay, [this](std::uint64_t generation) {
        positionPanel();
        poll(generation);
    });
}

void KorvelAccessibilityController::poll(std::uint64_t generation)
{
    if (generation != m_generation)
        return;
    if (m_parts.isTrusted()) {
        m_state.setGranted(true);
        schedule(confirmation, [this](std::uint64_t next) { confirm(next); });
        return;
    }
    schedule(pollInterval, [this](std::uint64_t next) { poll(next); });
}

void KorvelAccessibilityController::confirm(std::uint64_t)
{
    // Trust may have been withdrawn while the success state was showing; the session then goes
    // back to polling instead of ending.
    if (m_parts.isTrusted()) {
        dismiss();
        return;
    }
    m_state.setGranted(false);
    schedule(pollInterval, [this](std::uint64_t next) { poll(next); });
}

void KorvelAccessibilityController::dismiss()
{
    ++m_generation;
    m_sessionTask.cancel();
    m_state.setVisible(false);
    // The session counts as presented until the fade is over. A second call meanwhile restarts the
    // wait, so dismissed() is still emitted once.
    schedule(fadeOut, [this](std::uint64_t) {
        m_sessionTask.cancel();
        if (m_panel)
            m_panel->orderOut();
        m_isPresented = false;
        emit dismissed();
    });
}

void KorvelAccessibilityController::openSettings()
{
    m_state.setSettingsOpened(m_parts.openSettingsPane());
}

std::optional<std::size_t> KorvelAccessibilityController::chooseScreen(const std::vector<AccessibilityScreen>& screens,
                                                                       std::optional<QRectF> window)
{
    if (screens.empty())
        return std::nullopt;
    if (window) {
        std::size_t best = 0;
        // Below any real area, so the first screen is taken even when the window overlaps none.
        // The strict comparison further down keeps the earlier screen on a tie.
        double bestArea = -1;
        for (std::size_t i = 0; i < screens.size(); ++i) {
            const QRectF overlap = screens[i].frame.intersected(*window);
            const double area = overlap.isEmpty() ? 0 : overlap.width() * overlap.height();
            if (area > bestArea) {
                best = i;
                bestArea = area;
            }
        }
        return best;
    }
    const auto main = std::find_if(screens.begin(), screens.end(), [](const auto& s) { return s.isMain; });
    return main != screens.end() ? std::size_t(main - screens.begin()) : 0;
}

void KorvelAccessibilityController::positionPanel()
{
    if (!m_panel)
        return;
    const std::optional<QRectF> settings = m_parts.settingsWindowFrame ? m_parts.settingsWindowFrame() : std::nullopt;
    const std::vector<AccessibilityScreen> screens = m_parts.screens ? m_parts.screens() : std::vector<AccessibilityScreen>{};
    const std::optional<std::size_t> screen = chooseScreen(screens, settings);
    // With no screen known the panel stays where it is.
    if (!screen)
        return;
    const QRectF visible = screens[*screen].visibleFrame;
    const QRectF target = frame(m_panel->currentSize(), settings, visible);
    const QRectF reference = settings.value_or(visible);
    // The sign is -1 when the settings window's centre lies left of the panel's, otherwise 1.
    m_state.setDragDirection(reference.center().x() < target.center().x() ? -1 : 1);
    m_panel->setFrame(target);
}

QRectF KorvelAccessibilityController::frame(QSizeF size, std::optional<QRectF> beside, QRectF visibleFrame)
{
    const double w = size.width();
    const double h = size.height();
    const QRectF area = visibleFrame.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    double x = area.right() - w;
    QRectF reference = area;
    if (beside) {
        const double rightGap = area.right() - beside->right();
        const double leftGap = beside->left() - area.left();
        // The right side wins if the panel fits there or the left has no more room. With an area
        // from 12 to 1908 and a panel 380 wide, a window from 200 to 1000 gives x = 1012; one from
        // 700 to 1700 leaves 208 on the right and 688 on the left, so x = 308.
        x = (rightGap >= w + kMargin || leftGap <= rightGap) ? beside->right() + kMargin
                                                             : beside->left() - w - kMargin;
        reference = *beside;
    }
    double y = reference.center().y() - h / 2;
    // The maximum first for x keeps an oversized panel at the right edge; for y (growing
    // downwards) the minimum first keeps it at the top.
    x = std::min(std::max(x, area.left()), area.right() - w);
    y = std::max(std::min(y, area.bottom() - h), area.top());
    return QRectF(x, y, w, h);
}

} // namespace korvel

#include "moc_KorvelAccessibilityController.cpp"
