/*
 * Finds the content folder and assembles a platform that runs without a window or devices.
 * makeHeadlessPlatform fills each service pointer except the renderer with an in-memory, recording
 * or offline class, then asks resolveAssetDir for the folder. That tries its sources in order and
 * takes the first that answers, with installedAssetDir judging the installed layout.
 */
#include "platform/platform.h"

#include "platform/app_display.h"
#include "platform/audio_device.h"
#include "platform/game_services.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/memory_key_value_store.h"
#include "platform/headless/recording_audio_device.h"
#include "platform/headless/recording_music_player.h"
#include "platform/headless/recording_sound_pool.h"
#include "platform/headless/scripted_input_source.h"
#include "platform/input_source.h"
#include "platform/key_value_store.h"
#include "platform/music_player.h"
#include "platform/offline_game_services.h"
#include "platform/render_device.h"
#include "platform/sound_pool.h"

#include <cstdlib>

namespace sky {

Platform::Platform() = default;
// Destroying the unique_ptr members needs the complete service types, which the header only
// forward-declares.
Platform::~Platform() = default;
Platform::Platform(Platform&&) noexcept = default;
Platform& Platform::operator=(Platform&&) noexcept = default;

std::filesystem::path installedAssetDir(const std::filesystem::path& binary) {
    std::error_code error;
    // Two steps up from the binary: /usr/games/x gives /usr/share/games/skylorn.
    const std::filesystem::path dir =
        binary.parent_path().parent_path() / "share" / "games" / "skylorn";
    return std::filesystem::is_directory(dir / "templates", error) ? dir : std::filesystem::path();
}

std::filesystem::path resolveAssetDir(const PlatformOptions& options) {
    if (!options.assetDir.empty()) {
        return options.assetDir;
    }
    // A variable set to an empty string counts as unset.
    if (const char* dir = std::getenv("SKYLORN_ASSETS"); dir && *dir != '\0') {
        return dir;
    }
    std::error_code error;
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, binary is empty and the candidate becomes a path relative to
    // the working directory, so the error check must reject it even if it exists.
    if (std::filesystem::path installed = installedAssetDir(binary); !error && !installed.empty()) {
        return installed;
    }
    return SKYLORN_ASSET_DIR; // a build run from its own tree
}

Platform makeHeadlessPlatform(const PlatformOptions& options) {
    Platform platform;
    platform.keepsPictures = options.keepPictures;
    platform.display = std::make_unique<HeadlessDisplay>();
    platform.input = std::make_unique<ScriptedInputSource>(options.width, options.height);
    platform.audio = std::make_unique<RecordingAudioDevice>(options.keepCallLogs);
    platform.music = std::make_unique<RecordingMusicPlayer>(options.keepCallLogs);
    platform.soundPool = std::make_unique<RecordingSoundPool>(options.keepCallLogs);
    platform.store = std::make_unique<MemoryKeyValueStore>();
    platform.services = std::make_unique<OfflineGameServices>();
    platform.assetDir = resolveAssetDir(options);
    return platform;
}

} // namespace sky
