#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace sky {

// Writes 8-bit RGB rows, top row first, as a PNG file. Returns why it could not, empty
// when the whole file is written.
std::string writePng(const std::filesystem::path& file, int width, int height,
                     std::span<const std::uint8_t> rgb);

} // namespace sky
