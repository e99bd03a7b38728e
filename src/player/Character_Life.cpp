/*
 * Turns what touches the character into shield layers, score or the end of the round. Contacts go
 * by tag to ShotHit() or ItemAction(), which change lifePoints and then refresh the icon from it.
 * Two routines carry the timing: FlashingTime() ends the invulnerability a shield hit starts, and
 * GameOverActions() closes the round after a fatal one. awake() must have found the manager's
 * components before a touch is handled.
 */
#include "player/Character_Life.h"

#include "arena/ObjPool.h"
#include "arena/SpawnBots_Core.h"
#include "core/log.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "hud/IconPulse.h"
#include "round/RoundEvents.h"
#include "state/DataHolder.h"

#include <cassert>
#include <string>

namespace skylorn {

namespace {

constexpr int kShieldPowerUp = 2;
constexpr float kVolumeFactor = 0.05f;
constexpr float kInvulnerableUnshielded = 3.0f;
constexpr float kInvulnerableShielded = 1.5f;
const sky::Color kIconPlain{1.0f, 1.0f, 1.0f, 1.0f};
const sky::Color kIconShielded{0.0f, 1.0f, 0.5f, 1.0f};
const sky::Vec3 kIconRestingScale{0.045f, 0.045f, 0.1f};

// Effects land on the floor, under whatever touched the character.
sky::Vec3 OnFloor(sky::Vec3 p) {
    return {p.x, 0.0f, p.z};
}

} // namespace

int Character_Life::MaxLifePoints() {
    return DataHolder::op_Options[0] == kShieldPowerUp ? 3 : 2;
}

void Character_Life::awake() {
    const sky::SceneObject& manager = world().object("Game_Manager");
    s_InGameNav = &manager.component<RoundEvents>();
    s_objpool = &manager.component<ObjPool>();
}

void Character_Life::start() {
    Activation();
    flashing = false;
}

void Character_Life::onEnable() {
    Activation();
}

// Everything that follows the character reads player01; once its object is gone (destroyed,
// or the scene unloaded) it must not point at freed memory.
void Character_Life::onDestroy() {
    // Another character may have registered itself since, and its pointer must survive this one's
    // end.
    if (DataHolder::player01 == &sceneObject()) {
        DataHolder::player01 = nullptr;
    }
}

// Runs from start() and again at every enabling. It clears the core count and the shield's looks
// but leaves lifePoints as it is, so the icon is coloured from the value already there.
void Character_Life::Activation() {
    DataHolder::player01 = &sceneObject();
    shieldObjOut->setActive(false);
    shieldObjIn->setActive(false);
    shieldPoints = 0;
    shieldActive = false;
    killerShoot = false;
    killerBotId = 0;
    Particles(0).setMaxParticles(0);
    Particles(1).sceneObject().setActive(false);
    ScoreColorChange();
}

void Character_Life::onTriggerEnter(sky::Collider& other) {
    OnTouched(other.sceneObject());
}

void Character_Life::OnTouched(sky::SceneObject& other) {
    if (other.compareTag("powerUp")) {
        ItemAction(other);
    } else if (other.compareTag("bullet")) {
        ShotHit(other);
    }
}

void Character_Life::ShotHit(sky::SceneObject& shot) {
    // While flashing, a shot costs nothing but is still used up below. A caught character, at 0,
    // matches neither branch, so further shots start no second game over.
    if (!flashing) {
        if (lifePoints == kUnshielded) {
            FatalHit(shot);
        } else if (lifePoints > kUnshielded) {
            ShieldHit();
        }
        ScoreColorChange();
    }
    s_objpool->ActivateShootDeathFX(OnFloor(shot.transform().position()));
    shot.setActive(false);
}

void Character_Life::FatalHit(const sky::SceneObject& shot) {
    lifePoints = kCaught;
    // Books the loss and the robot once; the flag stays set until GameOverActions() has finished
    // or Activation() resets it.
    if (!killerShoot) {
        killerShoot = true;
        // The pools report type 5 for a second-kind shot, which only type 5 fires.
        const int shooter = s_objpool->GetBotNumber(shot);
        killerBotId = s_objpool->GetBotID(shot);
        assert(shooter >= 1 && shooter <= 5);
        DataHolder::AddStatistic(DataHolder::RoundsLostToIndex(shooter));
    }
    shieldPoints = 0;
    DataHolder::CanControl(false);
    DataHolder::GamePaused(false);
    inGameGUI->setActive(false);
    startRoutine(GameOverActions());
}

void Character_Life::ShieldHit() {
    --lifePoints;
    // Progress towards the next layer goes with the hit: a character with four cores gathered
    // needs five again.
    shieldPoints = 0;
    // From 2 the last layer goes, and the bubble with it. From 3 the bubble stays, and effect 1
    // drops to the single particle of one layer.
    if (lifePoints == kUnshielded) {
        shieldActive = false;
        shieldObjIn->setActive(false);
        shieldObjOut->setActive(true);
        Particles(1).sceneObject().setActive(false);
        Particles(0).setMaxParticles(0);
        Particles(0).emissionRate = 0.0f;
    } else {
        shieldObjOut->setActive(true);
        Particles(1).setMaxParticles(1);
    }
    PlayAudioAtPoint(0);
    flashing = true;
    startRoutine(FlashingTime());
}

void Character_Life::ItemAction(sky::SceneObject& core) {
    // The fifth core brings the count from 4 to 5, which resets it to 0 and takes lifePoints from
    // 1 to 2, say. At the maximum the five cores are spent without a new layer.
    if (++shieldPoints == kCoresPerShield) {
        shieldPoints = 0;
        // A caught character gains no layer: back at one life point it would be caught
        // again and the game over would run twice.
        if (lifePoints != kCaught && lifePoints < MaxLifePoints()) {
            // Raised first, because both calls below choose what to show from the new value.
            ++lifePoints;
            ShieldInAnimation();
            ScoreColorChange();
            shieldActive = true;
        }
    }
    // This is the character's own position, so the core's effect appears beneath the character,
    // not where the core lay.
    const sky::Vec3 here = transform().position();
    core.setActive(false);
    SpawnBots_Core::AddCore();
    DataHolder::AddStatistic(0);
    // Every core gets here, even one that built no layer or came after the character was caught.
    const std::string score = std::to_string(SpawnBots_Core::numberCoreTotal);
    for (sky::TextLabel* label : pointCounter) {
        label->setText(score);
    }
    core.transform().setPosition(sky::Vec3(0.0f));
    s_objpool->ActivateCoreDeathFX(OnFloor(here), 0, true);
}

void Character_Life::ShieldInAnimation() {
    PlayAudioAtPoint(1);
    // The second layer finds the bubble already showing from the first, so it only raises effect 1
    // to two particles.
    if (lifePoints == 3) {
        Particles(1).setMaxParticles(2);
        return;
    }
    shieldObjIn->setActive(true);
    Particles(0).setMaxParticles(4);
    Particles(0).emissionRate = 6.0f;
    sky::ParticleSystem& burst = Particles(1);
    burst.stop(true);
    burst.sceneObject().setActive(true);
    burst.play(true);
}

// Depends on lifePoints alone, so call it after each change; LifePoints(int) sets the number
// without refreshing the icon.
void Character_Life::ScoreColorChange() {
    auto& sprite = scorePUpIcon->component<sky::SpriteRenderer>();
    auto& pulse = scorePUpIcon->component<IconPulse>();
    if (lifePoints < 2) {
        sprite.colour = kIconPlain;
        pulse.setEnabled(false);
        scorePUpIcon->transform().setLocalScale(kIconRestingScale);
    } else {
        sprite.colour = kIconShielded;
        pulse.setEnabled(true);
    }
}

void Character_Life::PlayAudioAtPoint(int i) {
    // Both sounds share one emitter, so a new one cuts off the last. The volume setting is read at
    // each play: 10 gives 0.5.
    audioSource->stop();
    audioSource->setVolume(float(DataHolder::op_Settings[2]) * kVolumeFactor);
    audioSource->transform().setPosition(transform().position());
    audioSource->setLoop(false);
    audioSource->setClip(audios[std::size_t(i)]);
    audioSource->play();
}

sky::ParticleSystem& Character_Life::Particles(int i) const {
    sky::ParticleSystem* effect = particleShieldOn[std::size_t(i)];
    if (!effect) {
        sky::contentError("Character_Life: shield effect " + std::to_string(i) + " is missing");
    }
    return *effect;
}

sky::Routine Character_Life::FlashingTime() {
    // lifePoints is already lowered here: a hit from 3 to 2 gives 1.5 seconds, one from 2 to 1
    // gives 3.
    co_await sky::wait(lifePoints < 2 ? kInvulnerableUnshielded : kInvulnerableShielded);
    flashing = false;
}

sky::Routine Character_Life::GameOverActions() {
    s_InGameNav->RoundLost();
    DataHolder::GameOver(true);
    // The loss is announced at once, the game over only after the four seconds.
    co_await sky::wait(kGameOverDelay);
    s_InGameNav->GameOver();
    killerShoot = false;
}

} // namespace skylorn
