#pragma once
// The signed update feed: a JSON object whose "items" array lists releases. Each item gives
// "displayVersion", "buildVersion", "architecture", "url", "length" (bytes), "sha256" (hex)
// and "signature" (base64 Ed25519 over the archive bytes).

#include "Platform/Updater/Updater.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace korvel {

struct SignedUpdateItem {
    UpdateFeedItem item;
    QString architecture;
    QUrl url;
    qint64 length = 0;
    QByteArray sha256;    // 32 raw bytes
    QByteArray signature; // 64 raw bytes
};

// The feed's usable items for `architecture`, in feed order: items for another architecture
// and items with a missing, mistyped or malformed field are skipped. None when the text is not
// a feed at all.
std::optional<std::vector<SignedUpdateItem>> parseUpdateFeed(const QByteArray& text, const QString& architecture);

// The architecture this build runs on, as feeds name it ("x86_64", "aarch64").
QString updateArchitecture();

} // namespace korvel
