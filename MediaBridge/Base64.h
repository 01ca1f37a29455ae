#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvel::media {

// Standard alphabet with "=" padding and no line breaks.
std::string base64Encode(std::string_view bytes);
// The bytes of standard Base64 text; white space is skipped, anything else invalid gives nothing.
std::optional<std::string> base64Decode(std::string_view text);

} // namespace korvel::media
