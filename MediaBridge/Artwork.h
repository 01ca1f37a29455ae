#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvel::media {

// The largest cover the bridge reads and sends.
inline constexpr std::size_t kArtworkByteLimit = 8 * 1024 * 1024;

// The Base64 text of the cover an MPRIS art URL names: a local file ("file://") or inline
// data ("data:"). Remote art, anything but a readable regular file, malformed data and
// covers over the limit give the empty string. Never blocks on FIFOs or devices.
std::string artworkBase64(std::string_view artUrl);

} // namespace korvel::media
