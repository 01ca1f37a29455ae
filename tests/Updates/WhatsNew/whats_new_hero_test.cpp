/*
 * Checks how the hero picture for a language code is chosen: first the list of file names to try,
 * then the loading from a folder, and last the picture found when no folder is given. The loading
 * test writes one solid colour per language, so the colour of the result tells which file was
 * used.
 */
#include "Updates/WhatsNew/KorvelWhatsNewHero.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace korvel;

namespace {

TEST(KorvelWhatsNewHero, CandidatesGoFromTheWholeCodeToItsLanguageToEnglish)
{
    // The list has three names even when they repeat. For "-" the language part is empty, so its
    // place is taken by English rather than by a name without a code.
    const std::pair<const char*, QStringList> cases[] = {
        {"zh-Hans", {"hero-zh-Hans.jpg", "hero-zh.jpg", "hero-en.jpg"}},
        {"pt-BR", {"hero-pt-BR.jpg", "hero-pt.jpg", "hero-en.jpg"}},
        {"en", {"hero-en.jpg", "hero-en.jpg", "hero-en.jpg"}},
        {"-", {"hero--.jpg", "hero-en.jpg", "hero-en.jpg"}},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(KorvelWhatsNewHero::candidates(QString::fromLatin1(code)), expected) << code;
}

QImage picture(QColor color)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

TEST(KorvelWhatsNewHero, TheFirstCandidateThatDecodesWinsAndBrokenFilesAreSkipped)
{
    QTemporaryDir folder;
    const auto path = [&](const char* name) { return folder.filePath(QString::fromLatin1(name)); };
    // The whole code's file exists but does not decode: the language's file is next.
    test::writeFile(path("hero-pt-BR.jpg"), "not a picture");
    ASSERT_TRUE(picture(Qt::red).save(path("hero-pt.jpg"), "JPG"));
    ASSERT_TRUE(picture(Qt::blue).save(path("hero-en.jpg"), "JPG"));

    const auto colorOf = [&](const char* code) -> std::optional<QColor> {
        const auto image = KorvelWhatsNewHero::image(QString::fromLatin1(code), folder.path());
        if (!image)
            return std::nullopt;
        // The middle of the 40 by 20 picture.
        return image->pixelColor(20, 10);
    };
    // JPEG does not keep colours exactly, so the channel is compared with a threshold.
    EXPECT_GT(colorOf("pt-BR")->red(), 200);
    EXPECT_GT(colorOf("zh-Hans")->blue(), 200);
    EXPECT_GT(colorOf("-")->blue(), 200);

    // The Portuguese file is still in the folder but is no candidate for zh-Hans, so nothing is
    // left to load.
    QFile::remove(path("hero-en.jpg"));
    EXPECT_EQ(colorOf("zh-Hans"), std::nullopt);
    EXPECT_EQ(KorvelWhatsNewHero::image(QStringLiteral("en"), folder.filePath(QStringLiteral("missing"))), std::nullopt);
}

TEST(KorvelWhatsNewHero, KorvelShipsAnEnglishHero)
{
    const auto image = KorvelWhatsNewHero::image(QStringLiteral("en"));
    ASSERT_TRUE(image.has_value());
    EXPECT_GT(image->width(), 600);
}

} // namespace
