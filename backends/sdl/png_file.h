#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace sky {

// Writes 8-bit RGB rows, top row first, as a PNG file; false when it cannot.
bool writePng(const std::filesystem::path& file, int width, int height,
              std::span<const std::uint8_t> rgb);

} // namespace sky
