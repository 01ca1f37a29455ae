#pragma once
// The rail's window: a frameless, translucent tool window that stays above other windows on
// every desktop, takes no focus unless the clipboard session asks for it, and lets clicks
// fall through while it ignores mouse events. The rail view is its content.

#include "App/Rail/RailPanel.h"
#include "Modules/FileTray/FileTrayDragSessionHost.h"

#include <QQuickWindow>

namespace korvel {

class DisplayServer;

class KorvelPanel final : public QQuickWindow, public RailPanel, public FileTrayDragSessionHost {
    Q_OBJECT
public:
    explicit KorvelPanel(DisplayServer& server);
    ~KorvelPanel() override;

    QRect frame() const override { return geometry(); }
    void setFrame(const QRect& frame) override { setGeometry(frame); }
    void setIgnoresMouseEvents(bool ignores) override;
    bool ignoresMouseEvents() const override { return m_ignoresMouseEvents; }
    void orderFront() override;
    void makeKey() override;
    void resignKey() override;
    bool isExposed() const override { return QQuickWindow::isExposed(); }
    void setCallbacks(Callbacks callbacks) override { m_callbacks = std::move(callbacks); }
    QWindow* window() override { return this; }
    void close() override;
    void fileTrayDragEnded(QPointF end) override
    {
        if (m_callbacks.fileTrayDragEnded)
            m_callbacks.fileTrayDragEnded(end);
    }

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    DisplayServer& m_server;
    Callbacks m_callbacks;
    bool m_ignoresMouseEvents = false;
    bool m_wasExposed = false;
};

} // namespace korvel
