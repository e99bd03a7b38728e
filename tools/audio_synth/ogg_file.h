#pragma once

#include "synth_parts.h"

#include <filesystem>
#include <optional>

namespace synth {

// Mono Ogg Vorbis at kRate; false, with a line on stderr, when it cannot be written.
bool writeOgg(const std::filesystem::path& path, const Samples& samples, float quality);

// The mono file decoded as the game decodes it; nothing when it cannot be read.
std::optional<Samples> readOgg(const std::filesystem::path& path);

} // namespace synth
