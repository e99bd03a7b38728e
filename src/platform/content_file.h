#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace sky {

// Why `file` cannot be opened as a content file, in the words every loader uses: "does not
// exist", or "is not a file" for a folder or anything else that is not a regular file.
// Nothing for a regular file, which may still turn out unreadable.
std::optional<std::string_view> contentFileProblem(const std::filesystem::path& file);

} // namespace sky
