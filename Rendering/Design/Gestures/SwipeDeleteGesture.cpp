/*
 * Feeds touchpad scrolling to a tracker and passes the reveals it reports on to the row as
 * requests. The row writes its shown `reveal` back, and the next gesture starts from that.
 * Touchpads without phases go through the phase synthesiser, whose timer supplies the missing end.
 * The shared selection links the rows: when one opens, the others hear of it and close.
 */
#include "Rendering/Design/Gestures/SwipeDeleteGesture.h"

#include "Rendering/Design/Gestures/SwipeDeleteSelection.h"

#include <QWheelEvent>

namespace korvel {

SwipeDeleteGesture::SwipeDeleteGesture(QQuickItem* parent)
    : QQuickItem(parent), m_phases(SystemClock::shared(), QtScheduler::shared(), [this] { synthesisedEnd(); })
{
    setAcceptedMouseButtons(Qt::NoButton);
    connect(&SwipeDeleteSelection::shared(), &SwipeDeleteSelection::openRowChanged, this,
            [this](SwipeDeleteGesture* row) {
                // Null arrives here when the open row is released, and then each row that still
                // shows its action closes.
                if (row != this)
                    close();
                emit isOpenRowChanged();
            });
}

SwipeDeleteGesture::~SwipeDeleteGesture() { release(); }

void SwipeDeleteGesture::setReveal(double reveal)
{
    if (m_reveal == reveal)
        return;
    m_reveal = reveal;
    // During a gesture the tracker holds its own reveal, which the shown value coming back must
    // not overwrite.
    if (!m_tracker.isTracking())
        m_tracker.setReveal(reveal);
    emit revealChanged();
}

bool SwipeDeleteGesture::isOpenRow() const { return SwipeDeleteSelection::shared().openRow() == this; }

void SwipeDeleteGesture::close()
{
    // The shown reveal can differ from the tracker's while the row animates, so either one above 0
    // calls for closing.
    if (m_reveal > 0 || m_tracker.reveal() > 0)
        report({0, true});
}

void SwipeDeleteGesture::release()
{
    if (SwipeDeleteSelection::shared().openRow() == this)
        SwipeDeleteSelection::shared().setOpenRow(nullptr);
}

void SwipeDeleteGesture::report(const SwipeDeleteTracker::Report& report)
{
    m_tracker.setReveal(report.reveal);
    // Opening this row makes the others close before its own request goes out. They report 0,
    // which skips this branch, so they cannot take the place back.
    if (report.reveal > 0)
        SwipeDeleteSelection::shared().setOpenRow(this);
    emit revealRequested(report.reveal, report.ended);
}

void SwipeDeleteGesture::wheelEvent(QWheelEvent* event)
{
    // A wheel with steps only (no pixel deltas) never opens a row.
    const bool phased = event->phase() != Qt::NoScrollPhase;
    if ((!phased && event->pixelDelta().isNull()) || !isVisible()) {
        event->ignore();
        return;
    }
    const QPointF delta = event->pixelDelta();
    SwipeDeleteTracker::Outcome outcome;
    switch (event->phase()) {
    case Qt::ScrollMomentum:
        // Momentum does not move the row; the tracker only says whether the event is kept from the
        // list.
        event->setAccepted(m_tracker.consumesMomentum(false));
        return;
    case Qt::ScrollBegin:
        m_tracker.begin(m_reveal, true);
        break;
    case Qt::ScrollUpdate:
        outcome = m_tracker.scroll(delta.x(), delta.y());
        break;
    case Qt::ScrollEnd:
        outcome = m_tracker.end(false);
        break;
    case Qt::NoScrollPhase:
        // The event that begins a gesture also scrolls it, so its delta is not lost.
        if (m_phases.event())
            m_tracker.begin(m_reveal, true);
        outcome = m_tracker.scroll(delta.x(), delta.y());
        break;
    }
    if (outcome.report)
        report(*outcome.report);
    event->setAccepted(outcome.consumed);
}

// Called by the timer with no event to accept, so only the outcome's report is used.
void SwipeDeleteGesture::synthesisedEnd()
{
    const SwipeDeleteTracker::Outcome outcome = m_tracker.end(false);
    if (outcome.report)
        report(*outcome.report);
}

} // namespace korvel

#include "moc_SwipeDeleteGesture.cpp"
