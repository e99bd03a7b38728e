#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sky {

// A short sound decoded whole, at the mixer's rate, so playing it is a copy.
struct PcmClip {
    int channels = 1;           // 1 or 2
    std::vector<float> samples; // interleaved

    std::int64_t frames() const { return std::int64_t(samples.size()) / channels; }
};

// The Ogg Vorbis file decoded and brought to `rate`; nothing, with `problem` saying why, when
// it cannot be read.
std::optional<PcmClip> loadPcmClip(const std::filesystem::path& file, int rate,
                                   std::string& problem);

} // namespace sky
