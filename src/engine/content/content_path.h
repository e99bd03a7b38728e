#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace sky {

// The file that `relative`, a path written in content, names under the content folder
// `root`; nothing when it would reach outside that folder: an empty or absolute path, or
// one that climbs out through ".." or through a symbolic link.
std::optional<std::filesystem::path> contentPathInside(const std::filesystem::path& root,
                                                       std::string_view relative);

} // namespace sky
