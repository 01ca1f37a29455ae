#pragma once
// The drag pasteboard of X11: the selection "XdndSelection". XFixes reports every change of
// its owner, which raises the change count; the new owner is then asked for its types (its
// window's "XdndTypeList" as fallback) and, for a URI list, whether it holds file:// entries.
// The answers arrive in the event loop and are cached, so reading them costs nothing.

#include "Platform/DragPasteboard/DragPasteboard.h"

#include <memory>

namespace korvel {

class X11DragPasteboard final : public DragPasteboard {
public:
    // Null without an X server or the XFixes extension.
    static std::unique_ptr<X11DragPasteboard> open();
    ~X11DragPasteboard() override;

    int changeCount() const override;
    int changeCountAt(std::uint32_t displayTime) const override;
    bool holdsFilesOrImages() const override;

    struct Connection;

private:
    explicit X11DragPasteboard(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> m_connection;
};

} // namespace korvel
