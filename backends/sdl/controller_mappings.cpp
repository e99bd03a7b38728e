/*
 * Feeds gamepad mapping files to SDL line by line. For each path given, addControllerMappings()
 * checks that the file can be read, then addMappingsOf() filters its lines and hands the rest to
 * SDL. Refused lines are tallied per file and end in one warning, and they do not stop the lines
 * after them.
 */
#include "sdl/controller_mappings.h"

#include "core/log.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace sky {

namespace {

constexpr const char* kMappingFile = "gamecontrollerdb.txt";
constexpr std::string_view kPlatformField = "platform:";

// A line for another system is no fault of the file: the shared lists hold every system's.
bool forThisSystem(std::string_view line) {
    // A line that names no platform is taken to suit every system.
    const std::size_t field = line.find(kPlatformField);
    if (field == std::string_view::npos) {
        return true;
    }
    // From "...,platform:Linux," this leaves "Linux"; without a closing comma the rest of the line
    // is the name.
    std::string_view platform = line.substr(field + kPlatformField.size());
    platform = platform.substr(0, platform.find(','));
    // The extra one in the length takes in the terminating null, so the whole name must match: on
    // "Windows", a line for "Windows Phone" is not accepted. Case is ignored.
    return SDL_strncasecmp(std::string(platform).c_str(), SDL_GetPlatform(),
                           SDL_strlen(SDL_GetPlatform()) + 1) == 0;
}

// The tally of one file. Only the first refusal keeps its line number and reason, enough for the
// player to find the trouble.
struct FileResult {
    int added = 0;
    int refused = 0;
    int firstRefusedLine = 0;
    std::string firstReason;
};

FileResult addMappingsOf(std::ifstream& in) {
    FileResult result;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before anything is skipped, so that the number in the warning is the line's
        // place in the file.
        ++number;
        // Files with Windows line ends keep a '\r' after getline; left there, a blank line would
        // not look empty and would go to SDL as a mapping.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#' || !forThisSystem(line)) {
            continue;
        }
        if (SDL_GameControllerAddMapping(line.c_str()) < 0) {
            if (result.refused++ == 0) {
                result.firstRefusedLine = number;
                // Copied at once, because a later SDL call may replace the error text.
                result.firstReason = SDL_GetError();
            }
        } else {
            // SDL returns 1 for a new mapping and 0 for one that replaced an earlier one; both are
            // counted here.
            ++result.added;
        }
    }
    return result;
}

} // namespace

std::vector<std::filesystem::path>
controllerMappingFiles(const std::filesystem::path& contentFolder,
                       const std::optional<std::filesystem::path>& dataFolder) {
    std::vector<std::filesystem::path> files{contentFolder / kMappingFile};
    if (dataFolder) {
        files.push_back(*dataFolder / kMappingFile);
    }
    return files;
}

int addControllerMappings(std::span<const std::filesystem::path> files) {
    int added = 0;
    for (const std::filesystem::path& file : files) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(file, error);
        if (status.type() == std::filesystem::file_type::not_found) {
            continue;
        }
        const std::string skipped = "gamepad mappings in " + file.string() + " skipped: ";
        // Only a missing file passes silently. When the status cannot be read, `error` holds the
        // reason; when it is empty, the path exists but is something else, such as a folder.
        if (!std::filesystem::is_regular_file(status)) {
            logWarning(skipped + (error ? error.message() : "it is not a file"));
            continue;
        }
        std::ifstream in(file);
        if (!in) {
            logWarning(skipped + std::error_code(errno, std::generic_category()).message());
            continue;
        }
        const FileResult result = addMappingsOf(in);
        if (result.refused > 0) {
            logWarning("gamepad mappings in " + file.string() + ": " +
                       std::to_string(result.refused) + (result.refused == 1 ? " line" : " lines") +
                       " not understood, the first line " +
                       std::to_string(result.firstRefusedLine) + " (" + result.firstReason + "); " +
                       std::to_string(result.added) + " added");
        }
        added += result.added;
    }
    return added;
}

} // namespace sky
