#pragma once
// The one way out to other applications for links: guides, the feedback mail, meeting links,
// and the files and folders Korvel shows. Links from outside (a calendar event's meeting link)
// pass only as web addresses or a meeting application's own scheme; a mail link passes only
// when Korvel built it; a file only as a local file Korvel lists.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace korvel {

enum class LinkOrigin {
    outside, // from a calendar or another document: never trusted with other schemes
    korvel,  // built by Korvel itself, such as the feedback mail
    localFile, // a file or folder Korvel lists (the file tray): nothing but a local file passes
};

// The schemes of meeting applications that a calendar's meeting link may use.
const QStringList& meetingApplicationSchemes();
// Whether a link of this origin may be handed to the desktop.
bool isOpenableLink(const QUrl& url, LinkOrigin origin);

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Hands an openable link to the desktop's handler; false when it is refused or fails.
    virtual bool open(const QUrl& url, LinkOrigin origin) = 0;
};

} // namespace korvel
