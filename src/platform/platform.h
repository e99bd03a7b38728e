#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace sky {

class AppDisplay;
class InputSource;
class RenderDevice;
class AudioDevice;
class MusicPlayer;
class SoundPool;
class KeyValueStore;
class GameServices;

// How a platform is made: from the command line or by a test.
struct PlatformOptions {
    bool headless = true;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::optional<std::filesystem::path> dataDir; // store file folder; headless without it: memory
    std::optional<std::filesystem::path> servicesDir; // game-services account; else dataDir's
    std::filesystem::path assetDir;
};

// Everything the runtime reaches outside the process. Each service has a real backend
// (sdl/, sqlite) and a headless twin that records what it was asked.
struct Platform {
    Platform();
    ~Platform();
    Platform(Platform&&) noexcept;
    Platform& operator=(Platform&&) noexcept;

    std::unique_ptr<AppDisplay> display;
    std::unique_ptr<InputSource> input;
    std::unique_ptr<RenderDevice> renderer; // null when headless
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<MusicPlayer> music;
    std::unique_ptr<SoundPool> soundPool;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<GameServices> services;
    std::filesystem::path assetDir; // the content folder (audio/, clips/, ...)
};

// options.assetDir, else $SKYLORN_ASSETS, else the source tree's assets/.
std::filesystem::path resolveAssetDir(const PlatformOptions& options);

Platform makeHeadlessPlatform(const PlatformOptions& options);
Platform makeDesktopPlatform(const PlatformOptions& options);

} // namespace sky
