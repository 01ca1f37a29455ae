#pragma once
// A window of Korvel's own that Escape and Ctrl+W close, once the focused item has left the
// key alone: a search field that holds text clears it on the first Escape, a shortcut being
// recorded takes the Escape that cancels it.

#include <QQuickView>

#include <functional>

namespace korvel {

namespace window_keys {
// Escape alone, or Ctrl+W.
bool closesWindow(int key, Qt::KeyboardModifiers modifiers);
} // namespace window_keys

class ClosableView : public QQuickView {
public:
    using QQuickView::QQuickView;

    // What a close key does; the window closes when none is set.
    std::function<void()> onCloseKey;

protected:
    // The focused item sees the key first; a close key it leaves closes the window.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace korvel
