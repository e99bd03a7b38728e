/*
 * Puts the platform together in a fixed order: the window or headless base first, then the store,
 * then the game services, because the network services are handed the store.
 */
#include "app/platform_choice.h"

#include "app/desktop_module_loader.h"
#include "net/user_network_services.h"
#include "platform/game_services.h"
#include "platform/key_value_store.h"
#include "platform/render_device.h"
#include "sqlite/user_services.h"
#include "sqlite/user_store.h"

namespace skylorn {

std::optional<std::filesystem::path> dataFolder(const sky::PlatformOptions& options) {
    return options.dataDir ? options.dataDir : sky::defaultDataDir();
}

sky::Platform openPlatform(const sky::PlatformOptions& options) {
    sky::Platform platform = options.headless ? sky::makeHeadlessPlatform(options)
                                              : openDesktopPlatform(options, dataFolder(options));
    // Returns before the store is opened, so a run without a window leaves the player's data
    // alone.
    if (!options.headless && !platform.renderer) {
        return platform;
    }
    if (!options.headless || options.dataDir) {
        platform.store = sky::openUserStore(options);
    }
    platform.startup.mark("store");
    std::unique_ptr<sky::GameServices> online;
    if (options.servicesUrl) {
        online = sky::openNetworkServices(options, *platform.store, sky::systemUserName());
    }
    // A null `online` means that no address was given or that openNetworkServices returned
    // nothing; both fall back to the local services.
    platform.services = online ? std::move(online) : sky::openUserServices(options);
    platform.startup.mark("services");
    return platform;
}

} // namespace skylorn
