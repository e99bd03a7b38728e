#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace skyfuzz {

// The loaders read files, so each input goes to one file of this process, rewritten each run
// and removed when the process ends.
inline std::filesystem::path writeInput(const std::uint8_t* data, std::size_t size,
                                        const char* extension) {
    struct InputFile {
        std::filesystem::path path;
        ~InputFile() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    static const InputFile file{std::filesystem::temp_directory_path() /
                                ("skylorn-fuzz-" + std::to_string(::getpid()) + extension)};
    std::ofstream(file.path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return file.path;
}

} // namespace skyfuzz
