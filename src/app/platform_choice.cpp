#include "app/platform_choice.h"

#include "platform/game_services.h"
#include "platform/key_value_store.h"
#include "platform/render_device.h"
#include "sdl/controller_mappings.h"
#include "sdl/desktop_platform.h"
#include "sqlite/user_services.h"
#include "sqlite/user_store.h"

namespace skylorn {

std::optional<std::filesystem::path> dataFolder(const sky::PlatformOptions& options) {
    return options.dataDir ? options.dataDir : sky::defaultDataDir();
}

sky::Platform openPlatform(const sky::PlatformOptions& options) {
    if (!options.headless) {
        // Before the desktop's input starts the game controller subsystem, which then reads
        // the player's SDL_GAMECONTROLLERCONFIG_FILE over these.
        const auto files =
            sky::controllerMappingFiles(sky::resolveAssetDir(options), dataFolder(options));
        sky::addControllerMappings(files);
    }
    sky::Platform platform =
        options.headless ? sky::makeHeadlessPlatform(options) : sky::makeDesktopPlatform(options);
    if (!options.headless && !platform.renderer) {
        return platform;
    }
    if (!options.headless || options.dataDir) {
        platform.store = sky::openUserStore(options);
    }
    platform.startup.mark("store");
    platform.services = sky::openUserServices(options);
    platform.startup.mark("services");
    return platform;
}

} // namespace skylorn
