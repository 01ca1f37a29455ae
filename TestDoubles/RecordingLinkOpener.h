#pragma once
// A link opener that keeps what it was handed and opens nothing.

#include "Platform/LinkOpener/LinkOpener.h"

#include <QList>
#include <QUrl>

#include <utility>

namespace korvel {

class RecordingLinkOpener final : public LinkOpener {
public:
    bool open(const QUrl& url, LinkOrigin origin, std::function<void(LinkFailure)> = {}) override
    {
        opened.append({url, origin});
        return answer;
    }

    QList<std::pair<QUrl, LinkOrigin>> opened;
    bool answer = true;
};

} // namespace korvel
