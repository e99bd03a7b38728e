/*
 * Alternates a timed run with a fan of shots. After landing the robot stands once; from then on
 * BotWalk and BotShoot start each other for the rest of its life. BotWalk only opens and closes
 * the run through updateCall, while ModeSteps does the moving and flips between backing away and
 * closing in.
 */
#include "robots/Bot04_AI.h"

#include "arena/ObjPool.h"
#include "core/maths.h"
#include "engine/anim/clip_player.h"
#include "engine/collision/collider.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace skylorn {

namespace {

constexpr float kWalkClipSpeed = 1.4f;
constexpr float kShootClipSpeed = 2.0f;
constexpr float kFireAfter = 0.25f;      // of the shoot clip's length
constexpr float kRunAgainAfter = 0.125f; // of the shoot clip's length, less the blend

} // namespace

Bot04_AI::Bot04_AI()
    : Bot_AI(4, "joint_base/joint_middle",
             {"falling", "rising", "stand_01", "stand_02", "walk", "shoot"}, 2) {
    moveSpeed = 5.0f;
    botLookSmoothSpeed = 3.0f;
    animBlendTime = 0.3f;
}

void Bot04_AI::start() {
    // The base's start assigns thisBotID, so it has to run before the id is registered.
    Bot_AI::start();
    s_objPool->Bot04IDList(thisBotID);
}

void Bot04_AI::Activated() {
    OnSpawn(clipName("falling"));
    s_objPool->Bot04Achievement(thisBotID, false);
}

void Bot04_AI::OwnKillsEnd() {
    s_objPool->Bot04Achievement(thisBotID, false);
}

void Bot04_AI::ModeSteps() {
    const float dt = time().deltaTime;
    Falling();
    if (updateCall == kBackingAway) {
        TurnTowards(-FlatToCharacter(), dt * botLookSmoothSpeed);
        WalkForward(moveSpeed);
        // The two limits lie apart so that the direction does not flicker. At 8 units the robot
        // keeps whichever mode it has; past 10 it turns to closing in, and only under 7 does it
        // back away again.
        if (DistanceToCharacter() > kBandFar) {
            updateCall = kClosingIn;
        }
    }
    if (updateCall == kClosingIn) {
        TurnTowards(FlatToCharacter(), dt * botLookSmoothSpeed);
        WalkForward(moveSpeed);
        if (DistanceToCharacter() < kBandNear) {
            updateCall = kBackingAway;
        }
    }
    if (!FallenOff()) {
        return;
    }
    CharacterLost();
    Rising();
    HitFlash();
}

void Bot04_AI::Landed() {
    startRoutine(OnGround());
}

sky::Routine Bot04_AI::OnGround() {
    GroundImpact();
    co_await sky::wait(PlayRising());
    botLook = true;
    startRoutine(BotStand());
}

sky::Routine Bot04_AI::BotStand() {
    const bool firstOne = sky::Random::range(0, 2) == 0;
    const std::string& stand = clipName(firstOne ? "stand_01" : "stand_02");
    const std::string& then = clipName(firstOne ? "stand_02" : "stand_01");
    c_anim->crossFade(stand, animBlendTime);
    // The other stand follows by itself if the first clip ends within the 2.5 s wait.
    c_anim->playQueued(then);
    co_await sky::wait(kStandTime);
    startRoutine(BotWalk());
}

sky::Routine Bot04_AI::BotWalk() {
    const std::string& walk = clipName("walk");
    c_anim->crossFade(walk, animBlendTime);
    c_anim->state(walk).setSpeed(kWalkClipSpeed);
    // Each run starts by backing away, whatever the distance. From 12 units, the first frame in
    // ModeSteps already exceeds kBandFar and changes it to closing in.
    updateCall = kBackingAway;
    co_await sky::wait(kRunTime);
    // Idle stops the movement in ModeSteps, so the robot fires standing still.
    updateCall = kIdle;
    startRoutine(BotShoot());
}

sky::Routine Bot04_AI::BotShoot() {
    const std::string& shoot = clipName("shoot");
    c_anim->crossFade(shoot, animBlendTime * 0.5f);
    c_anim->state(shoot).setSpeed(kShootClipSpeed);
    particleShootLight->setActive(true);
    const float length = c_anim->state(shoot).length();
    // With a clip length of 4 s, the fan leaves after 1 s and the next run begins 4 × 0.125 - 0.3
    // = 0.2 s later.
    co_await sky::wait(length * kFireAfter);
    BotShootAction();
    co_await sky::wait(length * kRunAgainAfter - animBlendTime);
    startRoutine(BotWalk());
}

void Bot04_AI::BotShootAction() {
    PlayOnce(shoot01Fx);
    // One yaw serves the whole fan: at 90 degrees the shots head for 96, 84, 110 and 70.
    const float yaw = UpperBodyYaw();
    for (const FanShot& shot : kFan) {
        const sky::Vec3 p = childJointMiddle->transformPoint(shot.local);
        s_objPool->ActivateShootBall01(sky::Vec3(p.x, 0.0f, p.z),
                                       sky::Vec3(0.0f, yaw + shot.yawOffset, 0.0f), 4, thisBotID);
    }
}

void Bot04_AI::onTriggerEnter(sky::Collider& other) {
    ShotHit(other.sceneObject());
}

} // namespace skylorn
