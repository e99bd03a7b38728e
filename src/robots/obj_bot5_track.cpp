#include "robots/obj_bot5_track.h"

#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "robots/robot_part_paths.h"

namespace skylorn {

void obj_bot5_track::awake() {
    trackRenderer = &sceneObject().component<sky::MeshRenderer>();
    bot05Renderer = &FromRobotRoot(sceneObject(), m_bodyPath).component<sky::MeshRenderer>();
}

// The body's material as it is now, skin and all, in a copy the track may scroll.
void obj_bot5_track::onEnable() {
    trackRenderer->setSharedMaterial(bot05Renderer->sharedMaterial());
    trackRenderer->material();
}

void obj_bot5_track::update() {
    uvOffset += uvAnimationRate * time().deltaTime;
    if (uvOffset.x > 0.0f) {
        uvOffset.x = kWrapTo;
    }
    sky::Material& own = *trackRenderer->material();
    for (std::string_view slot : matAttribute) {
        own.setTextureOffset(slot, uvOffset);
    }
}

} // namespace skylorn
