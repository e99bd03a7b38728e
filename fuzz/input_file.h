#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace skyfuzz {

// The loaders read files, so each input goes to one file of this process, rewritten each run.
inline std::filesystem::path writeInput(const std::uint8_t* data, std::size_t size,
                                        const char* extension) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("skylorn-fuzz-" + std::to_string(::getpid()) + extension);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return file;
}

} // namespace skyfuzz
