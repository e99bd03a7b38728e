#include "core/printable_text.h"

#include <cstddef>
#include <cstdint>

namespace sky {

namespace {

void appendHexEscape(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
}

// How many bytes the UTF-8 sequence at the start of `text` takes, or 0 when it is not one:
// a stray or missing continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF, or a C1 control (U+0080 to U+009F), which some terminals obey as a command.
std::size_t printableSequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t codePoint = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        codePoint = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        codePoint = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (byte(i) & 0x3fu);
    }
    static constexpr std::uint32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = codePoint < kSmallestOfLength[length];
    const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
    const bool c1Control = codePoint <= 0x9f;
    if (overlong || surrogate || c1Control || codePoint > 0x10ffff) {
        return 0;
    }
    return length;
}

} // namespace

std::string printableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = printableSequenceLength(text.substr(i));
            if (length == 0) {
                appendHexEscape(out, c);
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                appendHexEscape(out, c);
            } else {
                out += char(c);
            }
        }
        ++i;
    }
    return out;
}

} // namespace sky
