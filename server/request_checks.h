#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skylorn::services {

// What the services take from a request, each checked against its bounds before it goes
// anywhere near a store or the game's code.
namespace checks {

constexpr std::size_t kMaxBodyBytes = std::size_t(1) << 20;
constexpr std::size_t kMaxNameLength = 64;
constexpr std::size_t kMaxDisplayNameLength = 24;
constexpr std::size_t kMaxDescriptionLength = 256;
constexpr std::size_t kMaxSavedGameBytes = std::size_t(512) << 10;

bool IsLowerHex(std::string_view text, std::size_t minLength, std::size_t maxLength);
bool IsDeviceKey(std::string_view text);   // 64 hex
bool IsRoundId(std::string_view text);     // 16..64 hex
bool IsName(std::string_view text);        // 1..64 [A-Za-z0-9_.-]
bool IsDisplayName(std::string_view text); // see docs/services-api.md
std::optional<std::string> DeviceKeyFromBearer(std::string_view authorization);
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text, std::size_t maxBytes);
std::string EncodeBase64(const std::vector<std::uint8_t>& bytes);

} // namespace checks

} // namespace skylorn::services
