#pragma once
// Composes mail through the desktop portal.

#include "Platform/Email/EmailComposer.h"

namespace korvel {

class LinkOpener;

// The xdg-desktop-portal Email interface on the session bus; when no portal answers the call,
// the draft goes out as a mailto link through `links`.
class PortalEmailComposer final : public EmailComposer {
public:
    explicit PortalEmailComposer(LinkOpener& links);
    void compose(const EmailDraft& draft) override;

private:
    LinkOpener& m_links;
};

} // namespace korvel
