/*
 * Closes the window on a close key only after the scene has left the event unaccepted.
 */
#include "Rendering/Design/WindowStyle/ClosableView.h"

#include <QKeyEvent>

namespace korvel {

namespace window_keys {

bool closesWindow(int key, Qt::KeyboardModifiers modifiers)
{
    // The comparisons below match modifiers exactly, so a leftover keypad flag would defeat them;
    // Ctrl+Shift+W still fails to match.
    modifiers &= ~Qt::KeypadModifier;
    return (key == Qt::Key_Escape && modifiers == Qt::NoModifier)
           || (key == Qt::Key_W && modifiers == Qt::ControlModifier);
}

} // namespace window_keys

void ClosableView::keyPressEvent(QKeyEvent* event)
{
    QQuickView::keyPressEvent(event);
    if (event->isAccepted() || !window_keys::closesWindow(event->key(), event->modifiers()))
        return;
    event->accept();
    if (onCloseKey)
        onCloseKey();
    else
        close();
}

} // namespace korvel
