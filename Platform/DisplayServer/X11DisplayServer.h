#pragma once
// The display server on X11: XInput2 pointer events selected on the root window and input-only
// windows that report the pointer's arrival near the rails (read on a thread and connection of
// their own, X11PointerWatch), EDID-based display keys from RandR,
// window hints and XShape input regions, XScreenSaver idle time and DPMS power. The server counts
// device pixels: the pointer and the regions pass through DevicePixelMap, per screen.

#include "Platform/DisplayServer/QtDisplayServer.h"

#include <memory>

namespace korvel {

class X11DisplayServer final : public QtDisplayServer {
public:
    // Null when Qt does not run on xcb or the X server cannot be reached.
    static std::unique_ptr<X11DisplayServer> open();
    ~X11DisplayServer() override;

    QStringList missingCapabilities() const override;
    void setPointerHandler(std::function<void(PointerEventType)> handler) override;
    void setPointerQuietRegion(const QRegion& region) override;
    QPointF pointerLocation() const override;
    bool isMouseButtonPressed() const override;
    std::optional<std::uint32_t> pointerPressTime() const override;
    void prepareRailWindow(QWindow& window) override;
    void setAcceptsPointer(QWindow& window, const QRegion& where) override;
    void setAcceptsKeyboard(QWindow& window, bool accepts) override;
    std::optional<Duration> inputIdleTime() const override;
    bool isDisplayAsleep(const QString& key) const override;

protected:
    QString keyOf(const QScreen& screen) const override;

private:
    struct Connection;
    explicit X11DisplayServer(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> m_connection;
};

} // namespace korvel
