/*
 * Maps a list of clip file paths to one loaded library, reading the files only when an equal list
 * has not been asked for.
 */
#include "engine/anim/clip_cache.h"

#include "core/log.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace sky {

const ClipLibrary& ClipCache::library(const std::vector<std::filesystem::path>& files) {
    if (const auto known = m_libraries.find(files); known != m_libraries.end()) {
        return known->second;
    }
    // Filled outside the map, so a load that fails halfway stores nothing.
    ClipLibrary read;
    for (const std::filesystem::path& file : files) {
        read.loadFile(file.string());
    }
    // Map nodes stay put as others are added, which keeps returned references valid.
    return m_libraries.emplace(files, std::move(read)).first->second;
}

std::vector<std::filesystem::path> clipFilesIn(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    if (error) {
        contentError("clip folder \"" + folder.string() + "\" cannot be read");
    }
    // Directory order is unspecified; sorting gives the same cache key each time.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace sky
