/*
 * Finds the folder for the player's data and opens the key-value store in it, or a memory store
 * when there is none.
 */
#include "sqlite/user_store.h"

#include "core/log.h"
#include "platform/headless/memory_key_value_store.h"
#include "platform/platform.h"
#include "sqlite/sqlite_key_value_store.h"

#include <cstdlib>
#include <string>

namespace sky {

namespace {

constexpr const char* kStoreFileName = "skylorn.db";

std::optional<std::filesystem::path> absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || *value == '\0') {
        return std::nullopt;
    }
    std::filesystem::path path(value);
    // The XDG rules ignore relative paths.
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

} // namespace

std::optional<std::filesystem::path> defaultDataDir() {
    if (auto xdg = absoluteFromEnvironment("XDG_DATA_HOME")) {
        return *xdg / "skylorn";
    }
    // With XDG_DATA_HOME=data, a relative path, and HOME=/home/p, the result is
    // /home/p/.local/share/skylorn.
    if (auto home = absoluteFromEnvironment("HOME")) {
        return *home / ".local" / "share" / "skylorn";
    }
    return std::nullopt;
}

std::unique_ptr<KeyValueStore> openUserStore(const PlatformOptions& options) {
    const std::optional<std::filesystem::path> folder =
        options.dataDir ? options.dataDir : defaultDataDir();
    if (!folder) {
        // The literal has static storage, so it outlives this call even if the store keeps only a
        // view of it.
        constexpr const char* kReason = "no data folder (HOME is not set)";
        logWarning(std::string(kReason) + "; settings and scores of this run will not be kept");
        return std::make_unique<MemoryKeyValueStore>(kReason);
    }
    // An unusable file does not show here: the SQLite store falls back to memory itself and tells
    // why through unsavedReason.
    return std::make_unique<SqliteKeyValueStore>(*folder / kStoreFileName);
}

} // namespace sky
