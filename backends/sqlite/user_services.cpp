/*
 * Builds the local game services from the platform options: it settles the player's name and the
 * database path, then hands both over with the service catalog.
 */
#include "sqlite/user_services.h"

#include "platform/platform.h"
#include "platform/service_catalog.h"
#include "sqlite/local_game_services.h"
#include "sqlite/user_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace sky {

namespace {

constexpr const char* kServicesFileName = "services.db";

} // namespace

std::string systemUserName() {
    // getpwuid returns static storage that a later call may overwrite, so the name is copied into
    // the returned string. A missing entry or empty name falls through to USER.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name) {
        return entry->pw_name;
    }
    if (const char* user = std::getenv("USER"); user && *user) {
        return user;
    }
    return "player";
}

std::unique_ptr<GameServices> openUserServices(const PlatformOptions& options) {
    LocalGameServicesOptions local;
    local.playerName = systemUserName();
    local.acceptSignInAtOnce = options.headless;
    if (options.servicesDir) {
        local.file = *options.servicesDir / kServicesFileName;
    } else if (options.dataDir) {
        local.file = *options.dataDir / kServicesFileName;
    } else if (!options.headless) {
        // Without a default folder local.file stays as constructed, the same as in a headless run.
        if (const std::optional<std::filesystem::path> folder = defaultDataDir()) {
            local.file = *folder / kServicesFileName;
        }
    }
    return std::make_unique<LocalGameServices>(
        std::move(local), ServiceCatalog::load(serviceCatalogFile(resolveAssetDir(options))));
}

} // namespace sky
