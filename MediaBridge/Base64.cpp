#include "MediaBridge/Base64.h"

#include <array>
#include <cstdint>

namespace korvel::media {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> decodingTable()
{
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int index = 0; index < 64; ++index)
        table[static_cast<unsigned char>(kAlphabet[index])] = static_cast<std::int8_t>(index);
    return table;
}

} // namespace

std::string base64Encode(std::string_view bytes)
{
    std::string text;
    text.resize((bytes.size() + 2) / 3 * 4);
    char* out = text.data();
    std::size_t index = 0;
    for (; index + 3 <= bytes.size(); index += 3) {
        const std::uint32_t group = static_cast<unsigned char>(bytes[index]) << 16
                                    | static_cast<unsigned char>(bytes[index + 1]) << 8
                                    | static_cast<unsigned char>(bytes[index + 2]);
        *out++ = kAlphabet[group >> 18 & 63];
        *out++ = kAlphabet[group >> 12 & 63];
        *out++ = kAlphabet[group >> 6 & 63];
        *out++ = kAlphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - index;
    if (rest > 0) {
        std::uint32_t group = static_cast<unsigned char>(bytes[index]) << 16;
        if (rest == 2)
            group |= static_cast<unsigned char>(bytes[index + 1]) << 8;
        *out++ = kAlphabet[group >> 18 & 63];
        *out++ = kAlphabet[group >> 12 & 63];
        *out++ = rest == 2 ? kAlphabet[group >> 6 & 63] : '=';
        *out++ = '=';
    }
    return text;
}

std::optional<std::string> base64Decode(std::string_view text)
{
    static constexpr auto table = decodingTable();
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int bits = 0;
    std::size_t padding = 0;
    for (const char character : text) {
        if (character == ' ' || character == '\n' || character == '\r' || character == '\t')
            continue;
        if (character == '=') {
            ++padding;
            continue;
        }
        const std::int8_t sextet = table[static_cast<unsigned char>(character)];
        if (sextet < 0 || padding > 0)
            return std::nullopt;
        group = group << 6 | static_cast<std::uint32_t>(sextet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>(group >> bits & 0xFF));
        }
    }
    // Left-over bits must be the zero fill of a final partial group.
    if (padding > 2 || bits >= 6 || (group & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    return bytes;
}

} // namespace korvel::media
