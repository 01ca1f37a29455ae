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

std::optional<std::string> readRegularFile(const std::string& path)
{
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)
        && static_cast<std::size_t>(status.st_size) <= kArtworkByteLimit) {
        // One byte more than the limit shows a file that is, or grew, past it.
        std::string content(std::min(static_cast<std::size_t>(status.st_size), kArtworkByteLimit) + 1, '\0');
        std::size_t filled = 0;
        bool failed = false;
        for (;;) {
            if (filled == content.size()) {
                if (filled > kArtworkByteLimit)
                    break;
                content.resize(std::min(content.size() * 2, kArtworkByteLimit + 1));
            }
            const ssize_t count = ::read(fd, content.data() + filled, content.size() - filled);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0) {
                failed = count < 0;
                break;
            }
            filled += static_cast<std::size_t>(count);
        }
        if (!failed && filled <= kArtworkByteLimit) {
            content.resize(filled);
            bytes = std::move(content);
        }
    }
    ::close(fd);
    return bytes;
}

std::optional<std::string> fileUrlBytes(std::string_view rest)
{
    // "file://" is followed by an optional host, then the absolute path.
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost")
        return std::nullopt;
    auto path = percentDecode(rest.substr(slash));
    if (!path || path->find('\0') != std::string::npos)
        return std::nullopt;
    return readRegularFile(*path);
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

std::string artworkBase64(std::string_view artUrl)
{
    std::optional<std::string> bytes;
    if (startsWithIgnoringCase(artUrl, "file://"))
        bytes = fileUrlBytes(artUrl.substr(7));
    else if (startsWithIgnoringCase(artUrl, "data:"))
        bytes = dataUrlBytes(artUrl.substr(5));
    return bytes ? base64Encode(*bytes) : std::string();
}

} // namespace korvel::media
