#pragma once
// A link opener that writes down every link it is asked to open and opens those the real
// opener would let through.

#include "Platform/LinkOpener/LinkOpener.h"

#include <QList>
#include <QUrl>

namespace korvel::test {

struct RecordingLinks final : LinkOpener {
    bool open(const QUrl& url, LinkOrigin origin) override
    {
        opened.append(url);
        return isOpenableLink(url, origin);
    }
    QList<QUrl> opened;
};

} // namespace korvel::test
