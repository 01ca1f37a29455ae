/*
 * Checks the tray's thumbnails from the cache key up to a picture loaded by QML. A request is
 * looked up by path, modification time, size and scale; on a miss the picture comes from the
 * desktop's thumbnail cache or the file itself, then from the thumbnailer, and at last from an
 * icon. The scripted thumbnailer counts its requests, which tells an answer from the cache from
 * one fetched again. The last tests cover the image URLs and the provider that leads QML to the
 * same cache.
 */
#include "Modules/FileTray/FileTrayThumbnailCache.h"
#include "Modules/FileTray/FileTrayThumbnailProvider.h"
#include "Platform/Thumbnailer/Thumbnailer.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <gtest/gtest.h>

using namespace korvel;
using namespace korvel::test;

namespace {

// Answers every request from a script and counts them.
class ScriptedThumbnailer final : public Thumbnailer {
public:
    // Calls back before it returns, so the cache has to cope with an answer that comes at once.
    void requestThumbnail(const QString&, const QString& mimeType, int pixelSize, QObject*,
                          std::function<void(std::optional<QImage>)> done) override
    {
        ++requests;
        lastMimeType = mimeType;
        lastPixelSize = pixelSize;
        done(answer);
    }
    // Empty means that no thumbnail could be made, and the cache then falls back to an icon.
    std::optional<QImage> answer;
    int requests = 0;
    QString lastMimeType;
    int lastPixelSize = 0;
};

class FileTrayThumbnailTest : public ::testing::Test {
protected:
    FileTrayThumbnailTest()
    {
        auto scripted = std::make_unique<ScriptedThumbnailer>();
        // The pointer is kept before ownership moves to the cache, so that tests can still script
        // and question the thumbnailer. It is valid as long as the cache lives.
        thumbnailer = scripted.get();
        cache = std::make_unique<FileTrayThumbnailCache>(std::move(scripted));
    }
    QString path(const QString& name) const { return home.path() + QLatin1Char('/') + name; }
    // Turns the callback into a return value by running events until the answer is there. If none
    // comes, the test fails and an empty thumbnail is returned.
    FileTrayThumbnail thumbnailOf(const QString& filePath, double scale)
    {
        std::optional<FileTrayThumbnail> result;
        cache->thumbnail(filePath, scale, cache.get(), [&](const FileTrayThumbnail& t) { result = t; });
        EXPECT_TRUE(pumpUntil([&] { return result.has_value(); }));
        return result.value_or(FileTrayThumbnail{});
    }
    static void setModified(const QString& filePath, qint64 msecs)
    {
        QFile file(filePath);
        // Opening for reading and writing keeps the contents, so the size in the key doesn't
        // change along with the time.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC),
                                     QFileDevice::FileModificationTime));
    }
    static QImage picture(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }

    TemporaryHome home;
    ScriptedThumbnailer* thumbnailer = nullptr;
    std::unique_ptr<FileTrayThumbnailCache> cache;
};

} // namespace

// Whole numbers get ".0"; others get the fewest digits that read back as the same double, so a
// third has sixteen. Equal values therefore always give equal keys.
TEST(FileTrayThumbnailKey, NumbersAreShortestWithAFractionalDigit)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {{2.0, "2.0"}, {1702456789.25, "1702456789.25"}, {0.0, "0.0"}, {1.5, "1.5"},
                 {0.1, "0.1"}, {1.0 / 3.0, "0.3333333333333333"}, {-3, "-3.0"}};
    for (const auto& c : cases)
        EXPECT_EQ(shortestDecimal(c.value), QString::fromLatin1(c.text));
}

