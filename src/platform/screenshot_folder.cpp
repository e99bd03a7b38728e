/*
 * Works out where a screenshot goes: first a folder, then a free file name in it. The pictures
 * folder is looked up through the Environment function alone, by way of the desktop's user-dirs
 * file, then a variable, then a default under the home folder. screenshotFolder tries to create
 * its choice and checks that it can be written to, moving on to the fallback if not. Failures come
 * back as empty results, not errors, and screenshotFile creates nothing, so another writer could
 * still take the name before it is used.
 */
#include "platform/screenshot_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace sky {

namespace {

constexpr std::string_view kPicturesKey = "XDG_PICTURES_DIR";
constexpr std::string_view kHomeVariable = "$HOME";
constexpr int kMostCopies = 999; // pictures of one second

std::optional<std::filesystem::path> absoluteVariable(const Environment& environment,
                                                      std::string_view name) {
    std::optional<std::string> value = environment(name);
    // The XDG rules ignore relative paths.
    if (!value || value->empty() || value->front() != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(*value);
}

// A value as user-dirs.dirs writes it: in double quotes, shell escapes, and either an
// absolute path or one that starts with $HOME.
std::optional<std::filesystem::path>
userDirValue(std::string_view raw, const std::optional<std::filesystem::path>& home) {
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        raw = raw.substr(1, raw.size() - 2);
    }
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            ++i;
        }
        value += raw[i];
    }
    // The character after the variable must be a slash or nothing, so $HOMEWORK/a is not taken for
    // a path under the home folder.
    if (value.starts_with(kHomeVariable) &&
        (value.size() == kHomeVariable.size() || value[kHomeVariable.size()] == '/')) {
        if (!home) {
            return std::nullopt;
        }
        const std::string rest = value.substr(kHomeVariable.size());
        // The leading slash is cut off because joining with an absolute path would replace the
        // home folder: with home /home/a, "/Pictures" has to be joined as "Pictures" to give
        // /home/a/Pictures.
        return rest.size() <= 1 ? *home : *home / rest.substr(1);
    }
    if (!value.empty() && value.front() == '/') {
        return std::filesystem::path(value);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path>
fromUserDirs(const std::filesystem::path& file, const std::optional<std::filesystem::path>& home) {
    // A file that is missing or cannot be opened yields no lines, and so no folder.
    std::ifstream in(file);
    std::optional<std::filesystem::path> found;
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        std::string_view entry = std::string_view(line).substr(start);
        // The "=" must follow the key directly, which also keeps out longer names that merely
        // begin with it.
        if (!entry.starts_with(kPicturesKey) || entry.substr(kPicturesKey.size(), 1) != "=") {
            continue;
        }
        entry.remove_prefix(kPicturesKey.size() + 1);
        // For a blank value find_last_not_of gives npos, and npos + 1 wraps to 0: the value is
        // then empty and userDirValue turns it down. A rejected value leaves an earlier good one
        // in place.
        const std::size_t end = entry.find_last_not_of(" \t\r");
        if (auto value = userDirValue(entry.substr(0, end + 1), home)) {
            found = std::move(value); // the file is sourced as a script: the last one wins
        }
    }
    return found;
}

// symlink_status does not follow links, so a dangling link still counts as taken. An error gives a
// type other than not_found, which counts as taken too.
bool taken(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::symlink_status(file, error).type() !=
           std::filesystem::file_type::not_found;
}

bool usableFolder(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    // Returns false for a folder that is already there, so the error code is what tells success
    // from failure.
    std::filesystem::create_directories(folder, error);
    return !error && std::filesystem::is_directory(folder, error) &&
           ::access(folder.c_str(), W_OK | X_OK) == 0;
}

} // namespace

Environment processEnvironment() {
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
}

std::filesystem::path picturesFolder(const Environment& environment) {
    const std::optional<std::filesystem::path> home = absoluteVariable(environment, "HOME");
    std::optional<std::filesystem::path> config = absoluteVariable(environment, "XDG_CONFIG_HOME");
    // Without a home folder and without a config variable there is no user-dirs file to read, and
    // the environment is asked next.
    if (!config && home) {
        config = *home / ".config";
    }
    if (config) {
        if (auto pictures = fromUserDirs(*config / "user-dirs.dirs", home)) {
            return *pictures;
        }
    }
    if (auto pictures = absoluteVariable(environment, kPicturesKey)) {
        return *pictures;
    }
    return home ? *home / "Pictures" : std::filesystem::path();
}

std::optional<std::filesystem::path> screenshotFolder(const Environment& environment,
                                                      const std::filesystem::path& fallback) {
    const std::filesystem::path pictures = picturesFolder(environment);
    if (!pictures.empty() && usableFolder(pictures / "Skylorn")) {
        return pictures / "Skylorn";
    }
    if (usableFolder(fallback)) {
        return fallback;
    }
    return std::nullopt;
}

std::filesystem::path screenshotFile(const std::filesystem::path& folder, const std::tm& when) {
    char stamp[96]; // room for any int the fields may hold
    // std::tm counts years from 1900 and months from 0: tm_year 125 and tm_mon 0 print as 202501.
    std::snprintf(stamp, sizeof stamp, "skylorn-%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    std::filesystem::path file = folder / (std::string(stamp) + ".png");
    // A folder that cannot be looked into reports every name as taken; the write will say why.
    for (int copy = 2; taken(file) && copy <= kMostCopies; ++copy) {
        // Numbering starts at 2 because the plain name is the first picture. The cap ends the
        // search when every name reads as taken, and the -999 name is then returned.
        file = folder / (std::string(stamp) + "-" + std::to_string(copy) + ".png");
    }
    return file;
}

} // namespace sky
