/*
 * Ties the character's models to the shadows, sound and chicks around them. The shadow group has
 * to be in the world first, because the second step looks it up by name, and by then
 * DataHolder::player01 and the controller's playerChars must be filled. Each model with an
 * animation component gets the emitter and hands over its mesh, and one with chick targets also
 * gets a chick group of its own.
 */
#include "scenes/ArenaPresentation.h"

#include "arena_control/InGame_Navigation.h"
#include "arena_control/Shadow_Manager.h"
#include "core/log.h"
#include "engine/render/light_projector.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "player/Character_Life.h"
#include "player/Pintinho_AI.h"
#include "player/player_animations.h"
#include "state/DataHolder.h"

#include <string>
#include <string_view>

namespace skylorn {

namespace {

constexpr const char* kShadowGroup = "group_shadows";
constexpr const char* kChickGroup = "grp_pintinhos";
constexpr const char* kChickTargets = "chick_targets";

// The chicks stay at the scene's root, so they walk the floor on their own.
void AddChicks(sky::World& world, player_animations& anim, sky::SceneObject& targets,
               Shadow_Manager* shadows) {
    // Inactive, so that the targets and projectors can be set before the chicks wake.
    sky::SceneObject& group = world.instantiateInactive(world.templateNamed(kChickGroup));
    auto& chicks = group.component<Pintinho_AI>();
    if (targets.childCount() != chicks.targetPoint.size() ||
        chicks.chickPaths.size() != chicks.targetPoint.size()) {
        sky::contentError(std::string(kChickTargets) + " and " + kChickGroup +
                          " need three chicks and three points");
    }
    for (std::size_t i = 0; i < chicks.targetPoint.size(); ++i) {
        chicks.targetPoint[i] = &targets.childAt(i);
        // With no shadow manager, or fewer projectors than chicks, the chick keeps its target and
        // goes without a projector.
        if (!shadows || i >= shadows->chick_projectorScript.size()) {
            continue;
        }
        sky::LightProjector& projector = *shadows->chick_projectorScript[i];
        projector.target = &group.child(chicks.chickPaths[i]).transform();
        projector.sceneObject().setActive(false);
        // Appended rather than indexed, so a chick without a projector leaves no empty entry.
        chicks.shadowProjector.push_back(&projector.sceneObject());
    }
    anim.grupoPintinhos = &group;
}

} // namespace

void AddShadowGroup(sky::World& world) {
    if (world.hasTemplate(kShadowGroup)) {
        world.instantiate(world.templateNamed(kShadowGroup));
    } else {
        world.createObject(kShadowGroup);
    }
}

void AddCharacterPresentation(sky::World& world, InGame_Navigation& nav) {
    sky::SceneObject* group = world.find(kShadowGroup);
    // A bare group has no Shadow_Manager, so shadows is null and the models still get their
    // emitter and chicks.
    Shadow_Manager* shadows = group ? group->getComponent<Shadow_Manager>() : nullptr;
    Character_Life& life = DataHolder::player01->component<Character_Life>();
    for (sky::SceneObject* model : nav.playerChars) {
        auto* anim = model->getComponent<player_animations>();
        if (!anim) {
            continue;
        }
        anim->audioSource = life.audioSource;
        if (shadows) {
            shadows->charMeshList.push_back(&model->child(anim->charMeshPath));
        }
        if (sky::SceneObject* targets = model->findChild(kChickTargets)) {
            AddChicks(world, *anim, *targets, shadows);
        }
    }
}

} // namespace skylorn