TEST_F(FileTrayThumbnailTest, TheKeyNamesPathTimeSizeAndScaleAndZeroesForAnUnreadableFile)
{
    // The bar in the name is also the key's separator, and it goes into the key as it is.
    const QString file = path(QStringLiteral("notes|1.txt"));
    writeFile(file, "four");
    // Comes after the write, which sets the time itself. These milliseconds appear in the key as
    // 1702456789.25 seconds.
    setModified(file, 1702456789250);
    EXPECT_EQ(fileTrayThumbnailKey(file, 2), file + QStringLiteral("|1702456789.25|4|2.0"));
    EXPECT_EQ(fileTrayThumbnailKey(path(QStringLiteral("missing.pdf")), 1.5),
              path(QStringLiteral("missing.pdf")) + QStringLiteral("|0.0|0|1.5"));

    const FileTrayThumbnail missing = thumbnailOf(path(QStringLiteral("missing.pdf")), 1.5);
    EXPECT_EQ(missing.source, FileTrayThumbnailSource::Icon);
    EXPECT_FALSE(missing.image.isNull());
    // The icon for a missing file is cached too, under zeroes for time and size.
    EXPECT_TRUE(cache->contains(path(QStringLiteral("missing.pdf")) + QStringLiteral("|0.0|0|1.5")));
}

TEST_F(FileTrayThumbnailTest, AnAnswerIsCachedUntilTheFileOrScaleChanges)
{
    const QString file = path(QStringLiteral("paper.odt"));
    // The contents aren't a picture, so the file can't supply the image itself and the thumbnailer
    // gets asked.
    writeFile(file, "not a picture");
    thumbnailer->answer = picture(128, 64);

    const FileTrayThumbnail first = thumbnailOf(file, 2);
    EXPECT_EQ(first.source, FileTrayThumbnailSource::Thumbnailer);
    // At scale 2 the 36-point square is 72 pixels wide; 128 by 64 shrinks to 72 by 36 and keeps
    // its shape.
    EXPECT_EQ(first.image.size(), QSize(72, 36));
    EXPECT_EQ(thumbnailer->lastPixelSize, 72);
    EXPECT_EQ(thumbnailer->lastMimeType, QStringLiteral("application/vnd.oasis.opendocument.text"));

    // From here the thumbnailer has nothing to give, so a picture from it can only be a cached
    // one.
    thumbnailer->answer.reset();
    EXPECT_EQ(thumbnailOf(file, 2).source, FileTrayThumbnailSource::Thumbnailer);
    EXPECT_EQ(thumbnailer->requests, 1);

    // Another scale, then another size: new entries, the old ones kept.
    const FileTrayThumbnail other = thumbnailOf(file, 1);
    EXPECT_EQ(other.source, FileTrayThumbnailSource::Icon);
    EXPECT_LE(other.image.width(), 36);
    // The size goes from 13 to 21 bytes, so the key changes even if the time stays the same.
    writeFile(file, "not a picture, longer");
    EXPECT_EQ(thumbnailOf(file, 2).source, FileTrayThumbnailSource::Icon);
    // One request each for scale 2, scale 1 and the changed file; the repeated call made none.
    EXPECT_EQ(thumbnailer->requests, 3);
    EXPECT_EQ(cache->count(), 3);
}

TEST_F(FileTrayThumbnailTest, PicturesComeFromTheDesktopsCacheThenFromTheImageItself)
{
    const QString photo = path(QStringLiteral("photo.png"));
    ASSERT_TRUE(picture(400, 200).save(photo));
    const FileTrayThumbnail decoded = thumbnailOf(photo, 2);
    EXPECT_EQ(decoded.source, FileTrayThumbnailSource::Image);
    EXPECT_EQ(decoded.image.size(), QSize(72, 36));

    // A document the desktop has a current thumbnail for, and one whose thumbnail is stale.
    const auto cacheThumbnail = [&](const QString& file, qint64 mtime) {
        // The thumbnail's name is a hash of the encoded URI, with the space in "current
        // report.pdf" as %20. Hashing the plain path would give a name the cache never looks for.
        const QByteArray uri = QUrl::fromLocalFile(file).toEncoded();
        const QString thumbnailPath = home.path() + QStringLiteral("/.cache/thumbnails/normal/") +
                                      QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() +
                                      QStringLiteral(".png");
        QDir().mkpath(QFileInfo(thumbnailPath).absolutePath());
        QImage thumbnail = picture(128, 96);
        thumbnail.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(uri));
        thumbnail.setText(QStringLiteral("Thumb::MTime"), QString::number(mtime));
        ASSERT_TRUE(thumbnail.save(thumbnailPath, "png"));
    };
    const QString current = path(QStringLiteral("current report.pdf"));
    const QString stale = path(QStringLiteral("stale.pdf"));
    writeFile(current, "%PDF-1.4");
    writeFile(stale, "%PDF-1.4");
    setModified(current, 1702456789000);
    setModified(stale, 1702456789000);
    // The thumbnail stores whole seconds, which match the file's 1702456789000 milliseconds. The
    // stale one below is 789 seconds behind its file.
    cacheThumbnail(current, 1702456789);
    cacheThumbnail(stale, 1702456000);

    const FileTrayThumbnail fromCache = thumbnailOf(current, 1);
    EXPECT_EQ(fromCache.source, FileTrayThumbnailSource::DesktopCache);
    // 128 by 96 fitted into 36 pixels gives 36 by 27.
    EXPECT_EQ(fromCache.image.size(), QSize(36, 27));
    EXPECT_EQ(thumbnailOf(stale, 1).source, FileTrayThumbnailSource::Icon);
    // Only the stale file got as far as the thumbnailer.
    EXPECT_EQ(thumbnailer->requests, 1);
}

