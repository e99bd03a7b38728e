/*
 * Finds why a path cannot be loaded by asking for its status once, following links and without
 * throwing, and testing that one answer twice.
 */
#include "platform/content_file.h"

#include <system_error>

namespace sky {

std::optional<std::string_view> contentFileProblem(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        return "does not exist";
    }
    if (!std::filesystem::is_regular_file(status)) {
        return "is not a file";
    }
    return std::nullopt;
}

} // namespace sky
