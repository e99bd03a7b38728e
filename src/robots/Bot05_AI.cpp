/*
 * Adds the walking, firing and shot rules of robot type 5 to the shared robot behaviour. From the
 * landing on, two routines run independently: BotWalk decides between approaching and
 * sidestepping, and BotShoot repeats the firing cycle. The decision is passed through updateCall,
 * which ModeSteps reads every frame to turn and move the robot. Shots that come in go to the base
 * class, which calls back into IgnoresShot and KilledBy.
 */
#include "robots/Bot05_AI.h"

#include "arena/ObjPool.h"
#include "engine/anim/clip_player.h"
#include "engine/collision/collider.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "round/RoundEvents.h"

namespace skylorn {

namespace {

sky::Vec3 OnFloor(sky::Vec3 p) {
    return {p.x, 0.0f, p.z};
}

} // namespace

// The clip names are short forms that the base class prefixes, so "falling" becomes
// "bot_05_falling". "stand_01" has to be listed, since the base class also fades to it when the
// character is lost.
Bot05_AI::Bot05_AI() : Bot_AI(5, "joint_base/joint_middle", {"falling", "stand_01", "shoot"}, 5) {
    moveSpeed = 1.5f;
    botLookSmoothSpeed = 0.5f;
    animBlendTime = 0.3f;
}

void Bot05_AI::awake() {
    // The base class goes first: it fetches the pool and clip player and loads the shared sounds
    // that the shots use.
    Bot_AI::awake();
    s_IGN = &world().object("Game_Manager").component<RoundEvents>();
    childShootPoint = &sceneObject().child("joint_base/joint_middle/joint_shoot_point").transform();
    shoot02Fx = Sound(soundFiles.shoot02Fx);
    registerMethod("BotShootAction2", [this] { BotShootAction2(); });
}

void Bot05_AI::Activated() {
    OnSpawn(clipName("falling"));
}

void Bot05_AI::ModeSteps() {
    const float dt = time().deltaTime;
    Falling();
    if (updateCall == kApproaching) {
        TurnTowards(FlatToCharacter(), dt * botLookSmoothSpeed);
        WalkForward(moveSpeed);
        if (DistanceToCharacter() < kNear) {
            // Leaving the approach at once keeps the next frame from starting a second BotWalk.
            updateCall = kSidestepping;
            startRoutine(BotWalk());
        }
    }
    if (updateCall == kSidestepping) {
        TurnTowards(dodgePosition, dt * kSidestepTurn);
        WalkForward(kSidestepSpeed);
    }
    // True means the robot is still above the drop limit. On false it has just been deactivated,
    // and the steps below must not act on it.
    if (!FallenOff()) {
        return;
    }
    CharacterLost();
    Rising();
    HitFlash();
}

// In the frame of the landing: it walks and fires at once, with no clip to wait for.
void Bot05_AI::Landed() {
    OnGround();
}

void Bot05_AI::OnGround() {
    GroundImpact();
    botLook = true;
    startRoutine(BotWalk());
    startRoutine(BotShoot());
}

sky::Routine Bot05_AI::BotWalk() {
    // Exactly 7 units away approaches: no band is left where it would stand still for good.
    if (DistanceToCharacter() >= kNear) {
        // The routine ends here; ModeSteps starts it again once the distance falls below 7.
        updateCall = kApproaching;
        co_return;
    }
    const float side = sky::Random::range(0, 2) == 0 ? kSidestep : -kSidestep;
    // The direction is fixed in the world when the sidestep begins, so the robot curves towards it
    // instead of circling. Its length does not matter, as it only gives a heading.
    dodgePosition = transform().right() * side;
    updateCall = kSidestepping;
    co_await sky::wait(kSidestepTime);
    updateCall = kIdle;
    startRoutine(BotWalk());
}

sky::Routine Bot05_AI::BotShoot() {
    const std::string& stand = clipName("stand_01");
    const std::string& shoot = clipName("shoot");
    while (true) {
        c_anim->crossFade(stand, animBlendTime * 0.25f);
        co_await sky::wait(c_anim->state(stand).length());
        c_anim->play(shoot);
        particleShootLight->setActive(true);
        BotShootAction();
        // Returns to the stand before the shot clip ends, so the two blend: 0.3 * 0.25 is 0.075 s,
        // and a clip of 1 s is left after 0.925 s.
        co_await sky::wait(c_anim->state(shoot).length() - animBlendTime * 0.25f);
    }
}

void Bot05_AI::BotShootAction() {
    PlayOnce(shoot02Fx);
    // The type and ID go with the shot, and ShotHit reads both back to judge who fired it.
    s_objPool->ActivateShootBall02(ShotPoint(), sky::Vec3(0.0f, UpperBodyYaw(), 0.0f), 5,
                                   thisBotID);
}

void Bot05_AI::BotShootAction2() {
    PlayOnce(shoot01Fx);
    s_objPool->ActivateShootBall02(OnFloor(childShootPoint->position()),
                                   sky::Vec3(0.0f, childShootPoint->eulerAngles().y, 0.0f), 5,
                                   thisBotID);
}

// Its own shot is judged by that very shot's age: another of its shots, older or retired,
// says nothing about the one that came in.
bool Bot05_AI::IgnoresShot(const sky::SceneObject& shot, int shooterId) const {
    // A robot's own shot passes through it at an age of 0.4 s and costs it a life at 1.2 s. Shots
    // of others count at any age.
    return shooterId == thisBotID && s_objPool->GetShootTime(shot) < kOwnShotHarmlessFor;
}

void Bot05_AI::KilledBy(int shooterId) {
    if (shooterId == thisBotID) {
        s_IGN->Bot05Achievement();
    }
}

void Bot05_AI::onTriggerEnter(sky::Collider& other) {
    // Judged on entering only, so an own shot that was still too young is not judged again while
    // it stays inside.
    ShotHit(other.sceneObject());
}

} // namespace skylorn
