/*
 * Picks the clips of a character model from the character's life and steering, and adds the blink
 * and the abduction. Awake finds both sources on the topmost object and resolves the model's
 * parts, which must be done before onEnable resets them. After that, update decides between
 * abduction, run and stand, using latching flags so that a clip change is asked for once rather
 * than every frame. The abduction is shared work: update lifts the model and raises
 * abductAcceleration, while lateUpdate tumbles the root joint until that value reaches its top.
 */
#include "player/player_animations.h"

#include "core/maths.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/sound_emitter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "player/Character_Life.h"
#include "player/Controls.h"
#include "state/DataHolder.h"

namespace skylorn {

namespace {

constexpr int kRunLayer = 1;

// Climbs parent by parent and gives back the object itself when it has no parent.
sky::SceneObject& RootOf(sky::SceneObject& object) {
    sky::SceneObject* root = &object;
    while (root->parent()) {
        root = root->parent();
    }
    return *root;
}

} // namespace

// A model shown outside a round (a viewer, a showcase) has no character to follow: it stays
// as it is posed.
void player_animations::awake() {
    sky::SceneObject& model = sceneObject();
    sky::SceneObject& root = RootOf(model);
    s_CharLife = root.getComponent<Character_Life>();
    s_Controls = root.getComponent<Controls>();
    if (!s_CharLife || !s_Controls) {
        setEnabled(false);
        return;
    }
    c_anim = &model.component<sky::ClipPlayer>();
    // The returned states are dropped: the lookups are made so that a missing clip shows up here
    // and not in the middle of a round.
    for (const std::vector<std::string>* clips : {&runAnim, &standAnim}) {
        for (const std::string& clip : *clips) {
            c_anim->state(clip);
        }
    }
    c_anim->state(abductAnim);
    rootJoint = &model.child(rootJointPath).transform();
    charMesh = &model.child(charMeshPath);
    charMesh->getComponentsInChildren(c_renderer, true);
    particles = &model.child(particlesPath);
    particles2 = &model.child(particles2Path);
    obj_AO = &model.child(obj_AOPath);
    if (!audioAbductionFile.empty()) {
        audioAbduction = world().audioClips().clip(audioAbductionFile);
    }
    if (!audioSource) {
        audioSource =
            &world().createObject("audio_abduct", &model).addComponent<sky::SoundEmitter>();
    }
    // AbductionAnim moves the emitter under the model, and RestartFunction needs this parent to
    // put it back. An emitter created just above already has the model as its parent.
    audioSourceParent = audioSource->sceneObject().parent();
    // The height the model was placed at replaces the field's default, and the reset returns to it
    // after a rise.
    initial_Y = transform().localPosition().y;
}

// The run clips share one normalised time, so a shield that comes or goes mid-stride
// keeps the stride.
void player_animations::start() {
    c_anim->state(runAnim[0]).setLayer(kRunLayer);
    if (runAnim.size() > 1) {
        c_anim->state(runAnim[1]).setLayer(kRunLayer);
    }
    c_anim->syncLayer(kRunLayer);
}

void player_animations::onEnable() {
    RestartFunction();
    if (grupoPintinhos) {
        grupoPintinhos->setActive(true);
    }
}

void player_animations::onDisable() {
    if (grupoPintinhos) {
        grupoPintinhos->setActive(false);
    }
}

// A speed of 6.4125 gives 1 and 12.825 gives 2, which RunAnim can use directly as a playback
// speed.
float player_animations::SpeedShare() const {
    return s_Controls->PlayerSpeed() / kBaseSpeed;
}

void player_animations::RestartFunction() {
    particles->setActive(false);
    particles2->setActive(false);
    obj_AO->setActive(true);
    transform().setLocalPosition(sky::Vec3(0.0f, initial_Y, 0.0f));
    animAbductTrigger = false;
    abductAcceleration = 0.0f;
    // Standing now: the next frame does not draw another stand over this one, so a round
    // starts the same after an abduction as on entering the arena.
    animStandTrigger = true;
    animRunTrigger = false;
    animRunTrigger2 = false;
    // StandAnim may draw another stand, but the cross-fade that follows asks for standAnim[1]
    // whatever was drawn. What the draw leaves behind is the start time it may have set.
    StandAnim();
    c_anim->crossFade(standAnim[1], animBlend, sky::PlayMode::StopAll);
    // Taken once per reset and used by RunAnim as the run's playback speed, so a later change of
    // the character's speed does not reach it before the next reset.
    speedAnim = standAnimSpeed * SpeedShare();
    // The upper bound is exclusive, so each axis gets a whole number from 0 to 99, drawn anew at
    // every reset.
    abductRotation = sky::Vec3(float(sky::Random::range(0, 100)), float(sky::Random::range(0, 100)),
                               float(sky::Random::range(0, 100)));
    rootRotation = sky::identityRotation();
    flashing_count = 0.0f;
    audioSource->sceneObject().setParent(audioSourceParent, false);
}

// Clip 0 plays as it is. Any other draw first sets standAnim[1] to one of the two standFrame
// times. The indices rely on the registered check for at least two stands and exactly two start
// times.
void player_animations::StandAnim() {
    const int a = sky::Random::range(0, int(standAnim.size()));
    if (a != 0) {
        const int b = sky::Random::range(0, 2);
        c_anim->state(standAnim[1]).setTime(standFrame[std::size_t(b)]);
    }
    c_anim->crossFade(standAnim[std::size_t(a)], animBlend, sky::PlayMode::StopAll);
}

// The shielded run needs both a second clip and an active shield. With anim02DifSpeed it reads the
// character's speed at this moment; otherwise both runs use the speed stored at the reset.
void player_animations::RunAnim() {
    const std::size_t k = runAnim.size() >= 2 && s_CharLife->shieldActive ? 1 : 0;
    c_anim->state(runAnim[k]).setSpeed(k == 1 && anim02DifSpeed ? SpeedShare() : speedAnim);
    c_anim->crossFade(runAnim[k], animBlend, sky::PlayMode::StopAll);
}

void player_animations::AbductionAnim() {
    // Taken as the abduction begins, so the tumble goes on from the pose the character was caught
    // in.
    rootRotation = rootJoint->rotation();
    c_anim->crossFade(abductAnim, animBlend, sky::PlayMode::StopAll);
    particles->setActive(true);
    particles2->setActive(true);
    obj_AO->setActive(false);
    audioSource->stop();
    // Under the model and at its origin, the sound rises along with it.
    audioSource->sceneObject().setParent(&sceneObject(), false);
    audioSource->transform().setLocalPosition(sky::Vec3(0.0f));
    audioSource->setLoop(false);
    audioSource->setClip(audioAbduction);
    audioSource->setVolume(float(DataHolder::op_Settings[2]) * kAbductVolume);
    audioSource->play();
}

void player_animations::update() {
    StateUpdate();
    Blink();
}

// Lost life outranks steering, so a caught character is abducted even while it is still being
// steered.
void player_animations::StateUpdate() {
    if (s_CharLife->LifePoints() <= 0) {
        if (!animAbductTrigger) {
            animAbductTrigger = true;
            AbductionAnim();
        }
        // The speed starts at 0 and gains 2 units per second each second, so it takes about 10 s
        // and roughly 100 units of rise to reach 20. Then the model stops moving and lateUpdate
        // stops the tumble.
        if (abductAcceleration < kAbductTopSpeed) {
            const float dt = time().deltaTime;
            transform().translate(transform().up() * (abductAcceleration * dt));
            abductAcceleration += kAbductAcceleration * dt;
        }
    } else if (!s_Controls->playerStand) {
        const bool shield = s_CharLife->shieldActive;
        if (!animRunTrigger) {
            animStandTrigger = false;
            animRunTrigger = true;
            RunAnim();
        }
        // A shield change only clears animRunTrigger here, and the next frame's RunAnim picks the
        // clip. A shield gained mid-run sets animRunTrigger2 in one frame and fades to runAnim[1]
        // in the next.
        if (!shield && animRunTrigger2) {
            animRunTrigger = false;
            animRunTrigger2 = false;
        }
        if (shield && !animRunTrigger2) {
            animRunTrigger = false;
            animRunTrigger2 = true;
        }
    } else if (!animStandTrigger) {
        animStandTrigger = true;
        animRunTrigger = false;
        StandAnim();
    }
}

// Visible while the phase climbs from 0 to 1, hidden while it falls back.
void player_animations::Blink() {
    const float rate = DataHolder::ReducedEffects() ? kCalmBlinkRate : kBlinkRate;
    // At 20 per second and a frame of 0.01 s the phase moves by 0.2, so it takes five frames to
    // climb from 0 to 1.
    const float step = rate * time().deltaTime;
    if (s_CharLife->flashing) {
        float a = flashing_count;
        if (a <= 0.0f) {
            ShowMesh(true);
            flashing_bool = true;
        }
        if (a >= 1.0f) {
            ShowMesh(false);
            flashing_bool = false;
            a -= step;
        } else {
            a += flashing_bool ? step : -step;
        }
        flashing_count = a;
    } else if (!flashing_bool) {
        // The flashing may end in a hidden half, and without this the model would stay invisible.
        ShowMesh(true);
        flashing_bool = true;
    }
}

void player_animations::ShowMesh(bool shown) {
    for (sky::MeshRenderer* renderer : c_renderer) {
        renderer->setEnabled(shown);
    }
}

// After the clips have posed the skeleton: the tumble replaces the root joint's rotation.
void player_animations::lateUpdate() {
    if (s_CharLife->LifePoints() > 0 || abductAcceleration >= kAbductTopSpeed) {
        return;
    }
    const float dt = time().deltaTime;
    // The turn is multiplied on the right, so it goes about the joint's own axes. An axis at 50
    // degrees per second turns 1 degree in a frame of 0.02 s.
    const sky::Quat q = sky::euler(abductRotation * dt);
    rootJoint->setRotation(rootRotation * q);
    // Kept because the clips may pose the joint again next frame; the tumble builds on its own
    // last result, not on theirs.
    rootRotation = rootJoint->rotation();
}

} // namespace skylorn
