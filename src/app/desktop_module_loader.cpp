#include "app/desktop_module_loader.h"

#include "core/log.h"
#include "sdl/desktop_module.h"

#include <dlfcn.h>

#include <system_error>

namespace skylorn {

namespace {

struct LoadedModule {
    sky::DesktopEntry entry = nullptr;
    std::string failure;
};

LoadedModule load() {
    std::error_code error;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path path = desktopModulePath(error ? std::filesystem::path() : binary);
    // Every symbol bound now: a module that does not fit this binary says so here, naming what
    // it lacks, rather than in the middle of a frame.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        return {nullptr, dlerror()};
    }
    void* entry = dlsym(handle, sky::kDesktopEntryName);
    if (!entry) {
        return {nullptr, dlerror()};
    }
    return {reinterpret_cast<sky::DesktopEntry>(entry), {}};
}

// Never unloaded: SDL's threads and exit handlers, and the driver's, live as long as the process.
const LoadedModule& loadedModule() {
    static const LoadedModule module = load();
    return module;
}

} // namespace

std::filesystem::path desktopModulePath(const std::filesystem::path& binary) {
    if (!binary.empty() && !sky::installedAssetDir(binary).empty()) {
        return binary.parent_path().parent_path() / "lib" / "games" / "skylorn" /
               sky::kDesktopModuleFile;
    }
    return SKYLORN_DESKTOP_MODULE;
}

const std::string& loadDesktopModule() {
    return loadedModule().failure;
}

sky::Platform openDesktopPlatform(const sky::PlatformOptions& options,
                                  const std::optional<std::filesystem::path>& dataFolder) {
    const LoadedModule& module = loadedModule();
    sky::Platform platform;
    if (module.entry) {
        module.entry(options, dataFolder, platform);
    } else {
        sky::logError("cannot load the desktop: " + module.failure);
    }
    return platform;
}

} // namespace skylorn
