/*
 * Finds a picture by trying file names from the most specific language to English.
 */
#include "Updates/WhatsNew/KorvelWhatsNewHero.h"

#include <QImageReader>

namespace korvel {

QStringList KorvelWhatsNewHero::candidates(const QString& code)
{
    // "zh-Hans" gives "hero-zh-Hans.jpg", "hero-zh.jpg", "hero-en.jpg"; plain "en" gives the same
    // name three times.
    const QStringList parts = code.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    const QString language = parts.isEmpty() ? QStringLiteral("en") : parts.first();
    return {QStringLiteral("hero-%1.jpg").arg(code), QStringLiteral("hero-%1.jpg").arg(language),
            QStringLiteral("hero-en.jpg")};
}

std::optional<QImage> KorvelWhatsNewHero::image(const QString& code, const QString& folder)
{
    for (const QString& name : candidates(code)) {
        QImageReader reader(folder + QLatin1Char('/') + name);
        // A missing file and an undecodable one both yield a null image, so either falls through.
        const QImage picture = reader.read();
        if (!picture.isNull())
            return picture;
    }
    return std::nullopt;
}

} // namespace korvel
