#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

namespace skytest {

// A fresh folder under the system's temporary one, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        static int made = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("skylorn-test-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace skytest
