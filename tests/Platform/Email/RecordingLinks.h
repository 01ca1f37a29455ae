#pragma once
// A link opener that writes down every link it is asked to open and opens those the real
// opener would let through; it tells a refusal, or its `failure` for the others, as the real
// opener does: on a later turn of the main thread.

#include "Platform/LinkOpener/LinkOpener.h"

#include <QCoreApplication>
#include <QList>
#include <QUrl>

#include <optional>

namespace korvel::test {

struct RecordingLinks final : LinkOpener {
    bool open(const QUrl& url, LinkOrigin origin, std::function<void(LinkFailure)> failed = {}) override
    {
        opened.append(url);
        const bool openable = isOpenableLink(url, origin);
        const std::optional<LinkFailure> told = openable ? failure : LinkFailure::refused;
        if (told && failed)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [failed, reason = *told] { failed(reason); },
                                      Qt::QueuedConnection);
        return openable;
    }
    QList<QUrl> opened;
    // What an openable link meets: none when it opens.
    std::optional<LinkFailure> failure;
};

} // namespace korvel::test
