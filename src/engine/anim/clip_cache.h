#pragma once

#include "engine/anim/clip_library.h"

#include <filesystem>
#include <map>
#include <vector>

namespace sky {

// Clip libraries, each read from its set of clip files once and kept while the cache lives:
// clip players and templates hold pointers into them. A set is known by its files' paths,
// so libraries of two content folders are never mixed up.
class ClipCache {
public:
    // The library of these files, read now on the first asking; a missing or broken file is
    // a content error, after which nothing of the set is kept.
    const ClipLibrary& library(const std::vector<std::filesystem::path>& files);
    std::size_t size() const { return m_libraries.size(); }

private:
    std::map<std::vector<std::filesystem::path>, ClipLibrary> m_libraries;
};

// The clip files (*.json) directly in `folder`, in name order; a folder that cannot be read
// is a content error.
std::vector<std::filesystem::path> clipFilesIn(const std::filesystem::path& folder);

} // namespace sky
