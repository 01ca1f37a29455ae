/*
 * Accepts a name only with text after the prefix, leaving out the proxy.
 */
#include "MediaBridge/Mpris.h"

namespace korvel::media::mpris {

bool isPlayerName(std::string_view busName)
{
    return busName.size() > kNamePrefix.size() && busName.starts_with(kNamePrefix) && busName != kProxyName;
}

} // namespace korvel::media::mpris
