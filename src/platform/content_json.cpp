/*
 * Loads a whole content file into memory and parses it, turning each failure it checks for into a
 * content error that opens with the same kind and file name. The path is checked before opening,
 * so a folder or missing file gets its own message.
 */
#include "platform/content_json.h"

#include "core/log.h"
#include "platform/content_file.h"

#include <fstream>
#include <string>
#include <system_error>

namespace sky {

nlohmann::json readContentJson(const std::filesystem::path& file, std::string_view kind) {
    const std::string named = std::string(kind) + " \"" + file.string() + "\"";
    if (const auto problem = contentFileProblem(file)) {
        contentError(named + " " + std::string(*problem));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        contentError(named + " cannot be read");
    }
    std::error_code error;
    std::string text(std::size_t(std::filesystem::file_size(file, error)), '\0');
    in.read(text.data(), std::streamsize(error ? 0 : text.size()));
    // A short read counts as unreadable, so a file cut off meanwhile is never parsed in part.
    if (error || in.gcount() != std::streamsize(text.size())) {
        contentError(named + " cannot be read");
    }
    // Stops the parse at the first value too deep, before the tree gets that deep.
    const nlohmann::json::parser_callback_t depthCheck =
        [&named](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            // The outermost value starts at depth 0, so 100 nested levels pass and the start of
            // the 101st is refused.
            if (depth >= kMaxContentNesting &&
                (event == nlohmann::json::parse_event_t::object_start ||
                 event == nlohmann::json::parse_event_t::array_start)) {
                contentError(named + " nests arrays and objects deeper than " +
                             std::to_string(kMaxContentNesting) + " levels");
            }
            return true;
        };
    try {
        // The last two arguments make bad text throw and let comments through; an empty file also
        // throws.
        return nlohmann::json::parse(text, depthCheck, true, true);
    } catch (const nlohmann::json::exception& e) {
        contentError(named + " is not valid JSON: " + e.what());
    }
}

} // namespace sky
