#include "arena_control/Camera_InGame.h"

#include "arena/SpawnBots_Core.h"
#include "core/log.h"
#include "core/maths.h"
#include "engine/anim/clip_player.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "state/DataHolder.h"

#include <algorithm>
#include <cassert>

namespace skylorn {

namespace {

constexpr float kFollowRate = 10.0f;   // share of the remaining distance closed per second
constexpr float kBehindPlayer = 15.0f; // on the z axis, so the character sits high in view

// The stored stage is checked when it is read; a bad one here is our own bug.
std::size_t StageIndex(int stage) {
    assert(stage >= 0 && stage < Camera_InGame::kStageCount);
    return std::size_t(stage);
}

} // namespace

void Camera_InGame::start() {
    camReady = false;
}

void Camera_InGame::StartCamAnimation() {
    const std::string& intro = startAnim[StageIndex(DataHolder::GameStage())];
    if (!sceneObject().component<sky::ClipPlayer>().play(intro)) {
        sky::contentError("Camera_InGame: the camera has no introduction clip '" + intro + "'");
    }
    startRoutine(CamReady());
}

sky::Routine Camera_InGame::CamReady() {
    co_await sky::wait(float(SpawnBots_Core::camTimeStart));
    // An introduction that holds its last pose would pull the camera back every frame; the
    // pose stays, and from now on the follow moves the camera.
    sceneObject().component<sky::ClipPlayer>().stop(startAnim[StageIndex(DataHolder::GameStage())]);
    camReady = true;
    DataHolder::CanControl(true);
}

sky::Vec3 Camera_InGame::FollowTarget(int stage, sky::Vec3 player) const {
    const sky::Vec2 x = xMaxMin[StageIndex(stage)];
    const sky::Vec2 z = zMaxMin[StageIndex(stage)];
    return {sky::clamp(player.x, x.x, x.y), camPosY,
            sky::clamp(player.z - kBehindPlayer, z.x, z.y)};
}

void Camera_InGame::lateUpdate() {
    if (!camReady || !DataHolder::player01) {
        return;
    }
    const sky::Vec3 target =
        FollowTarget(DataHolder::GameStage(), DataHolder::player01->transform().position());
    const sky::Vec3 current = transform().position();
    const float factor = std::min(1.0f, time().deltaTime * kFollowRate);
    transform().setPosition(current + (target - current) * factor);
}

} // namespace skylorn
