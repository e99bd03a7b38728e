#include "sdl/desktop_module.h"

#include "platform/platform.h"
#include "sdl/controller_mappings.h"
#include "sdl/desktop_platform.h"

#include <type_traits>

namespace sky {

Platform openDesktop(const PlatformOptions& options,
                     const std::optional<std::filesystem::path>& dataFolder) {
    // Before the desktop's input starts the game controller subsystem, which then reads the
    // player's SDL_GAMECONTROLLERCONFIG_FILE over these.
    const auto files = controllerMappingFiles(resolveAssetDir(options), dataFolder);
    addControllerMappings(files);
    return makeDesktopPlatform(options);
}

} // namespace sky

extern "C" void skylorn_open_desktop(const sky::PlatformOptions& options,
                                     const std::optional<std::filesystem::path>& dataFolder,
                                     sky::Platform& platform) {
    platform = sky::openDesktop(options, dataFolder);
}
static_assert(std::is_same_v<decltype(&skylorn_open_desktop), sky::DesktopEntry>,
              "the game calls the entry through DesktopEntry");
