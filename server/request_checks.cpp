/*
 * Checks the text fields of requests before they are used, and converts base64 both ways. The
 * checks only accept or refuse; they do not trim or repair. Display names are decoded from UTF-8
 * one code point at a time, while keys, ids and other names are plain ASCII and checked byte by
 * byte.
 */
#include "request_checks.h"

#include "core/base64.h"

#include <array>

namespace skylorn::services::checks {

namespace {

// The next code point of well-formed UTF-8 (no overlong forms, no surrogates); none when
// the bytes are not that.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
    // Needs at < text.size(). `at` moves past the character only on success.
    const auto lead = std::uint8_t(text[at]);
    int length = 0;
    char32_t point = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2;
        point = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        point = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        point = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (at + std::size_t(length) > text.size()) {
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = std::uint8_t(text[at + std::size_t(i)]);
        if ((next & 0xc0) != 0x80) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: for c3 a9 the lead gives 3, and (3 << 6) | 0x29 =
        // 0xe9, the letter é.
        point = (point << 6) | (next & 0x3f);
    }
    // The least code point that needs each length, indexed by that length. The bytes c0 80 give 0,
    // below the 0x80 for two bytes, and are refused as overlong.
    constexpr std::array<char32_t, 5> kLeast{0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[std::size_t(length)] || point > 0x10ffff ||
        (point >= 0xd800 && point <= 0xdfff)) {
        return std::nullopt;
    }
    at += std::size_t(length);
    return point;
}

// Letters of the scripts players of the game's five languages write their names in: Latin
// with its accents (Latin-1 and Extended-A/B, not the signs among them), Greek and Cyrillic.
bool IsLetter(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) {
        return true;
    }
    if (c >= 0xc0 && c <= 0x24f) {
        // The multiplication and division signs sit among the accented letters.
        return c != 0xd7 && c != 0xf7;
    }
    return (c >= 0x386 && c <= 0x3ff) || (c >= 0x400 && c <= 0x4ff);
}

} // namespace

bool IsLowerHex(std::string_view text, std::size_t minLength, std::size_t maxLength) {
    if (text.size() < minLength || text.size() > maxLength) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

bool IsDeviceKey(std::string_view text) {
    return IsLowerHex(text, 64, 64);
}

bool IsRoundId(std::string_view text) {
    return IsLowerHex(text, 16, 64);
}

bool IsName(std::string_view text) {
    if (text.empty() || text.size() > kMaxNameLength) {
        return false;
    }
    for (const char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool IsDisplayName(std::string_view text) {
    // Comparing single bytes is enough here, because a space byte never occurs inside a multi-byte
    // UTF-8 character.
    if (text.empty() || text.front() == ' ' || text.back() == ' ') {
        return false;
    }
    std::size_t characters = 0;
    // The loop has no step of its own: NextCodePoint advances `at`, and a failure returns at once.
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> c = NextCodePoint(text, at);
        if (!c) {
            return false;
        }
        const bool ok = IsLetter(*c) || (*c >= U'0' && *c <= U'9') || *c == U' ' || *c == U'-' ||
                        *c == U'_' || *c == U'.';
        // Counts characters and not bytes, so é counts once although it takes two.
        if (!ok || ++characters > kMaxDisplayNameLength) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> DeviceKeyFromBearer(std::string_view authorization) {
    constexpr std::string_view kScheme = "Bearer ";
    if (!authorization.starts_with(kScheme)) {
        return std::nullopt;
    }
    const std::string_view key = authorization.substr(kScheme.size());
    if (!IsDeviceKey(key)) {
        return std::nullopt;
    }
    return std::string(key);
}

// Four characters carry at most three bytes and padding can take off two, hence the + 2. For a
// limit of 10, 16 characters (up to 12 bytes) go on to be decoded and 20 (15) do not.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text, std::size_t maxBytes) {
    // Refused before decoding, so an oversized text costs nothing.
    if (text.size() / 4 * 3 > maxBytes + 2) {
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes = sky::base64Decode(text);
    // The estimate lets up to two bytes too many through, so the decoded size is compared exactly.
    if (bytes && bytes->size() > maxBytes) {
        return std::nullopt;
    }
    return bytes;
}

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes) {
    return sky::base64Encode(bytes);
}

} // namespace skylorn::services::checks
