#include "sdl/desktop_services.h"

#include "platform/audio_device.h"
#include "platform/game_services.h"
#include "platform/music_player.h"
#include "platform/offline_game_services.h"
#include "platform/platform.h"
#include "platform/sound_pool.h"
#include "sdl/deferred_audio.h"

namespace sky {

void addDesktopServices(Platform& platform, const PlatformOptions& options) {
    // The input source and the window have opened their SDL subsystems by now: the opening
    // thread's own SDL_InitSubSystem must not race them.
    auto opening = std::make_shared<AudioOpening>();
    platform.audio = std::make_unique<DeferredAudioDevice>(opening);
    platform.music = std::make_unique<DeferredMusicPlayer>(opening);
    platform.soundPool = std::make_unique<DeferredSoundPool>(opening);
    platform.startup.mark("audio");
    platform.services = std::make_unique<OfflineGameServices>();
    platform.assetDir = resolveAssetDir(options);
}

} // namespace sky
