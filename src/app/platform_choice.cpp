/*
 * Builds the platform in steps: the base platform, then the store, then the services, with a
 * start-up mark after each of the last two.
 */
#include "app/platform_choice.h"

#include "platform/game_services.h"
#include "platform/key_value_store.h"
#include "platform/render_device.h"
#include "sdl/desktop_platform.h"
#include "sqlite/user_services.h"
#include "sqlite/user_store.h"

namespace skylorn {

sky::Platform openPlatform(const sky::PlatformOptions& options) {
    sky::Platform platform =
        options.headless ? sky::makeHeadlessPlatform(options) : sky::makeDesktopPlatform(options);
    if (!options.headless && !platform.renderer) {
        return platform;
    }
    // A headless run without dataDir skips this and keeps whatever store makeHeadlessPlatform set
    // up.
    if (!options.headless || options.dataDir) {
        platform.store = sky::openUserStore(options);
    }
    platform.startup.mark("store");
    platform.services = sky::openUserServices(options);
    platform.startup.mark("services");
    return platform;
}

} // namespace skylorn
