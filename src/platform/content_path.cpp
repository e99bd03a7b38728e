/*
 * Keeps the paths that content names inside one folder. The containment check resolves both folder
 * and target and compares them; the loader's entry point builds on it, adding a message for each
 * way a name can fail and a last check that the file is there.
 */
#include "platform/content_path.h"

#include "core/log.h"
#include "platform/content_file.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace sky {

std::optional<std::filesystem::path> contentPathInside(const std::filesystem::path& root,
                                                       std::string_view relative) {
    const std::filesystem::path written(relative);
    if (written.empty() || written.has_root_name() || written.has_root_directory()) {
        return std::nullopt;
    }
    // Resolved as the system would open it, so links count where they lead.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(root, error);
    if (error) {
        return std::nullopt;
    }
    // The weak form accepts a target that does not exist yet, leaving that to the caller.
    const std::filesystem::path target = std::filesystem::weakly_canonical(root / written, error);
    if (error) {
        return std::nullopt;
    }
    // Compares whole path steps, not characters: for the folder /game/audio, a target in
    // /game/audio2 differs at the last step. A target equal to the folder, as "." gives, is
    // refused too.
    const auto [inFolder, inTarget] =
        std::mismatch(folder.begin(), folder.end(), target.begin(), target.end());
    if (inFolder != folder.end() || inTarget == target.end()) {
        return std::nullopt;
    }
    return root / written;
}

std::filesystem::path contentFile(const std::filesystem::path& root, std::string_view relative,
                                  std::string_view kind) {
    const std::string named = std::string(kind) + " \"" + std::string(relative) + "\"";
    if (relative.empty()) {
        contentError(named + " names no file");
    }
    const std::optional<std::filesystem::path> inside = contentPathInside(root, relative);
    if (!inside) {
        contentError(named + " lies outside the content folder " + root.string());
    }
    if (const std::optional<std::string_view> problem = contentFileProblem(*inside)) {
        contentError(named + " " + std::string(*problem) + " in " + root.string());
    }
    return *inside;
}

} // namespace sky
