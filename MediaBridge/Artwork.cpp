#include "MediaBridge/Artwork.h"

#include "MediaBridge/Base64.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace korvel::media {
namespace {

int hexDigit(char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    return -1;
}

// Undoes %XX escapes; a malformed escape gives nothing.
std::optional<std::string> percentDecode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != '%') {
            decoded.push_back(text[index]);
            continue;
        }
        if (index + 2 >= text.size())
            return std::nullopt;
        const int high = hexDigit(text[index + 1]);
        const int low = hexDigit(text[index + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        decoded.push_back(static_cast<char>(high * 16 + low));
        index += 2;
    }
    return decoded;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t index = 0; index < prefix.size(); ++index) {
        char character = text[index];
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
        if (character != prefix[index])
            return false;
    }
    return true;
}

// Appends the Base64 text of a regular file of at most the limit to `text`, reading it a
// piece at a time so that no copy of the whole file is made.
bool appendRegularFileBase64(const std::string& path, std::string& text)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat status {};
    bool readable = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
                    && static_cast<std::size_t>(status.st_size) <= kArtworkByteLimit;
    if (readable)
        text.reserve(text.size() + base64Length(static_cast<std::size_t>(status.st_size)));
    // The size is only a hint: the file may change while it is read, and those of /proc
    // report none. What the reads give counts, up to the limit.
    char piece[kArtworkReadBytes];
    std::size_t filled = 0;
    std::size_t total = 0;
    while (readable) {
        const ssize_t count = ::read(fd, piece + filled, sizeof piece - filled);
        if (count < 0 && errno == EINTR)
            continue;
        total += static_cast<std::size_t>(std::max<ssize_t>(count, 0));
        if (count < 0 || total > kArtworkByteLimit) {
            readable = false;
            break;
        }
        filled += static_cast<std::size_t>(count);
        // Only the last piece may end in a partial group.
        if (filled == sizeof piece || count == 0) {
            appendBase64(text, std::string_view(piece, filled));
            filled = 0;
        }
        if (count == 0)
            break;
    }
    ::close(fd);
    return readable;
}

bool appendFileUrlBase64(std::string_view rest, std::string& text)
{
    // "file://" is followed by an optional host, then the absolute path.
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return false;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost")
        return false;
    const auto path = percentDecode(rest.substr(slash));
    if (!path || path->find('\0') != std::string::npos)
        return false;
    return appendRegularFileBase64(*path, text);
}

std::optional<std::string> dataUrlBytes(std::string_view rest)
{
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const std::string_view header = rest.substr(0, comma);
    const std::string_view payload = rest.substr(comma + 1);
    const bool isBase64 = header.size() >= 7 && startsWithIgnoringCase(header.substr(header.size() - 7), ";base64");
    // Checked before decoding, so an oversized payload costs no copy.
    if (payload.size() > (isBase64 ? kArtworkByteLimit / 3 * 4 + 4 : 3 * kArtworkByteLimit))
        return std::nullopt;
    std::optional<std::string> decoded;
    if (payload.find('%') == std::string_view::npos)
        decoded = isBase64 ? base64Decode(payload) : std::string(payload);
    else if ((decoded = percentDecode(payload)) && isBase64)
        decoded = base64Decode(*decoded);
    if (!decoded || decoded->size() > kArtworkByteLimit)
        return std::nullopt;
    return decoded;
}

} // namespace

void readArtworkBase64(std::string_view artUrl, std::string& text)
{
    text.clear();
    bool read = false;
    if (startsWithIgnoringCase(artUrl, "file://")) {
        read = appendFileUrlBase64(artUrl.substr(7), text);
    } else if (startsWithIgnoringCase(artUrl, "data:")) {
        const auto bytes = dataUrlBytes(artUrl.substr(5));
        if (bytes)
            appendBase64(text, *bytes);
        read = bytes.has_value();
    }
    if (!read)
        text.clear();
}

} // namespace korvel::media
