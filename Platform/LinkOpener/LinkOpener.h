#pragma once
// The one way out to other applications for links: guides, the feedback mail, meeting links,
// and the files and folders Korvel shows. Links from outside (a calendar event's meeting link)
// pass only as web addresses or a meeting application's own scheme; a mail link passes only
// when Korvel built it; a file only as a local file Korvel lists.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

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

// Why a link did not open.
enum class LinkFailure {
    refused,       // not openable from its origin
    noApplication, // the desktop's opener is missing, or found no application for it
};

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // Hands an openable link to the desktop's handler; false when it is refused or cannot be
    // handed over. `failed`, when given, hears why the link did not open, on the main thread and
    // never before this returns: for a false answer, and when the desktop's opener ends
    // without an application for it.
    virtual bool open(const QUrl& url, LinkOrigin origin, std::function<void(LinkFailure)> failed = {}) = 0;
};

} // namespace korvel
