#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string_view>

namespace sky {

// How deep arrays and objects may nest in a content file: far more than any object tree
// needs, and little enough that every reader may walk a value recursively.
inline constexpr int kMaxContentNesting = 100;

// Reads a JSON content file (comments allowed). A missing file, one that is not a regular
// file, text that is not JSON, or nesting deeper than kMaxContentNesting is a content error
// starting with `kind` and the file's name ("clip file \"clips/x.json\" ...").
nlohmann::json readContentJson(const std::filesystem::path& file, std::string_view kind);

} // namespace sky
