#pragma once
// The display server as Qt alone sees it, for sessions that are not X11 (Wayland, offscreen):
// screens and the pointer location, but no global pointer events, input regions, idle time or
// display power. The X11 backend builds on it.

#include "Platform/DisplayServer/DisplayServer.h"

#include <QObject>

#include <memory>

class QScreen;

namespace korvel {

class QtDisplayServer : public DisplayServer {
public:
    QtDisplayServer();
    ~QtDisplayServer() override;

    QStringList missingCapabilities() const override;
    void setPointerHandler(std::function<void(PointerEventType)>) override {}
    void setPointerQuietRegion(const QRegion&) override {}
    void setScreensChangedHandler(std::function<void()> handler) override;
    QPointF pointerLocation() const override;
    bool isMouseButtonPressed() const override;
    std::optional<std::uint32_t> pointerPressTime() const override { return std::nullopt; }
    QList<DisplayScreen> screens() const override;
    void prepareRailWindow(QWindow& window) override;
    void setAcceptsPointer(QWindow&, const QRegion&) override {}
    void setAcceptsKeyboard(QWindow& window, bool accepts) override;
    std::optional<Duration> inputIdleTime() const override { return std::nullopt; }
    bool isDisplayAsleep(const QString&) const override { return false; }

protected:
    // The key of a screen; without EDID it comes from Qt's description of the screen.
    virtual QString keyOf(const QScreen& screen) const;

private:
    void watch(QScreen* screen);
    void screensChanged();

    std::unique_ptr<QObject> m_context;
    std::function<void()> m_screensChanged;
    bool m_refreshQueued = false;
};

// The backend for this session: X11 where Qt runs on xcb and the server answers, else Qt alone.
std::unique_ptr<DisplayServer> displayServerForThisSession();

} // namespace korvel
