/*
 * Connects the guide's state, its window and the calendar. The first show() builds the window
 * through the factory, and later calls reuse it. Page changes and visibility together decide the
 * rail hold, while a close reported by the window ends in windowClosed(). The calendar and the
 * clock are held by reference and must outlive the controller.
 */
#include "Onboarding/KorvelOnboardingWindowController.h"

#include "Modules/Calendar/CalendarStore.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace korvel {

QPoint KorvelOnboardingWindowController::centeredOrigin(QSize size, const QRect& area)
{
    // Exact halves, as a centred frame in floating point would be, rounded down.
    const double x = area.x() + area.width() / 2.0 - size.width() / 2.0;
    const double y = area.y() + area.height() / 2.0 - size.height() / 2.0;
    // Floor rounds down for negative coordinates too, where a plain cast would round towards zero.
    // A 640 × 540 window in 1280 × 800 at the origin lands at (320, 130).
    return {int(std::floor(x)), int(std::floor(y))};
}

KorvelOnboardingWindowController::KorvelOnboardingWindowController(Parts parts, QObject* parent)
    : QObject(parent), m_parts(std::move(parts))
{
    CalendarStore& calendar = m_parts.calendar;
    m_state.setCalendar(calendar.connectionState());
    connect(&calendar, &CalendarStore::connectionStateChanged, this,
            [this] { m_state.setCalendar(m_parts.calendar.connectionState()); });
    m_lastStep = m_state.step();
    connect(&m_state, &KorvelOnboardingState::stepChanged, this, [this] {
        // The state also notifies when the same step is set again, so repeats are filtered here.
        if (m_lastStep == m_state.step())
            return;
        m_lastStep = m_state.step();
        updateRailHold();
    });

    // The actions are copyable and may outlive the controller; the guarded pointer then turns them
    // into no-ops.
    const QPointer<KorvelOnboardingWindowController> self(this);
    m_actions.connectCalendar = [self] {
        if (!self)
            return;
        CalendarStore& store = self->m_parts.calendar;
        if (store.connectionState().value == CalendarConnectionState::Case::denied)
            store.openCalendarSettings();
        else
            store.connectCalendar();
    };
    m_actions.finish = [self] {
        if (!self)
            return;
        // Told before the close, which leads to windowClosed() and its finish(true).
        self->m_parts.gate.finish(false);
        emit self->finished();
        // A handler of finished() may have deleted the controller, hence the second check.
        if (self && self->m_window)
            self->m_window->close();
    };
    m_actions.skip = [self] {
        if (!self)
            return;
        self->m_parts.gate.finish(true);
        if (self->m_window)
            self->m_window->close();
    };
    if (m_parts.application)
        m_parts.application->installEventFilter(this);
}

KorvelOnboardingWindowController::~KorvelOnboardingWindowController()
{
    // The window is destroyed after this body and must not report a close to a controller that is
    // going away.
    if (m_window)
        m_window->onClose = nullptr;
}

bool KorvelOnboardingWindowController::eventFilter(QObject* watched, QEvent* event)
{
    // The application closes its windows when it quits: that is no dismissal of the guide.
    if (watched == m_parts.application && event->type() == QEvent::Quit)
        m_quitting = true;
    return QObject::eventFilter(watched, event);
}

void KorvelOnboardingWindowController::show(std::optional<QRect> availableArea)
{
    const bool wasVisible = m_window && m_window->isVisible();
    if (!wasVisible)
        m_state.setStep(KorvelOnboardingState::Step::welcome);
    if (!m_window) {
        m_window = m_parts.makeWindow(m_state, m_actions);
        m_window->onClose = [this] { windowClosed(); };
    }
    if (!wasVisible) {
        if (!availableArea) {
            if (QScreen* screen = QGuiApplication::primaryScreen())
                availableArea = screen->availableGeometry();
        }
        m_window->moveTo(centeredOrigin(m_window->size(), availableArea.value_or(noScreenArea)));
    }
    m_parts.calendar.refreshAuthorizationAndEvents(m_parts.clock.now());
    // Clears the mark of a quit that did not go through, so that the next close counts as a
    // dismissal again.
    m_quitting = false;
    m_window->present();
    m_state.setPresented(m_window->isVisible());
    // Needed after present(): the step reset above ran while the window was hidden and could not
    // start the hold.
    updateRailHold();
}

void KorvelOnboardingWindowController::updateRailHold()
{
    if (m_window && m_window->isVisible())
        setRailHold(KorvelOnboardingState::holdsRail(m_state.step()));
    else
        setRailHold(false);
}

void KorvelOnboardingWindowController::setRailHold(bool holds)
{
    // Going from the first page to the second keeps true and emits nothing; the third page emits
    // false.
    if (m_holdsRail == holds)
        return;
    m_holdsRail = holds;
    emit railHoldChanged(holds);
}

void KorvelOnboardingWindowController::windowClosed()
{
    if (!m_quitting)
        m_parts.gate.finish(true);
    m_state.setPresented(false);
    // Released directly, without relying on what the window says about its visibility during the
    // close.
    setRailHold(false);
}

} // namespace korvel

#include "moc_KorvelOnboardingWindowController.cpp"
