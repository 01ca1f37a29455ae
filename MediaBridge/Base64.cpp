/*
 * Converts between bytes and Base64 text, both ways resting on one alphabet string. Encoding fills
 * a stack block with whole three-byte groups, appends it, and closes with one padded group if
 * bytes are left. Decoding runs a fast loop over groups of four plain characters and, from the
 * first group holding anything else, a slow loop that takes the whole remainder one character at a
 * time.
 */
#include "MediaBridge/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace korvel::media {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts kAlphabet at compile time. Bytes outside the alphabet, "=" and white space included,
// stay -1, so a negative entry means "not a sextet".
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
    appendBase64(text, bytes);
    return text;
}

void appendBase64(std::string& text, std::string_view bytes)
{
    // Encoded a block at a time and appended, so the text is never zero-filled first.
    constexpr std::size_t kBlockBytes = 3 * 1024;
    // 3072 bytes in give 4096 characters, so a full block fits exactly.
    char block[base64Length(kBlockBytes)];
    text.reserve(text.size() + base64Length(bytes.size()));
    std::size_t index = 0;
    while (index + 3 <= bytes.size()) {
        // Stops at the last whole group or the end of the block, whichever is nearer: for 10 bytes
        // that is 9, leaving one byte for the tail below.
        const std::size_t end = std::min(bytes.size() / 3 * 3, index + kBlockBytes);
        char* out = block;
        for (; index < end; index += 3) {
            const std::uint32_t group = static_cast<unsigned char>(bytes[index]) << 16
                                        | static_cast<unsigned char>(bytes[index + 1]) << 8
                                        | static_cast<unsigned char>(bytes[index + 2]);
            *out++ = kAlphabet[group >> 18 & 63];
            *out++ = kAlphabet[group >> 12 & 63];
            *out++ = kAlphabet[group >> 6 & 63];
            *out++ = kAlphabet[group & 63];
        }
        text.append(block, static_cast<std::size_t>(out - block));
    }
    const std::size_t rest = bytes.size() - index;
    // One left-over byte gives two characters and "==", two give three and "=": "M" becomes
    // "TQ==", "Ma" becomes "TWE=".
    if (rest > 0) {
        std::uint32_t group = static_cast<unsigned char>(bytes[index]) << 16;
        if (rest == 2)
            group |= static_cast<unsigned char>(bytes[index + 1]) << 8;
        const char last[] = {kAlphabet[group >> 18 & 63], kAlphabet[group >> 12 & 63],
                             rest == 2 ? kAlphabet[group >> 6 & 63] : '=', '='};
        text.append(last, 4);
    }
}

std::optional<std::string> base64Decode(std::string_view text)
{
    static constexpr auto table = decodingTable();
    // Room for the most the text can hold: 7 characters carry at most 5 bytes and get 6.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    char* out = bytes.data();
    // Whole groups of four plain characters, the bulk of any real text.
    std::size_t index = 0;
    for (; index + 4 <= text.size(); index += 4) {
        const std::int8_t a = table[static_cast<unsigned char>(text[index])];
        const std::int8_t b = table[static_cast<unsigned char>(text[index + 1])];
        const std::int8_t c = table[static_cast<unsigned char>(text[index + 2])];
        const std::int8_t d = table[static_cast<unsigned char>(text[index + 3])];
        // One -1 makes the combined value negative, so a single test covers all four. The index
        // still points at this group, and the loop below reads it again from its start.
        if ((a | b | c | d) < 0)
            break;
        const std::uint32_t group = static_cast<std::uint32_t>(a) << 18 | static_cast<std::uint32_t>(b) << 12
                                    | static_cast<std::uint32_t>(c) << 6 | static_cast<std::uint32_t>(d);
        *out++ = static_cast<char>(group >> 16);
        *out++ = static_cast<char>(group >> 8 & 0xFF);
        *out++ = static_cast<char>(group & 0xFF);
    }
    // The rest one character at a time: padding, white space, or an invalid character.
    std::uint32_t group = 0;
    int bits = 0;
    // Padding is only counted, and no sextet may follow it. "TQ" without padding decodes like
    // "TQ==".
    std::size_t padding = 0;
    for (const char character : text.substr(index)) {
        if (character == ' ' || character == '\n' || character == '\r' || character == '\t')
            continue;
        if (character == '=') {
            ++padding;
            continue;
        }
        const std::int8_t sextet = table[static_cast<unsigned char>(character)];
        if (sextet < 0 || padding > 0)
            return std::nullopt;
        // Bits already written out stay in the upper part and shift away; only the lowest `bits`
        // bits are still waiting.
        group = group << 6 | static_cast<std::uint32_t>(sextet);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            if (out == bytes.data() + bytes.size()) {
                const std::size_t filled = bytes.size();
                bytes.resize(filled * 2);
                out = bytes.data() + filled;
            }
            *out++ = static_cast<char>(group >> bits & 0xFF);
        }
    }
    // Left-over bits must be the zero fill of a final partial group.
    if (padding > 2 || bits >= 6 || (group & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    // Cuts off the room that padding, white space or a short last group left unused.
    bytes.resize(static_cast<std::size_t>(out - bytes.data()));
    return bytes;
}

} // namespace korvel::media
