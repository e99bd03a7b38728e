#include "app/platform_choice.h"

#include "core/heap_allocations.h"
#include "platform/audio_device.h"
#include "platform/music_player.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Nobody reads the twins' call logs in a game run, so its sounds and music must not pay a
// line of log each, as they would in a long headless round.
TEST(PlatformChoice, AHeadlessGameRunPlaysSoundAndMusicWithoutAllocating) {
    sky::PlatformOptions options;
    options.headless = true;
    sky::Platform platform = skylorn::openPlatform(options);
    const std::filesystem::path audio = sky::resolveAssetDir({}) / "audio";
    const int clip = platform.audio->loadClip(audio / "shieldHit.ogg");
    const int music = platform.music->load(audio / "music_arena01.ogg");
    ASSERT_GT(clip, 0);
    ASSERT_GT(music, 0);
    const std::size_t before = sky::heapAllocations();
    for (int i = 0; i < 100; ++i) {
        const int voice = platform.audio->play(clip, 0.5f, false);
        platform.audio->setVolume(voice, 0.25f);
        platform.audio->stop(voice);
        platform.music->setVolume(music, 0.5f);
        platform.music->play(music);
        platform.music->pause(music);
    }
    EXPECT_EQ(sky::heapAllocations() - before, 0u);
}

} // namespace
