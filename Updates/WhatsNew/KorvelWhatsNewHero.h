#pragma once
// The what's-new hero picture for the application's language: "hero-<code>.jpg", then
// "hero-<language>.jpg", then "hero-en.jpg", in the folder of Korvel's resources.

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvel {

class KorvelWhatsNewHero {
public:
    // The folder inside Korvel's resources that holds the pictures.
    static constexpr const char* kResourceFolder = ":/WhatsNew";

    // The file names tried for language `code` (such as "zh-Hans"), in order.
    static QStringList candidates(const QString& code);
    // The first candidate in `folder` that decodes; none when no candidate does.
    static std::optional<QImage> image(const QString& code, const QString& folder = QString::fromLatin1(kResourceFolder));
};

} // namespace korvel
