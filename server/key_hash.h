#pragma once

#include <string>
#include <string_view>

namespace skylorn::services {

// The SHA-256 of a device key, in hex: all the store ever keeps of it.
std::string KeyHash(std::string_view deviceKey);

// `bytes` random bytes from the system's generator, in hex.
std::string RandomHex(std::size_t bytes);

} // namespace skylorn::services
