#pragma once
// Global hot keys as passive key grabs on the X root window, on a connection of their own.
// Without an X display every grab answers `unavailable`.

#include "Platform/DesktopInput/GlobalHotKeys.h"

#include <memory>

namespace korvel {

class X11GlobalHotKeys final : public GlobalHotKeys {
public:
    X11GlobalHotKeys();
    ~X11GlobalHotKeys() override;

    HotKeyGrab grab(int id, std::uint32_t keysym, HotKeyModifiers modifiers,
                    std::function<void(bool pressed)> handler) override;
    void release(int id) override;
    std::uint32_t baseKeysym(std::uint32_t nativeKeycode) const override;

private:
    struct Connection;
    std::unique_ptr<Connection> m_connection;
};

} // namespace korvel
