#include "platform/platform.h"

#include "engine/render_settings.h"
#include "platform/app_display.h"
#include "platform/audio_device.h"
#include "platform/desktop_services.h"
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
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_input_source.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sound_pool.h"
#include "platform/user_store.h"

#include <cstdlib>

namespace sky {

Platform::Platform() = default;
Platform::~Platform() = default;
Platform::Platform(Platform&&) noexcept = default;
Platform& Platform::operator=(Platform&&) noexcept = default;

std::filesystem::path resolveAssetDir(const PlatformOptions& options) {
    if (!options.assetDir.empty()) {
        return options.assetDir;
    }
    if (const char* dir = std::getenv("SKYLORN_ASSETS"); dir && *dir != '\0') {
        return dir;
    }
    return SKYLORN_ASSET_DIR;
}

namespace {

// Every headless twin but the store: the desktop platform opens the store itself, once,
// since each opening of a store that cannot be used says so and may wait on its lock.
Platform headlessTwins(const PlatformOptions& options) {
    Platform platform;
    platform.display = std::make_unique<HeadlessDisplay>();
    platform.input = std::make_unique<ScriptedInputSource>(options.width, options.height);
    platform.audio = std::make_unique<RecordingAudioDevice>();
    platform.music = std::make_unique<RecordingMusicPlayer>();
    platform.soundPool = std::make_unique<RecordingSoundPool>();
    platform.services = std::make_unique<OfflineGameServices>();
    platform.assetDir = resolveAssetDir(options);
    return platform;
}

} // namespace

Platform makeHeadlessPlatform(const PlatformOptions& options) {
    Platform platform = headlessTwins(options);
    if (options.dataDir) {
        platform.store = openUserStore(options);
    } else {
        platform.store = std::make_unique<MemoryKeyValueStore>();
    }
    return platform;
}

// Starts from the headless twins and replaces each one that has a desktop backend.
Platform makeDesktopPlatform(const PlatformOptions& options) {
    Platform platform = headlessTwins(options);
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    // Multisampling doubles the cost of every frame on software GL and slows the window's
    // first frame there past what a player waits for; the flat toy look hardly needs it.
    windowOptions.samples = 0;
    auto window = SdlWindow::open(windowOptions);
    if (!window) {
        return {}; // no renderer: the caller says the window could not open
    }
    auto display = std::make_unique<SdlDisplay>(std::move(window));
    const RenderSettings look;
    display->showBlank(look.clearColour.r, look.clearColour.g, look.clearColour.b);
    auto renderer = GlRenderer::create(display->window());
    if (!renderer) {
        return {};
    }
    const glm::ivec2 size = display->window().size();
    const glm::ivec2 pixels = display->window().drawableSize();
    auto input = std::make_unique<SdlInputSource>(size.x, size.y);
    input->setWindowSize(size.x, size.y, pixels.x, pixels.y);
    display->connect(input.get(), renderer.get());

    platform.display = std::move(display);
    platform.input = std::move(input);
    platform.renderer = std::move(renderer);
    addDesktopServices(platform, options);
    return platform;
}

} // namespace sky
