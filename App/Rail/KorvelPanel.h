#pragma once
// The rail's window: a frameless, translucent tool window that stays above other windows on
// every desktop and lets clicks fall through while it ignores mouse events. It takes keyboard
// focus on a press while a module's panel is open, on a click that opens one, on a click into
// a text field of a popup over the rail, and for the clipboard session; never on hover. With
// the keys, the shown module's field has them unless another text field of the panel does. It
// hands focus back to the window that had it once it resigns (the panel closes or the rail
// hides), or once the popup it took the keys for has closed.
// The rail view is its content; where the compositor offers blur, the desktop behind the
// rail's glass is blurred, following its shape.

#include "App/Rail/RailPanel.h"
#include "Modules/FileTray/FileTrayDragSessionHost.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <optional>

class QMouseEvent;
class QQmlEngine;

namespace korvel {

class BackgroundBlur;
class DesktopWindows;
class DisplayServer;
class KorvelRailView;
class MediaArtworkImageProvider;

class KorvelPanel final : public QQuickWindow, public RailPanel, public FileTrayDragSessionHost {
    Q_OBJECT
public:
    // Without `blur`, nothing is blurred behind the rail. `windows` activates through the window
    // manager and finds the window to hand focus back to; without it the panel asks Qt for
    // activation and hands nothing back.
    explicit KorvelPanel(DisplayServer& server, BackgroundBlur* blur = nullptr, DesktopWindows* windows = nullptr);
    ~KorvelPanel() override;

    QRect frame() const override { return geometry(); }
    void setFrame(const QRect& frame) override { setGeometry(frame); }
    void setIgnoresMouseEvents(bool ignores) override;
    bool ignoresMouseEvents() const override { return m_ignoresMouseEvents; }
    void orderFront() override;
    void makeKey() override;
    void resignKey() override;
    bool isExposed() const override { return QQuickWindow::isExposed(); }
    bool hasOpenDialog() const override;
    bool hasPopupAt(QPointF point) const override;
    bool takesPointerAt(QPointF point) const override;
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

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    // Asks for blur behind the glass shell of the current frame.
    void updateBlur();
    // What the window shows of the rail: the glass shell of the current frame.
    QRegion shellRegion() const;
    // Where the window takes the pointer: all of it while the pointer is in the rail's zones;
    // otherwise what an open rail shows, so a click that lands on it before the pointer's
    // move has been tracked still reaches it, and nothing of a hidden rail.
    void updatePointerRegion();
    // Notes where a left press lands and what had focus before it.
    void beginClick(const QMouseEvent& press);
    // Takes keyboard focus during a click that landed in a text field or moved focus into one
    // (a click on a field, or on a button that focuses a field).
    void takeKeysForTextEntry();
    // A module's panel is open on the revealed rail.
    bool isPanelOpen() const;
    // Takes keyboard focus for the open panel, for as long as it stays open.
    void takeKeysForPanel();
    // While the panel is active, with no popup open and no text field of the panel focused,
    // moves focus to the field the shown module focuses (the root view's focusShownModule()).
    void focusShownModuleField();
    // Hands the keys back once the popup they were taken for has closed, unless a text field
    // of the panel has them now.
    void followFocusOutOfPopup();
    // Gives up the input hint that makeKey set, if it did.
    void stopWantingKeys();
    // The panel has the keys, as the display server's input focus says when it can be asked:
    // Qt learns that another window took them only a while later (up to 400 ms on xcb), so
    // right after a paste handed them back the panel would still count as having them. Never
    // the window manager's active window: it may still name a window that has gone, whose id
    // the panel of a later Korvel can have.
    bool hasKeys() const;
    // The window manager's active window is the panel, or still `previous`, the window that was
    // active when the panel asked for activation, or none, as between the two.
    bool isAwaitingActivation(std::uint64_t previous) const;
    // The items of the popups, menus and dialogs open over the content.
    QList<QQuickItem*> openPopupItems() const;
    // Closes them: they would stay behind a rail that hides.
    void closePopups();

    DisplayServer& m_server;
    BackgroundBlur* m_blur;
    DesktopWindows* m_windows;
    bool m_blurs = false; // the compositor offered blur when last asked
    QRegion m_blurRegion;
    bool m_wantsKeys = false;
    // Activation was asked of the window manager and has not arrived yet.
    bool m_activationRequested = false;
    std::uint64_t m_previousActiveWindow = 0;
    QPointer<QQuickItem> m_focusBeforeClick;
    bool m_isClicking = false;
    QPointer<QQuickItem> m_pressedField; // the text field the click's press landed in
    bool m_keysForPopup = false; // taken for a text field in a popup
    bool m_focusCheckQueued = false;
    Callbacks m_callbacks;
    bool m_ignoresMouseEvents = false;
    std::optional<QRegion> m_pointerRegion; // as last set on the server
    const KorvelRailState* m_rail = nullptr;
    bool m_wasExposed = false;
    std::unique_ptr<KorvelRailView> m_view;
    std::unique_ptr<QQmlEngine> m_engine;
    MediaArtworkImageProvider* m_artwork = nullptr; // the engine's
    QMetaObject::Connection m_artworkFeed;
    QQuickItem* m_root = nullptr;
    QString m_loadError;
};

} // namespace korvel
