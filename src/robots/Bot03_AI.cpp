/*
 * Lets the robot crawl without pause while a separate chain of coroutines makes it stand and
 * shoot. OnGround starts BotStand, which starts BotShoot, which starts BotStand again, and none of
 * them touches the crawl mode afterwards. No lock is needed, since walking and shooting never
 * exclude each other here.
 */
#include "robots/Bot03_AI.h"

#include "arena/ObjPool.h"
#include "engine/anim/clip_player.h"
#include "engine/collision/collider.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace skylorn {

namespace {

constexpr const char* kStandClips[] = {"stand_01", "stand_02"};
constexpr float kShootClipSpeed = 0.8f;

} // namespace

Bot03_AI::Bot03_AI() : Bot_AI(3, "joint_base", {"rising", "stand_01", "stand_02", "shoot"}, 2) {
    moveSpeed = 3.0f;
    botLookSmoothSpeed = 0.25f;
    animBlendTime = 0.3f;
}

void Bot03_AI::Activated() {
    // The second stand is also the falling pose.
    OnSpawn(clipName("stand_02"));
}

void Bot03_AI::ModeSteps() {
    Falling();
    if (updateCall == kCrawling) {
        TurnTowards(FlatToCharacter(), time().deltaTime * botLookSmoothSpeed);
        WalkForward(moveSpeed);
    }
    if (!FallenOff()) {
        return;
    }
    CharacterLost();
    Rising();
    HitFlash();
}

void Bot03_AI::Landed() {
    startRoutine(OnGround());
}

sky::Routine Bot03_AI::OnGround() {
    GroundImpact();
    const float rising = PlayRising();
    // Falling has set idle before it calls Landed, so the crawl mode put in here stays until the
    // robot departs or is enabled again.
    updateCall = kCrawling; // it crawls while it rises
    co_await sky::wait(rising);
    startRoutine(BotStand());
}

sky::Routine Bot03_AI::BotStand() {
    c_anim->crossFade(clipName(kStandClips[sky::Random::range(0, 2)]), animBlendTime);
    co_await sky::wait(kStandTime);
    startRoutine(BotShoot());
}

sky::Routine Bot03_AI::BotShoot() {
    const std::string& shoot = clipName("shoot");
    c_anim->state(shoot).setSpeed(kShootClipSpeed);
    c_anim->play(shoot, sky::PlayMode::StopAll);
    particleShootLight->setActive(true);
    startRoutine(BotShootAction(2));
    // The second shot leaves at 0.35 s from the routine started above; this wait only times the
    // return to the stand.
    co_await sky::wait(c_anim->state(shoot).length() - animBlendTime);
    startRoutine(BotStand());
}

sky::Routine Bot03_AI::BotShootAction(int n) {
    for (int i = 0; i < n; ++i) {
        PlayOnce(shoot01Fx);
        s_objPool->ActivateShootBall01(ShotPoint(), sky::Vec3(0.0f, UpperBodyYaw(), 0.0f), 3,
                                       thisBotID);
        co_await sky::wait(kShotSpacing);
    }
}

// Also every step while a shot lingers: one of its own is looked at again and again.
void Bot03_AI::onTriggerStay(sky::Collider& other) {
    // A shot that counts is deactivated inside ShotHit, which keeps one lingering overlap from
    // costing several life points.
    ShotHit(other.sceneObject());
}

} // namespace skylorn
