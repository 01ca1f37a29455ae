/*
 * Connects the welcome guide's window to the rails. show() picks the screen area from the rail the
 * menu acts on and makes the window controller on first use. That controller then reports back
 * through two signals: a change of the rail hold shows the rail under the pointer, and finishing
 * leaves that rail pinned. The rails are optional throughout, since they may be set late or be
 * destroyed earlier, which clears the guarded pointer.
 */
#include "App/Shell/KorvelOnboardingFlow.h"

#include "App/Model/KorvelModel.h"
#include "App/Rail/KorvelRails.h"
#include "App/Shell/GlassWindowBlur.h"
#include "Meetings/Detail/Common/MeetingNotesAvailability.h"
#include "Onboarding/KorvelOnboardingWindow.h"
#include "Onboarding/KorvelOnboardingWindowController.h"

#include <QGuiApplication>
#include <QScreen>

namespace korvel {

KorvelOnboardingFlow::KorvelOnboardingFlow(KorvelModel& model, const KorvelOnboardingGate& gate,
                                           KorvelLoginItemController& loginItem, BackgroundBlur& blur, QObject* parent)
    : QObject(parent), m_model(model), m_gate(gate), m_loginItem(loginItem), m_blur(blur)
{
}

KorvelOnboardingFlow::~KorvelOnboardingFlow() = default;

void KorvelOnboardingFlow::setRails(KorvelRails* rails) { m_rails = rails; }

// False until the guide is first shown, because asking must not create the window.
bool KorvelOnboardingFlow::holdsRail() const { return m_window && m_window->holdsRail(); }

void KorvelOnboardingFlow::show()
{
    // The available area of the screen of the rail the menu acts on.
    std::optional<QRect> area;
    // The area starts as the rail's whole screen and is narrowed to the available part when a
    // screen with exactly the same geometry is found. With a 1920x1080 screen and a 40 pixel panel
    // at the top, the guide gets 1920x1040. Without a rail the area stays empty and the choice is
    // left to the window controller.
    if (KorvelRailController* rail = m_rails ? m_rails->targetRail() : nullptr) {
        area = rail->screen();
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->geometry() == rail->screen())
                area = screen->availableGeometry();
    }
    window().show(area);
}

KorvelOnboardingWindowController& KorvelOnboardingFlow::window()
{
    if (m_window)
        return *m_window;
    m_window = std::make_unique<KorvelOnboardingWindowController>(KorvelOnboardingWindowController::Parts{
        .calendar = m_model.calendar(),
        .gate = m_gate,
        .makeWindow = [this](KorvelOnboardingState& state, const KorvelOnboardingActions& actions) {
            // The content callbacks below hold a reference to this object, which belongs to the
            // model and not to the window.
            MeetingNotesAvailability& model = m_model.meetingNotesAvailability();
            auto window = std::make_unique<KorvelOnboardingWindow>(
                state, actions,
                KorvelOnboardingContent{.preferences = &m_model.preferences(),
                                        .catalog = m_model.descriptors(),
                                        .intelligence = [&model] { return model.state(); },
                                        .openIntelligenceSettings = [&model] { model.openSettings(); },
                                        .loginItem = &m_loginItem});
            blurBehindGlassWindow(*window, m_blur);
            return window;
        },
        .clock = m_model.clock(),
        .application = QCoreApplication::instance(),
    });
    // Connected before window() returns, so the show() that follows cannot emit a signal this flow
    // misses.
    connect(m_window.get(), &KorvelOnboardingWindowController::railHoldChanged, this,
            &KorvelOnboardingFlow::railHoldChanged);
    connect(m_window.get(), &KorvelOnboardingWindowController::finished, this, &KorvelOnboardingFlow::finished);
    return *m_window;
}

KorvelRailController* KorvelOnboardingFlow::pointerRail()
{
    if (!m_rails)
        return nullptr;
    const std::optional<QString> target = m_rails->targetID(m_rails->pointerDisplayID(), std::nullopt);
    if (!target)
        return nullptr;
    // Stored before the lookup, so the ID is remembered even if no rail is found for it; callers
    // check the result for null.
    m_rails->setLastInteractionID(target);
    return m_rails->rail(*target);
}

void KorvelOnboardingFlow::railHoldChanged(bool holds)
{
    if (holds) {
        if (KorvelRailController* rail = pointerRail())
            rail->show(std::nullopt);
    }
    // Runs when the hold begins and when it ends, and after the rail has been shown.
    if (m_rails)
        m_rails->updatePointer();
}

void KorvelOnboardingFlow::finished()
{
    if (KorvelRailController* rail = pointerRail()) {
        // togglePin() on a pinned rail would unpin it, so a pinned rail is only shown.
        if (rail->state().isPinned())
            rail->show(std::nullopt);
        else
            rail->togglePin();
    }
}

} // namespace korvel

#include "moc_KorvelOnboardingFlow.cpp"
