/*
 * Checks how a cover's URL becomes Base64 text, and the Base64 coder beneath it. The fixture
 * creates files in a temporary folder, the tests pass file: and data: URLs to readArtworkBase64,
 * and the result is compared with base64Encode of the known bytes. A cover that can't be used
 * gives empty text, not an error. The last test checks the coder by itself, since the others use
 * it to work out what they expect.
 */
#include "MediaBridge/Artwork.h"
#include "MediaBridge/Base64.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace korvel::media {
namespace {

// The length of 18 is given because the bytes hold NULs: without it the string would end after the
// 8 signature bytes.
const std::string kCover("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\x00", 18);

std::string artworkBase64(std::string_view url)
{
    std::string text;
    readArtworkBase64(url, text);
    return text;
}

class Artwork : public ::testing::Test {
protected:
    std::string path(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)).toStdString(); }
    std::string write(const char* name, const std::string& bytes) const
    {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the path is returned.
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string sized(const char* name, off_t size) const
    {
        // ftruncate sets the size without writing data, so a file as large as the limit costs next
        // to nothing to make.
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
    // A file URL may name no host or localhost, its scheme in either case; example.org gives
    // nothing. A cut-off escape (%2) and an escaped NUL (%00) are refused. Inline data may have a
    // line feed inside its Base64, and without the base64 mark its percent-escapes are decoded
    // first, so hello%20there is encoded as "hello there".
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
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so a
    // plain blocking open would hang the test.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    EXPECT_EQ(artworkBase64("file://" + path("fifo")), "") << "must return without a writer";
    EXPECT_EQ(artworkBase64("file:///dev/zero"), "");
    EXPECT_EQ(artworkBase64("file://" + m_folder.path().toStdString()), "");

    const std::string atLimit = sized("limit.png", static_cast<off_t>(kArtworkByteLimit));
    // Three bytes become four characters and a partial group is padded: 4 bytes give (4 + 2) / 3 *
    // 4 = 8.
    EXPECT_EQ(artworkBase64("file://" + atLimit).size(), (kArtworkByteLimit + 2) / 3 * 4);
    const std::string over = sized("over.png", static_cast<off_t>(kArtworkByteLimit) + 1);
    EXPECT_EQ(artworkBase64("file://" + over), "");
    const std::string overInline(kArtworkByteLimit + 3, 'a');
    EXPECT_EQ(artworkBase64("data:," + overInline), "");
}

TEST_F(Artwork, FilesReadInPiecesGiveTheWholeFilesText)
{
    std::string bytes(2 * kArtworkReadBytes + 2, '\0');
    // The index / 251 term breaks the 256-byte period of index * 7: byte 0 is 0 and byte 256 is 1.
    // A piece repeated or swapped would therefore show.
    for (std::size_t index = 0; index < bytes.size(); ++index)
        bytes[index] = static_cast<char>(index * 7 + index / 251);
    // The three sizes around kArtworkReadBytes leave each remainder of 3 once, so padding is met
    // on both sides of a piece's edge.
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, kArtworkReadBytes - 1,
                                   kArtworkReadBytes, kArtworkReadBytes + 1, 2 * kArtworkReadBytes + 2}) {
        const std::string cover = bytes.substr(0, size);
        const std::string text = artworkBase64("file://" + write("cover.bin", cover));
        EXPECT_EQ(text.size(), base64Length(size)) << size;
        EXPECT_EQ(base64Decode(text), cover) << size;
    }

    // Files of /proc report a size of 0 and have more: the reads count, not the size.
    std::ifstream stream("/proc/self/cmdline", std::ios::binary);
    const std::string commandLine{std::istreambuf_iterator<char>(stream), {}};
    ASSERT_FALSE(commandLine.empty());
    EXPECT_EQ(artworkBase64("file:///proc/self/cmdline"), base64Encode(commandLine));
}

TEST_F(Artwork, TextKeepsItsBufferAndNothingOfTheCoverBefore)
{
    const std::string large = write("large.png", std::string(300 * 1024, 'L'));
    const std::string small = write("small.png", kCover);
    std::string text;
    readArtworkBase64("file://" + large, text);
    // Taken after the largest cover, 300 KiB or 409600 characters, so the shorter texts that
    // follow fit without a new allocation.
    const std::size_t capacity = text.capacity();
    ASSERT_EQ(text.size(), base64Length(300 * 1024));
    readArtworkBase64("file://" + path("missing.png"), text);
    EXPECT_EQ(text, "");
    readArtworkBase64("file://" + small, text);
    EXPECT_EQ(text, base64Encode(kCover));
    readArtworkBase64("data:," + std::string(3, 'L'), text);
    EXPECT_EQ(text, "TExM");
    readArtworkBase64("https://example.org/cover.png", text);
    EXPECT_EQ(text, "");
    EXPECT_EQ(text.capacity(), capacity) << "a later cover reuses the buffer";
}

TEST(Base64, RoundTripsEveryLength)
{
    std::string bytes;
    for (int length = 0; length < 70; ++length) {
        const std::string text = base64Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(base64Decode(text), bytes) << length;
        // Appended after the checks, so bytes holds exactly length bytes in each round, from 0 to
        // 69.
        bytes.push_back(static_cast<char>(length * 37 + 200));
    }
    EXPECT_EQ(base64Encode("Man"), "TWFu");
    EXPECT_EQ(base64Encode("Ma"), "TWE=");
    EXPECT_EQ(base64Encode("M"), "TQ==");
    EXPECT_EQ(base64Decode("TQ=x"), std::nullopt);
    // R is 17, binary 010001: its top two bits complete the M and the other four, 0001, are left
    // over. Q is 16 and leaves 0000.
    EXPECT_EQ(base64Decode("TR=="), std::nullopt) << "left-over bits must be zero";
}

} // namespace
} // namespace korvel::media
