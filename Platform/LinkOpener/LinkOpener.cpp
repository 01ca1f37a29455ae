/*
 * Decides from a link's origin and scheme alone whether it may go to another application, without
 * opening anything.
 */
#include "Platform/LinkOpener/LinkOpener.h"

namespace korvel {

const QStringList& meetingApplicationSchemes()
{
    static const QStringList schemes{QStringLiteral("zoommtg"), QStringLiteral("zoomus"), QStringLiteral("msteams"),
                                     QStringLiteral("webex")};
    return schemes;
}

bool isOpenableLink(const QUrl& url, LinkOrigin origin)
{
    if (!url.isValid())
        return false;
    // Settled before the schemes are looked at, so a web address given as a local file is refused,
    // as is a file address that names a host.
    if (origin == LinkOrigin::localFile)
        return url.isLocalFile() && url.host().isEmpty() && !url.path().isEmpty();
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        return !url.host().isEmpty();
    if (meetingApplicationSchemes().contains(scheme))
        return true;
    return origin == LinkOrigin::korvel && scheme == QLatin1String("mailto");
}

} // namespace korvel
