#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// Standard base64 with padding, as the services' JSON carries files.
std::string base64Encode(std::span<const std::uint8_t> bytes);
// None when the text is not base64.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

} // namespace sky
