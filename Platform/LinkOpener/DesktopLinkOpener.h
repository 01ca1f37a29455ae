#pragma once
// Opens links with the desktop's handlers.

#include "Platform/LinkOpener/LinkOpener.h"

namespace korvel {

// The desktop's handlers through Qt (xdg-open and the portal underneath).
class DesktopLinkOpener final : public LinkOpener {
public:
    bool open(const QUrl& url, LinkOrigin origin) override;
};

} // namespace korvel
