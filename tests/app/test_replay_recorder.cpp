// Recording a frame costs no allocation (the arena's own frames are the arena's business).
#include "app/replay_recorder.h"

#include "core/heap_allocations.h"
#include "platform/headless/scripted_input_source.h"
#include "scenes/stage_base_fixture.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplayRecorder, RecordingAFrameAllocatesNothing) {
    skytest::StageBase arena;
    sky::ScriptedInputSource& input = sky::scriptedInput(arena.world.platform());
    skylorn::ReplayRecorder recorder(1, true);
    std::size_t recording = 0; // allocations in the recorder's calls
    const auto frame = [&](int i) {
        input.sendKey(sky::Key::Left, i % 20 < 10);
        input.setMousePosition({float(i % 300), 100.0f});
        std::size_t before = sky::heapAllocations();
        recorder.beforeFrame(arena.world);
        recording += sky::heapAllocations() - before;
        arena.world.step(skytest::StageBase::kFrame);
        before = sky::heapAllocations();
        recorder.afterFrame(arena.world);
        recording += sky::heapAllocations() - before;
    };
    frame(0); // the round begins: its file is made and reserved
    recording = 0;
    int roundFrames = 0;
    for (int i = 1; i < 60 * 20; ++i) {
        frame(i); // the introduction, robots coming, shots flying, the fatal hit
        roundFrames += skylorn::DataHolder::GameOver() ? 0 : 1;
    }
    ASSERT_GT(roundFrames, 60 * 10);
    EXPECT_EQ(recording, 0u);
}

} // namespace
