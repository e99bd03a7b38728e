/*
 * Wires the light projectors and shadow receivers below one group object and shares a few
 * projectors out among the robots. awake turns paths into pointers, a stage then supplies the mesh
 * and light through InsertMeshTree and InsertMainLight, and LendShadow and ReturnShadow move robot
 * projectors between bodies. A projector's target is the only record of who holds it.
 */
#include "arena_control/Shadow_Manager.h"

#include "engine/render/light_projector.h"
#include "engine/render/shadow_receiver.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace skylorn {

// Null both when the group is not found and when it has no Shadow_Manager, so callers test the
// result.
Shadow_Manager* ShadowManager(const sky::World& world) {
    sky::SceneObject* group = world.find("group_shadows");
    return group ? group->getComponent<Shadow_Manager>() : nullptr;
}

void Shadow_Manager::awake() {
    const sky::SceneObject& group = sceneObject();
    if (!charProjectorPath.empty()) {
        char_projectorScript = &group.child(charProjectorPath).component<sky::LightProjector>();
    }
    for (const std::string& path : botProjectorPaths) {
        bot_projectorScript.push_back(&group.child(path).component<sky::LightProjector>());
    }
    for (const std::string& path : chickProjectorPaths) {
        chick_projectorScript.push_back(&group.child(path).component<sky::LightProjector>());
    }
    for (const std::string& path : receiverPaths) {
        s_shadowReceiver.push_back(&group.child(path).component<sky::ShadowReceiver>());
    }
    // Until a robot borrows one, a robot projector points at the manager: free.
    for (sky::LightProjector* projector : bot_projectorScript) {
        projector->target = &transform();
    }
}

// Every receiver shares the one mesh, while t is a plain pointer that has to outlive its use by
// the receivers.
void Shadow_Manager::InsertMeshTree(std::shared_ptr<const sky::Mesh> mt, sky::Transform* t) {
    for (sky::ShadowReceiver* receiver : s_shadowReceiver) {
        receiver->meshTree = mt;
        receiver->meshTransform = t;
    }
}

void Shadow_Manager::InsertMainLight(sky::Light* l) {
    if (char_projectorScript) {
        char_projectorScript->light = l;
    }
    for (sky::LightProjector* projector : bot_projectorScript) {
        projector->light = l;
    }
    for (sky::LightProjector* projector : chick_projectorScript) {
        projector->light = l;
    }
}

// Has to be called again when another model is switched on. If several are active the last in the
// list wins; if none is, the old target stays.
void Shadow_Manager::CharShadow() {
    for (sky::SceneObject* mesh : charMeshList) {
        if (mesh->activeInHierarchy()) {
            char_projectorScript->target = &mesh->transform();
        }
    }
}

// The null test comes first, because the last test goes through the target.
bool Shadow_Manager::Free(const sky::LightProjector& projector) const {
    return !projector.target || projector.target == &transform() ||
           !projector.target->sceneObject().activeInHierarchy();
}

// Takes the first free projector among the first kLentProjectors: with 8 bound, indices 0 to 5 are
// tried; with 4, all 4. When none is free the body simply gets no shadow.
void Shadow_Manager::BotShadowAdd() {
    const std::size_t lent = std::min(kLentProjectors, bot_projectorScript.size());
    for (std::size_t i = 0; i < lent; ++i) {
        if (Free(*bot_projectorScript[i])) {
            bot_projectorScript[i]->target = botToAdd;
            return;
        }
    }
}

// A body that never got a projector, or whose projector was lent on while it was inactive, matches
// nothing, and the call changes nothing.
void Shadow_Manager::BotShadowRemove() {
    const std::size_t lent = std::min(kLentProjectors, bot_projectorScript.size());
    for (std::size_t i = 0; i < lent; ++i) {
        if (bot_projectorScript[i]->target == botToRemove) {
            bot_projectorScript[i]->target = &transform();
            return;
        }
    }
}

void Shadow_Manager::LendShadow(sky::Transform* body) {
    botToAdd = body;
    BotShadowAdd();
}

void Shadow_Manager::ReturnShadow(sky::Transform* body) {
    botToRemove = body;
    BotShadowRemove();
}

} // namespace skylorn
