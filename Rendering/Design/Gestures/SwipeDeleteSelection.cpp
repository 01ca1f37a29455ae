/*
 * Keeps the one open row of the whole application and closes it on Escape or on a left press away
 * from its action. A row sets itself here as it opens, and the change signal tells the others to
 * close. An event filter on the application sees keys and presses before their windows do.
 */
#include "Rendering/Design/Gestures/SwipeDeleteSelection.h"

#include "Rendering/Design/Gestures/SwipeDeleteGesture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>

namespace korvel {

// Never deleted, so rows destroyed late in shutdown can still call release().
SwipeDeleteSelection& SwipeDeleteSelection::shared()
{
    static SwipeDeleteSelection* selection = new SwipeDeleteSelection;
    return *selection;
}

void SwipeDeleteSelection::setOpenRow(SwipeDeleteGesture* row)
{
    if (m_row == row)
        return;
    // Set before the signal, because isOpenRow() reads it in the handlers.
    m_row = row;
    if (!m_filterInstalled && qApp) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
    emit openRowChanged(row);
}

// The action takes the rightmost `reveal` of the row. In a row 300 wide with 80 revealed, a press
// at 200 is left of 220, so it closes the row and goes no further; one at 250 passes on to the
// action. Reveal 0 passes on because a closed row can still be the one held here.
SwipeDeleteSelection::Press SwipeDeleteSelection::decidePress(bool inside, double x, double rowWidth, double reveal)
{
    if (reveal <= 0)
        return Press::passOn;
    if (!inside)
        return Press::closeAndPass;
    return x < rowWidth - reveal ? Press::closeAndConsume : Press::passOn;
}

bool SwipeDeleteSelection::eventFilter(QObject* watched, QEvent* event)
{
    // Only events on windows reach the decision once; the same event also passes widgets.
    if (!m_row || !watched->isWindowType())
        return false;
    if (event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_row->reveal() > 0) {
            m_row->close();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        SwipeDeleteGesture* row = m_row;
        const QPointF local = row->mapFromGlobal(mouse->globalPosition());
        // A press in another window counts as outside, even where that window overlaps the row.
        const bool sameWindow = static_cast<QObject*>(row->window()) == watched;
        const bool inside = sameWindow && row->isVisible() && row->contains(local);
        switch (decidePress(inside, local.x(), row->width(), row->reveal())) {
        case Press::passOn:
            return false;
        case Press::closeAndPass:
            row->close();
            return false;
        case Press::closeAndConsume:
            row->close();
            return true;
        }
    }
    return false;
}

} // namespace korvel

#include "moc_SwipeDeleteSelection.cpp"
