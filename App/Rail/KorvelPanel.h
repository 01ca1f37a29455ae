#pragma once
// The rail's window: a frameless, translucent tool window that stays above other windows on
// every desktop, takes no focus unless the clipboard session asks for it, and lets clicks
// fall through while it ignores mouse events. The rail view is its content.

#include "App/Rail/RailPanel.h"
#include "Modules/FileTray/FileTrayDragSessionHost.h"

#include <QQuickWindow>

#include <memory>

class QQmlEngine;
class QQuickItem;

namespace korvel {

class DisplayServer;
class KorvelRailView;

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
    void hostRootView(KorvelModel& model, KorvelRailState& rail, DockPresentation& presentation) override;
    // The root view's binding; null until hosted.
    KorvelRailView* rootView() const { return m_view.get(); }
    // The root view's item; null until hosted, or when it failed to load (see loadError).
    QQuickItem* rootItem() const { return m_root; }
    QString loadError() const { return m_loadError; }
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
    std::unique_ptr<KorvelRailView> m_view;
    std::unique_ptr<QQmlEngine> m_engine;
    QQuickItem* m_root = nullptr;
    QString m_loadError;
};

} // namespace korvel
