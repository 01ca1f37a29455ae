#include "MediaBridge/Artwork.h"
#include "MediaBridge/Base64.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace korvel::media {
namespace {

const std::string kCover("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\x00", 18);

class Artwork : public ::testing::Test {
protected:
    std::string path(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)).toStdString(); }
    std::string write(const char* name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string sized(const char* name, off_t size) const
    {
        const int fd = ::open(path(name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        EXPECT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
        return path(name);
    }
    QTemporaryDir m_folder;
};

TEST_F(Artwork, ReadsLocalFilesAndInlineData)
{
    const std::string cover = write("cover art.png", kCover);
    const std::string encoded = base64Encode(kCover);
    struct Case {
        std::string url;
        std::string expected;
    };
    const Case cases[] = {
        {"file://" + cover, encoded}, // some players leave spaces unescaped
        {"file://" + path("cover%20art.png"), encoded},
        {"file://localhost" + path("cover%20art.png"), encoded},
        {"FILE://" + path("cover%20art.png"), encoded},
        {"file://example.org" + path("cover%20art.png"), ""},
        {"file://" + path("missing.png"), ""},
        {"file://" + path("cover%2"), ""},
        {"file://" + path("cover%00art.png"), ""},
        {"data:image/png;base64," + encoded, encoded},
        {"data:;BASE64," + encoded.substr(0, 8) + "\n" + encoded.substr(8), encoded},
        {"data:text/plain,hello%20there", base64Encode("hello there")},
        {"data:image/png;base64,not*base64", ""},
        {"data:image/png;base64", ""},
        {"https://example.org/cover.png", ""},
        {"/just/a/path.png", ""},
        {"", ""},
    };
    for (const auto& [url, expected] : cases)
        EXPECT_EQ(artworkBase64(url), expected) << url;
}

TEST_F(Artwork, ReadsNothingButRegularFilesUpToTheLimit)
{
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(artworkBase64("file://" + path("fifo")), "") << "must return without a writer";
    EXPECT_EQ(artworkBase64("file:///dev/zero"), "");
    EXPECT_EQ(artworkBase64("file://" + m_folder.path().toStdString()), "");

    const std::string atLimit = sized("limit.png", static_cast<off_t>(kArtworkByteLimit));
    EXPECT_EQ(artworkBase64("file://" + atLimit).size(), (kArtworkByteLimit + 2) / 3 * 4);
    const std::string over = sized("over.png", static_cast<off_t>(kArtworkByteLimit) + 1);
    EXPECT_EQ(artworkBase64("file://" + over), "");
    const std::string overInline(kArtworkByteLimit + 3, 'a');
    EXPECT_EQ(artworkBase64("data:," + overInline), "");
}

TEST(Base64, RoundTripsEveryLength)
{
    std::string bytes;
    for (int length = 0; length < 70; ++length) {
        const std::string text = base64Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(base64Decode(text), bytes) << length;
        bytes.push_back(static_cast<char>(length * 37 + 200));
    }
    EXPECT_EQ(base64Encode("Man"), "TWFu");
    EXPECT_EQ(base64Encode("Ma"), "TWE=");
    EXPECT_EQ(base64Encode("M"), "TQ==");
    EXPECT_EQ(base64Decode("TQ=x"), std::nullopt);
    EXPECT_EQ(base64Decode("TR=="), std::nullopt) << "left-over bits must be zero";
}

} // namespace
} // namespace korvel::media
