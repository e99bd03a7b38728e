#include "platform/platform.h"

#include "platform/app_display.h"
#include "platform/audio_device.h"
#include "platform/game_services.h"
#include "platform/headless/scripted_input_source.h"
#include "platform/input_source.h"
#include "platform/key_value_store.h"
#include "platform/music_player.h"
#include "platform/render_device.h"
#include "platform/sound_pool.h"

namespace sky {

Platform::Platform() = default;
Platform::~Platform() = default;
Platform::Platform(Platform&&) noexcept = default;
Platform& Platform::operator=(Platform&&) noexcept = default;

Platform makeHeadlessPlatform(const PlatformOptions& options) {
    Platform platform;
    platform.input = std::make_unique<ScriptedInputSource>(options.width, options.height);
    return platform;
}

} // namespace sky
