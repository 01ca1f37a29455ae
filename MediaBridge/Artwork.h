#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvel::media {

// The largest cover the bridge reads and sends.
inline constexpr std::size_t kArtworkByteLimit = 8 * 1024 * 1024;

// Files are read and encoded this many bytes at a time, a whole number of Base64 groups.
inline constexpr std::size_t kArtworkReadBytes = 48 * 1024;

// Sets `text` to the Base64 text of the cover an MPRIS art URL names: a local file
// ("file://") or inline data ("data:"). Remote art, anything but a readable regular file,
// malformed data and covers over the limit give the empty string. Never blocks on FIFOs or
// devices. `text` keeps its buffer, so a cover no larger than an earlier one takes no
// fresh memory.
void readArtworkBase64(std::string_view artUrl, std::string& text);

} // namespace korvel::media
