#pragma once

#include "core/base64.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Lower-case hex of the SHA-256 of the parts, one after the other.
std::string sha256Hex(std::initializer_list<std::span<const std::uint8_t>> parts);

// `bytes` bytes from the system's random source, as lower-case hex; empty when it failed.
std::string randomHex(std::size_t bytes);

} // namespace sky
