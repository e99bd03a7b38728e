#pragma once

#include "core/input_types.h"
#include "engine/scene/world.h"

#include <functional>
#include <string>
#include <string_view>

namespace skylorn {
class Character_Life;
class InGame_Navigation;
class ObjPool;
class SpawnBots_Core;
} // namespace skylorn

namespace skytest {

// The real arena scene, headless, for the stage DataHolder names, with its real content.
// Static game state is reset first (and again at the end); `prepare` may change it, the
// world's platform or its scenes before the scene loads.
class StageBase {
    // Resets the static state a round leaves once the world (declared after it) has gone, so
    // the scene ends on the round's own state, as it does when the game ends.
    struct RoundStateReset {
        ~RoundStateReset();
    };
    RoundStateReset m_reset;

public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit StageBase(const std::function<void(sky::World&)>& prepare = {},
                       std::string_view scene = "scene_stageBase");
    StageBase(const StageBase&) = delete;
    StageBase& operator=(const StageBase&) = delete;

    void step(int frames = 1);
    void advance(float seconds) { world.advance(seconds, kFrame); }
    float now() const { return world.time().time; }
    void press(sky::Key key); // down one frame, up the next
    bool anyPooledObjectActive() const;
    int activeRobots() const;
    // The model index of the character model shown now, or -1.
    int shownModel() const;

    sky::World world;
    skylorn::InGame_Navigation* nav = nullptr;
    skylorn::ObjPool* pool = nullptr;
    skylorn::SpawnBots_Core* waves = nullptr;
    skylorn::Character_Life* life = nullptr;
};

} // namespace skytest
