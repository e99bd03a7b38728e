/*
 * Turns bytes into base64 text and back, three bytes to four characters, by way of a 24-bit group
 * with the first byte on top. Both directions share one alphabet, where a character's index is its
 * six-bit value. Decoding is all or nothing: after one bad character or misplaced padding, no
 * bytes come back.
 */
#include "core/base64.h"

namespace sky {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : int(at);
}

} // namespace

std::string base64Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        std::uint32_t group = std::uint32_t(bytes[i]) << 16;
        if (left > 1) {
            group |= std::uint32_t(bytes[i + 1]) << 8;
        }
        if (left > 2) {
            group |= bytes[i + 2];
        }
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding counts only in the last four characters; an '=' any earlier reaches sextet,
        // which refuses it.
        const int padding = last ? int(text[i + 3] == '=') + int(text[i + 2] == '=') : 0;
        // Refuses a lone '=' in third place, as in "QQ=Q".
        if (padding == 1 && text[i + 2] == '=') {
            return std::nullopt;
        }
        std::uint32_t group = 0;
        for (int k = 0; k < 4; ++k) {
            const int value = k >= 4 - padding ? 0 : sextet(text[i + std::size_t(k)]);
            if (value < 0) {
                return std::nullopt;
            }
            group = (group << 6) | std::uint32_t(value);
        }
        // "QQ==" makes the group 0x410000, of which only the byte 0x41 is kept.
        bytes.push_back(std::uint8_t(group >> 16));
        if (padding < 2) {
            bytes.push_back(std::uint8_t(group >> 8));
        }
        if (padding < 1) {
            bytes.push_back(std::uint8_t(group));
        }
    }
    return bytes;
}

} // namespace sky
