#include "Platform/LinkOpener/DesktopLinkOpener.h"

#include <QDesktopServices>

namespace korvel {

bool DesktopLinkOpener::open(const QUrl& url, LinkOrigin origin)
{
    return isOpenableLink(url, origin) && QDesktopServices::openUrl(url);
}

} // namespace korvel
