#include "app/desktop_module_loader.h"

#include "sdl/desktop_module.h"

// A page loads no modules: its backends are linked into the one program.

namespace skylorn {

const std::string& loadDesktopModule() {
    static const std::string linked;
    return linked;
}

sky::Platform openDesktopPlatform(const sky::PlatformOptions& options,
                                  const std::optional<std::filesystem::path>& dataFolder) {
    return sky::openDesktop(options, dataFolder);
}

} // namespace skylorn
