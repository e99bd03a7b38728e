/*
 * Runs three chicks, each after its own target object, with a trot clip for each and one looping
 * sound for the group. awake() fills the chick and clip arrays, and the other methods use them by
 * the same index as the speeds, targets and clip times.
 */
#include "player/Pintinho_AI.h"

#include "core/log.h"
#include "core/maths.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/sound_emitter.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "state/DataHolder.h"

#include <algorithm>
#include <string>

namespace skylorn {

namespace {

constexpr float kOnTarget = 0.00001f;

} // namespace

void Pintinho_AI::awake() {
    if (chickPaths.size() > pintinhos.size()) {
        sky::contentError("a chick group leads three chicks, not " +
                          std::to_string(chickPaths.size()));
    }
    // Paths fill the first slots. A slot without a path must already hold its chick, or the loop
    // below reports it, counting from 1.
    for (std::size_t i = 0; i < chickPaths.size(); ++i) {
        pintinhos[i] = &sceneObject().child(chickPaths[i]);
    }
    for (std::size_t i = 0; i < pintinhos.size(); ++i) {
        if (!pintinhos[i]) {
            sky::contentError("chick group \"" + sceneObject().name() + "\" lacks chick " +
                              std::to_string(i + 1));
        }
        c_Animation[i] = &pintinhos[i]->component<sky::ClipPlayer>();
        c_Animation[i]->state(kTrotClip);
    }
    c_audio = getComponent<sky::SoundEmitter>();
    if (!c_audio) {
        c_audio = &sceneObject().addComponent<sky::SoundEmitter>();
    }
    c_audio->setClip(world().audioClips().clip(soundFile));
    c_audio->setLoop(true);
}

void Pintinho_AI::onEnable() {
    for (std::size_t i = 0; i < c_Animation.size(); ++i) {
        // Each clip is set to its chick's own animTime, so differing values put the chicks out of
        // step.
        c_Animation[i]->state(kTrotClip).setTime(animTime[i]);
        c_Animation[i]->play(kTrotClip);
    }
    for (sky::SceneObject* projector : shadowProjector) {
        projector->setActive(true);
    }
    c_audio->setEnabled(true);
    // The setting is read on enabling, not in update(), so a change to it waits for the next
    // enabling.
    c_audio->setVolume(float(DataHolder::op_Settings[2]) * kVolume);
    c_audio->play();
}

void Pintinho_AI::onDisable() {
    c_audio->stop();
    for (sky::SceneObject* projector : shadowProjector) {
        projector->setActive(false);
    }
}

// Moving comes before turning, so a chick walks a short curve rather than sliding sideways.
void Pintinho_AI::update() {
    const float dt = time().deltaTime;
    for (std::size_t i = 0; i < pintinhos.size(); ++i) {
        sky::Transform& c = pintinhos[i]->transform();
        const sky::Vec3 t = targetPoint[i]->transform().position();
        const float d = sky::distance(c.position(), t);
        // Speed falls with the distance and is capped: with a moveSpeed of 4, a product of 1.5
        // gives 1.5 and one of 9 gives 4.
        const float v = std::clamp(d * kSlowing, 0.0f, moveSpeed[i]);
        c.translate(c.forward() * (v * dt));
        const sky::Vec3 way = t - c.position();
        // Measured after the move. A chick on its target has no direction to look in, so it keeps
        // its rotation.
        if (glm::length(way) < kOnTarget) {
            continue;
        }
        const sky::Quat look = sky::lookRotation(way);
        // Closes a share of the remaining turn: at a lookSpeed of 5, a frame of 0.02 seconds
        // closes a tenth.
        c.setRotation(sky::headingOnly(sky::slerp(c.rotation(), look, dt * lookSpeed[i])));
    }
}

} // namespace skylorn
