#include "robots/obj_bot5_track.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace skylorn {

// One copy of the body's material for the track's whole existence, so a robot coming back
// from its pool makes none.
void obj_bot5_track::awake() {
    trackRenderer = &sceneObject().component<sky::MeshRenderer>();
    trackRenderer->setSharedMaterial(bot05Renderer->sharedMaterial()->clone());
}

// The body's textures as they are now, the skin among them.
void obj_bot5_track::onEnable() {
    const sky::Material& body = *bot05Renderer->sharedMaterial();
    sky::Material& own = *trackRenderer->sharedMaterial();
    for (std::string_view slot : matAttribute) {
        own.setTexture(slot, body.getTexture(slot));
    }
}

void obj_bot5_track::update() {
    uvOffset += uvAnimationRate * time().deltaTime;
    if (uvOffset.x > 0.0f) {
        uvOffset.x = kWrapTo;
    }
    sky::Material& own = *trackRenderer->sharedMaterial();
    for (std::string_view slot : matAttribute) {
        own.setTextureOffset(slot, uvOffset);
    }
}

} // namespace skylorn
