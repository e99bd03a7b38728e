#pragma once

#include "platform/startup_phases.h"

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
    std::optional<std::filesystem::path> dataDir; // the player's store folder (opened by the app)
    std::optional<std::filesystem::path> servicesDir; // game-services account; else dataDir's
    std::optional<std::string> servicesUrl; // an online account's server; else the local one
    std::filesystem::path assetDir;
    // The headless twins log every call for tests to read; a game run has no reader, and a
    // log would only cost an allocation a sound and memory over hours of play.
    bool keepCallLogs = true;
    // A headless game run draws nothing, so its pictures need not stay decoded in memory;
    // tests that look at them keep them, and a window always does.
    bool keepPictures = true;
};

// Everything the runtime reaches outside the process. Each service has a real backend
// (backends/sdl, backends/sqlite) and a headless twin that records what it was asked.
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
    bool keepsPictures = true;      // false: textures read keep their sizes, not their pixels
    StartupPhases startup;          // filled by whoever opens the platform, then the app
};

// options.assetDir, else $SKYLORN_ASSETS, else an installed game's share/games/skylorn beside
// its games/, else the source tree's assets/ of the build.
std::filesystem::path resolveAssetDir(const PlatformOptions& options);

// <prefix>/share/games/skylorn for a binary in <prefix>/games (Debian's place for games, as
// for their data), when it holds content; else empty.
std::filesystem::path installedAssetDir(const std::filesystem::path& binary);

// The headless twins of every service, with the store in memory.
Platform makeHeadlessPlatform(const PlatformOptions& options);

} // namespace sky
