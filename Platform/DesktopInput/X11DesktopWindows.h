#pragma once
// The active window followed through the root's _NET_ACTIVE_WINDOW property, the server's
// input focus, activation through the window manager, and the paste key through the XTEST
// extension, on a connection of its own. Without an X display nothing is active or focused
// and nothing is sent.

#include "Platform/DesktopInput/DesktopWindows.h"

#include <memory>

namespace korvel {

class X11DesktopWindows final : public DesktopWindows {
public:
    X11DesktopWindows();
    ~X11DesktopWindows() override;

    std::optional<DesktopWindow> activeWindow() const override;
    std::uint64_t focusedWindow() const override;
    void setActivationHandler(std::function<void(const DesktopWindow&)> handler) override;
    bool exists(std::uint64_t window) const override;
    bool activate(std::uint64_t window) override;
    bool modifierKeysHeld() const override;
    bool sendPasteKey(std::uint64_t window, bool withShift) override;

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

} // namespace korvel
