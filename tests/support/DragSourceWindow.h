#pragma once
// Another application's window that starts a drag, for tests that follow drags across the X
// server: the test runs its own program again as that application.

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QRasterWindow>

#include <functional>

namespace korvel::test {

// Starts a drag of the content `make` builds as soon as the pointer moves with the left button
// held.
class DragSourceWindow : public QRasterWindow {
public:
    std::function<QMimeData*()> make;

protected:
    void paintEvent(QPaintEvent*) override {}
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || dragging)
            return;
        dragging = true;
        // Qt's X11 drag owns the QDrag once exec() returns: the drop's data is asked of it
        // after that, and it deletes the drag when the drop's transfer has ended.
        auto* drag = new QDrag(this);
        drag->setMimeData(make());
        drag->exec(Qt::CopyAction);
        dragging = false;
    }
    bool dragging = false;
};

} // namespace korvel::test
