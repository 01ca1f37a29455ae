#pragma once
// The rail's window: a frameless, translucent tool window that stays above other windows on
// every desktop, takes no focus unless the clipboard session asks for it, and lets clicks
// fall through while it ignores mouse events. The rail view is its content; where the
// compositor offers blur, the desktop behind the rail's glass is blurred, following its shape.

#include "App/Rail/RailPanel.h"
#include "Modules/FileTray/FileTrayDragSessionHost.h"

#include <QQuickWindow>
#include <QRegion>

#include <memory>

class QQmlEngine;
class QQuickItem;

namespace korvel {

class BackgroundBlur;
class DisplayServer;
class KorvelRailView;
class MediaArtworkImageProvider;

class KorvelPanel final : public QQuickWindow, public RailPanel, public FileTrayDragSessionHost {
    Q_OBJECT
public:
    // Without `blur`, nothing is blurred behind the rail.
    explicit KorvelPanel(DisplayServer& server, BackgroundBlur* blur = nullptr);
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
    // Asks for blur behind the glass shell of the current frame.
    void updateBlur();

    DisplayServer& m_server;
    BackgroundBlur* m_blur;
    bool m_blurs = false; // the compositor offered blur when last asked
    QRegion m_blurRegion;
    Callbacks m_callbacks;
    bool m_ignoresMouseEvents = false;
    bool m_wasExposed = false;
    std::unique_ptr<KorvelRailView> m_view;
    std::unique_ptr<QQmlEngine> m_engine;
    MediaArtworkImageProvider* m_artwork = nullptr; // the engine's
    QMetaObject::Connection m_artworkFeed;
    QQuickItem* m_root = nullptr;
    QString m_loadError;
};

} // namespace korvel
