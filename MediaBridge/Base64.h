#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvel::media {

// Standard alphabet with "=" padding and no line breaks.
std::string base64Encode(std::string_view bytes);
// Appends the Base64 text of `bytes` to `text`. Pieces of one text may be appended in turn
// when all but the last are a whole number of three-byte groups.
void appendBase64(std::string& text, std::string_view bytes);
// The length of the Base64 text of `byteCount` bytes.
constexpr std::size_t base64Length(std::size_t byteCount) { return (byteCount + 2) / 3 * 4; }
// The bytes of standard Base64 text; white space is skipped, anything else invalid gives nothing.
std::optional<std::string> base64Decode(std::string_view text);

} // namespace korvel::media
