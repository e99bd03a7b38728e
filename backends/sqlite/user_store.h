#pragma once

#include <filesystem>
#include <memory>
#include <optional>

namespace sky {

class KeyValueStore;
struct PlatformOptions;

// The folder the game keeps the player's data in: $XDG_DATA_HOME/skylorn, else
// ~/.local/share/skylorn. Empty when neither variable says where home is.
std::optional<std::filesystem::path> defaultDataDir();

// The player's store: skylorn.db in options.dataDir, else in the default folder. Without
// any folder the values live in memory, with a warning.
std::unique_ptr<KeyValueStore> openUserStore(const PlatformOptions& options);

} // namespace sky
