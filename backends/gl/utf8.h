#pragma once

#include <cstddef>
#include <string_view>

namespace sky {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Reads the code point at `at` and moves past it. Malformed or truncated sequences read as
// one replacement character per bad byte, so broken text still shows where it breaks.
char32_t nextCodepoint(std::string_view text, std::size_t& at);

} // namespace sky