TEST_F(FileTrayThumbnailTest, AtMostTwoHundredFiftySixPicturesStay)
{
    // Each missing file has a key of its own, so 300 different entries are offered.
    for (int i = 0; i < 300; ++i)
        thumbnailOf(path(QStringLiteral("gone-%1.bin").arg(i)), 1);
    EXPECT_LE(cache->count(), FileTrayThumbnailCache::kCapacity);
    EXPECT_GT(cache->count(), 0);
}

TEST(FileTrayThumbnailSource, ImageIdsCarryAnyPathAndTheScale)
{
    const struct {
        const char* path;
        double scale;
    } cases[] = {{"/home/u/a b.png", 2}, {"/tmp/100%/#x?.jpg", 1}, {"/tmp/Grüße/東京.pdf", 1.5}};
    for (const auto& c : cases) {
        const QUrl source = fileTrayThumbnailSource(QString::fromUtf8(c.path), c.scale);
        EXPECT_EQ(source.scheme(), QStringLiteral("image"));
        // QUrl turns a host into lower case, so the provider's name must be lower case for this to
        // hold.
        EXPECT_EQ(source.host(), QString::fromLatin1(kFileTrayThumbnailProviderID));
        // The id QML hands the provider: the URL after the provider's name.
        const auto request = fileTrayThumbnailRequest(source.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1));
        ASSERT_TRUE(request);
        EXPECT_EQ(request->path, QString::fromUtf8(c.path));
        EXPECT_EQ(request->scale, c.scale);
    }
    // Refused in turn: nothing at all, no path, a scale that isn't a number, a path that isn't
    // absolute, and a scale of zero.
    for (const char* id : {"", "2", "x/%2Ftmp%2Fa", "2/relative", "0/%2Ftmp%2Fa"})
        EXPECT_FALSE(fileTrayThumbnailRequest(QString::fromUtf8(id))) << id;
}

TEST_F(FileTrayThumbnailTest, AQmlImageLoadsThroughTheProvider)
{
    const QString photo = path(QStringLiteral("a photo #1.png"));
    ASSERT_TRUE(picture(100, 100).save(photo));
    QQmlEngine engine;
    // The engine takes ownership of the provider. The provider refers to the fixture's cache,
    // which outlives this local engine.
    engine.addImageProvider(QString::fromLatin1(kFileTrayThumbnailProviderID), new FileTrayThumbnailProvider(*cache));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nImage { asynchronous: true }", QUrl());
    std::unique_ptr<QObject> image(component.create());
    ASSERT_TRUE(image) << component.errorString().toStdString();
    image->setProperty("source", fileTrayThumbnailSource(photo, 2));
    // Image.Ready is 1, Image.Error 3.
    ASSERT_TRUE(pumpUntil([&] { return image->property("status").toInt() % 2 == 1; }));
    EXPECT_EQ(image->property("status").toInt(), 1);
    // The 100-pixel square is scaled to 36 points at scale 2, and its name with a space and a "#"
    // came through the URL intact.
    EXPECT_EQ(image->property("sourceSize").toSize(), QSize(72, 72));
    EXPECT_EQ(cache->count(), 1);
}
