#pragma once

#include "engine/anim/clip_library.h"
#include "engine/scene/world.h"

#include <vector>

namespace sky {
class ClipPlayer;
}

namespace skylorn {
class Character_Life;
class InGame_Navigation;
class ObjPool;
class SpawnBots_Core;
class SpawnPoint_Manager;
} // namespace skylorn

namespace skytest {

// A headless arena for the robots: a solid floor with its top at y 0, "Game_Manager" with
// the controller, the pools, the spawn-point manager and the waves, the pools holding the
// content's real templates (shots, cores, effects and the five robots), the main camera with
// its shake clips, and the character with its life at (30, 0.76, 20). The character has no
// collider: shots fly through it, so a round never ends unless a test says so. Static game
// state is reset on construction and the random source seeded.
class RobotArena {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kDropHeight = 30.0f;
    static constexpr sky::Vec3 kCharacterStart{30.0f, 0.76f, 20.0f};

    RobotArena();
    ~RobotArena();
    RobotArena(const RobotArena&) = delete;
    RobotArena& operator=(const RobotArena&) = delete;

    void step() { world.step(kFrame); }
    void advance(float seconds) { world.advance(seconds, kFrame); }
    float now() const { return world.time().time; }
    // Steps until `done` holds or `limit` seconds have passed; false on the limit.
    template <class Done> bool stepUntil(Done done, float limit = 20.0f) {
        const float end = now() + limit;
        while (!done()) {
            if (now() > end) {
                return false;
            }
            step();
        }
        return true;
    }

    // A robot of the type dropped by the pools from kDropHeight over (x, z).
    sky::SceneObject& drop(int botType, float x, float z);
    // Dropped and stepped until it has landed (updateCall left falling).
    sky::SceneObject& landed(int botType, float x, float z);
    // A solid box standing on the floor.
    sky::SceneObject& addBox(sky::Vec3 centre, sky::Vec3 size);
    void placeCharacter(sky::Vec3 at);
    // Active shots of the first kind, in pool order.
    std::vector<sky::SceneObject*> activeShots01() const;
    std::vector<sky::SceneObject*> activeShots02() const;
    // A first-kind shot of the given shooter, placed just inside `robot`.
    sky::SceneObject& shotInto(const sky::SceneObject& robot, int shooterType, int shooterId);
    // The robot left alone: no routine, no timer, so a test can set its mode by hand.
    static void stopBehaviour(sky::Component& bot);
    // The character at `distance` from the robot along the robot's right, at its height, so
    // the distance the robot measures is exactly that.
    void characterAtDistance(const sky::SceneObject& robot, float distance);

    sky::ClipLibrary clips;
    sky::World world;
    sky::SceneObject* gameManager = nullptr;
    skylorn::InGame_Navigation* navigation = nullptr;
    skylorn::ObjPool* objPool = nullptr;
    skylorn::SpawnPoint_Manager* spawnPoints = nullptr;
    skylorn::SpawnBots_Core* waves = nullptr;
    sky::SceneObject* camera = nullptr;
    sky::ClipPlayer* cameraAnim = nullptr;
    sky::SceneObject* character = nullptr;
    skylorn::Character_Life* life = nullptr;
};

} // namespace skytest
