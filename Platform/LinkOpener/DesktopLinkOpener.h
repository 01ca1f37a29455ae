#pragma once
// Opens links with the desktop's handlers.

#include "Platform/LinkOpener/LinkOpener.h"

#include <QString>

#include <utility>

namespace korvel {

// The desktop's handlers: its opener program, whose status tells whether an application took
// the link; without one, Qt's own choice of a browser (and the handlers set on QDesktopServices).
class DesktopLinkOpener final : public LinkOpener {
public:
    // `opener`: a program name looked up on the PATH at each link, or a path; empty for none.
    explicit DesktopLinkOpener(QString opener = QStringLiteral("xdg-open")) : m_opener(std::move(opener)) {}

    bool open(const QUrl& url, LinkOrigin origin, std::function<void(LinkFailure)> failed = {}) override;

private:
    QString m_opener;
};

} // namespace korvel
