#include "sdl/desktop_services.h"

#include "platform/audio_device.h"
#include "platform/game_services.h"
#include "platform/headless/recording_audio_device.h"
#include "platform/headless/recording_music_player.h"
#include "platform/headless/recording_sound_pool.h"
#include "platform/music_player.h"
#include "platform/offline_game_services.h"
#include "platform/platform.h"
#include "platform/sound_pool.h"
#include "sdl/sdl_audio_device.h"
#include "sdl/sdl_mixer.h"
#include "sdl/sdl_music_player.h"
#include "sdl/sdl_sound_pool.h"

namespace sky {

namespace {

void addSound(Platform& platform) {
    if (std::shared_ptr<SdlMixer> mixer = SdlMixer::open()) {
        platform.audio = std::make_unique<SdlAudioDevice>(mixer);
        platform.music = std::make_unique<SdlMusicPlayer>(mixer);
        platform.soundPool = std::make_unique<SdlSoundPool>(mixer);
        return;
    }
    // SdlMixer::open has said why; the game plays on without sound and without a call log.
    constexpr bool keepLog = false;
    platform.audio = std::make_unique<RecordingAudioDevice>(keepLog);
    platform.music = std::make_unique<RecordingMusicPlayer>(keepLog);
    platform.soundPool = std::make_unique<RecordingSoundPool>(keepLog);
}

} // namespace

void addDesktopServices(Platform& platform, const PlatformOptions& options) {
    addSound(platform);
    platform.startup.mark("audio");
    platform.services = std::make_unique<OfflineGameServices>();
    platform.assetDir = resolveAssetDir(options);
}

} // namespace sky
