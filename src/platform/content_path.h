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

// The file `relative` names under `root`, checked as every loader checks what content names:
// a content error that starts with `kind` and the name when it is empty, lies outside the
// folder, does not exist there or is not a file ("sound clip \"x.ogg\" does not exist in
// .../audio").
std::filesystem::path contentFile(const std::filesystem::path& root, std::string_view relative,
                                  std::string_view kind);

} // namespace sky
