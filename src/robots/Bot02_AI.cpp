/*
 * Keeps the robot between two distances and interrupts that with a timed volley. BotWalk compares
 * the distance with both limits and sets a mode, ModeSteps carries the mode out each frame, and
 * BotStand pauses before BotWalk is asked again. BotTurn claims the robot through botShoot, which
 * holds back falling, walking and standing until BotShoot clears it. The kill tracker is told of
 * each life's start and end.
 */
#include "robots/Bot02_AI.h"

#include "arena/ObjPool.h"
#include "engine/anim/clip_player.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/collider.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

#include <glm/geometric.hpp>

namespace skylorn {

namespace {

constexpr float kTurnInPlaceClipSpeed = 1.5f;
constexpr float kShootClipSpeed = 0.75f;
constexpr float kShootWait = 1.25f; // of the shoot clip's length
constexpr float kTurnFactor = 2.0f; // times the walking turn

} // namespace

Bot02_AI::Bot02_AI()
    : Bot_AI(2, "joint_base/joint_middle", {"falling", "rising", "stand_01", "walk", "shoot"}, 2) {
    moveSpeed = 4.0f;
    botLookSmoothSpeed = 2.0f;
    animBlendTime = 0.3f;
}

void Bot02_AI::awake() {
    Bot_AI::awake();
    // The id is taken here as well as in the base's start, because the registration on the next
    // line already needs it.
    thisBotID = instanceId();
    s_objPool->Bot02IDList(thisBotID);
    registerMethod("BotTurn", [this] { BotTurn(); });
}

void Bot02_AI::Activated() {
    botShoot = false;
    OnSpawn(clipName("falling"));
    // False marks the start or end of this robot's own life; the matching true comes from
    // Bot_AI::Destroyed when one of its shots destroys another robot.
    s_objPool->Bot02Achievement(thisBotID, false);
}

void Bot02_AI::OwnKillsEnd() {
    s_objPool->Bot02Achievement(thisBotID, false);
}

void Bot02_AI::ModeSteps() {
    const float dt = time().deltaTime;
    if (!botShoot) {
        Falling();
    }
    if (updateCall == kApproaching && !botShoot) {
        TurnTowards(FlatToCharacter(), dt * botLookSmoothSpeed);
        WalkForward(moveSpeed);
        if (DistanceToCharacter() < kFarFrom) {
            updateCall = kIdle;
            startRoutine(BotStand(2));
        }
    }
    if (updateCall == kBackingAway && !botShoot) {
        // Backing away is a turn to the opposite heading and an ordinary forward walk, so no
        // reverse movement exists.
        TurnTowards(-FlatToCharacter(), dt * botLookSmoothSpeed);
        WalkForward(moveSpeed);
        // A paused frame moves nothing and must not read as a wall.
        const bool blocked = dt > 0.0f && glm::length(c_charCtrl->velocity()) < kBlockedBelow;
        // The walk asks for 4 units per second, so a measured speed under 2 means something is in
        // the way. The robot then stands for 2 s, and if it is still too near, BotWalk sends it
        // backing away again.
        if (DistanceToCharacter() > kNearTo || blocked) {
            updateCall = kIdle;
            startRoutine(BotStand(2));
        }
    }
    if (updateCall == kTurning && botShoot) {
        // Turning uses the same 35 degrees as BotTurn's immediate shot, measured before this
        // frame's step.
        const float before = AngleToCharacter();
        TurnTowards(FlatToCharacter(), dt * botLookSmoothSpeed * kTurnFactor);
        if (before <= kFireAt) {
            updateCall = kIdle;
            startRoutine(BotShoot());
        }
    }
    if (!FallenOff()) {
        return;
    }
    CharacterLost();
    Rising();
    HitFlash();
}

void Bot02_AI::Landed() {
    startRoutine(OnGround());
}

sky::Routine Bot02_AI::OnGround() {
    GroundImpact();
    co_await sky::wait(PlayRising());
    botLook = true;
    startRoutine(BotStand(2));
    invokeRepeating("BotTurn", 1.0f, kTurnPeriod);
}

sky::Routine Bot02_AI::BotStand(int standTime) {
    if (botShoot) {
        co_return;
    }
    c_anim->crossFade(clipName("stand_01"), animBlendTime, sky::PlayMode::StopAll);
    co_await sky::wait(float(standTime));
    BotWalk();
}

void Bot02_AI::BotWalk() {
    if (botShoot) {
        return;
    }
    const std::string& walk = clipName("walk");
    // BotTurn plays the same clip at 1.5 for turning on the spot, so the walking speed has to be
    // put back here.
    c_anim->state(walk).setSpeed(1.0f);
    c_anim->crossFade(walk, animBlendTime * 0.5f);
    const float d = DistanceToCharacter();
    // At 32 units it approaches, at 12 it backs away, and at 20 it stands for 3 s and measures
    // again.
    if (d >= kFarFrom) {
        updateCall = kApproaching;
    } else if (d <= kNearTo) {
        updateCall = kBackingAway;
    } else {
        startRoutine(BotStand(3));
    }
}

void Bot02_AI::BotTurn() {
    botShoot = true;
    if (AngleToCharacter() <= kFireAt) {
        startRoutine(BotShoot());
        return;
    }
    const std::string& walk = clipName("walk");
    c_anim->state(walk).setSpeed(kTurnInPlaceClipSpeed);
    c_anim->crossFade(walk, animBlendTime / 3.0f);
    updateCall = kTurning;
}

sky::Routine Bot02_AI::BotShoot() {
    const std::string& shoot = clipName("shoot");
    c_anim->state(shoot).setSpeed(kShootClipSpeed);
    c_anim->play(shoot, sky::PlayMode::StopAll);
    particleShootLight->setActive(true);
    startRoutine(BotShootAction(3));
    // For a clip length of 2 s this waits 2 × 1.25 - 0.3 = 2.2 s, and botShoot stays set
    // throughout.
    co_await sky::wait(c_anim->state(shoot).length() * kShootWait - animBlendTime);
    botShoot = false;
    BotWalk();
}

sky::Routine Bot02_AI::BotShootAction(int n) {
    for (int i = 0; i < n; ++i) {
        PlayOnce(shoot01Fx);
        s_objPool->ActivateShootBall01(ShotPoint(), sky::Vec3(0.0f, UpperBodyYaw(), 0.0f), 2,
                                       thisBotID);
        co_await sky::wait(kShotSpacing);
    }
}

void Bot02_AI::onTriggerEnter(sky::Collider& other) {
    ShotHit(other.sceneObject());
}

} // namespace skylorn
