/*
 * Runs a stand-and-walk loop and a repeating timer that breaks into it to turn and fire. ModeSteps
 * acts on updateCall every frame, while the coroutines wait out clips and choose the next mode.
 * botShoot is the lock between the two: BotTurn sets it, BotStand and BotWalk give up while it is
 * set, and BotShoot clears it before starting the walk again.
 */
#include "robots/Bot01_AI.h"

#include "arena/ObjPool.h"
#include "engine/anim/clip_player.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/collider.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace skylorn {

namespace {

constexpr const char* kStandClips[] = {"stand_01", "stand_02", "stand_03"};
constexpr float kTurnClipStart = 1.25f; // seconds into the turn clip
constexpr float kWalkClipSpeed = 2.0f;
constexpr float kTurnFactor = 10.0f; // times the walking turn

} // namespace

Bot01_AI::Bot01_AI()
    : Bot_AI(1, "joint_base/joint_middle",
             {"falling", "rising", "stand_01", "stand_02", "stand_03", "walk", "turn", "shoot"},
             1) {
    moveSpeed = 6.0f;
    botLookSmoothSpeed = 2.0f;
    animBlendTime = 0.15f;
}

void Bot01_AI::awake() {
    Bot_AI::awake();
    registerMethod("BotTurn", [this] { BotTurn(); });
}

void Bot01_AI::Activated() {
    // A robot put away in mid-volley leaves this set, and ModeSteps would then skip Falling for
    // the whole next life.
    botShoot = false;
    OnSpawn(clipName("falling"));
}

void Bot01_AI::ModeSteps() {
    const float dt = time().deltaTime;
    if (!botShoot) {
        Falling();
    }
    if (updateCall == kWalking && !botShoot) {
        TurnTowards(FlatToCharacter(), dt * botLookSmoothSpeed);
        WalkForward(moveSpeed);
        if (DistanceToCharacter() <= kCloseEnough) {
            // Idle is set first so that BotWalk has the last word on the mode; this close, it
            // picks a stand.
            updateCall = kIdle;
            BotWalk();
        }
    }
    if (updateCall == kTurning && botShoot) {
        // The angle is taken before this frame's turn, so the heading gets one more step after
        // coming within kTurnedAt.
        const float before = AngleToCharacter();
        TurnTowards(FlatToCharacter(), dt * botLookSmoothSpeed * kTurnFactor);
        if (before <= kTurnedAt) {
            updateCall = kIdle;
            startRoutine(BotShoot());
        }
    }
    // False means the robot has just been deactivated, so nothing further may run on it this
    // frame.
    if (!FallenOff()) {
        return;
    }
    CharacterLost();
    Rising();
}

void Bot01_AI::Landed() {
    startRoutine(OnGround());
}

sky::Routine Bot01_AI::OnGround() {
    GroundImpact();
    co_await sky::wait(PlayRising());
    botLook = true;
    startRoutine(BotStand(2));
    invokeRepeating("BotTurn", 1.0f, kTurnPeriod);
}

sky::Routine Bot01_AI::BotStand(int standTime) {
    if (botShoot) {
        co_return;
    }
    const std::string& stand = clipName(kStandClips[sky::Random::range(0, 3)]);
    c_anim->crossFade(stand, animBlendTime, sky::PlayMode::StopAll);
    // With a 2 s clip and a standTime of 2, the robot stands for 1.85 + 2 = 3.85 s before BotWalk
    // decides again.
    co_await sky::wait(c_anim->state(stand).length() - animBlendTime);
    co_await sky::wait(float(standTime));
    BotWalk();
}

void Bot01_AI::BotWalk() {
    if (botShoot) {
        return;
    }
    const std::string& walk = clipName("walk");
    c_anim->crossFade(walk, animBlendTime);
    c_anim->state(walk).setSpeed(kWalkClipSpeed);
    if (DistanceToCharacter() > kCloseEnough) {
        updateCall = kWalking;
    } else {
        startRoutine(BotStand(2));
    }
}

void Bot01_AI::BotTurn() {
    botShoot = true;
    if (AngleToCharacter() <= kFireAt) {
        startRoutine(BotShoot());
        return;
    }
    const std::string& turn = clipName("turn");
    c_anim->crossFade(turn, animBlendTime / 3.0f);
    c_anim->state(turn).setTime(kTurnClipStart);
    updateCall = kTurning;
}

sky::Routine Bot01_AI::BotShoot() {
    const std::string& shoot = clipName("shoot");
    c_anim->play(shoot, sky::PlayMode::StopAll);
    particleShootLight->setActive(true);
    // The shots run beside this routine, at 0 and 0.35 s, while it waits out the clip and then
    // lifts the lock.
    startRoutine(BotShootAction(2));
    co_await sky::wait(c_anim->state(shoot).length() - animBlendTime);
    botShoot = false;
    BotWalk();
}

sky::Routine Bot01_AI::BotShootAction(int n) {
    for (int i = 0; i < n; ++i) {
        PlayOnce(shoot01Fx);
        s_objPool->ActivateShootBall01(ShotPoint(), sky::Vec3(0.0f, UpperBodyYaw(), 0.0f), 1,
                                       thisBotID);
        co_await sky::wait(kShotSpacing);
    }
}

void Bot01_AI::onTriggerEnter(sky::Collider& other) {
    ShotHit(other.sceneObject());
}

} // namespace skylorn
