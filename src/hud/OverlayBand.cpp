/*
 * Adds one offset to the drawing order of the sprites, labels, particle systems and meshes under
 * its object. With a base of 50, orders 1 and 3 become 51 and 53. This happens once, in awake(),
 * so anything put under the object later keeps the order it came with.
 */
#include "hud/OverlayBand.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"

#include <vector>

namespace skylorn {

namespace {

template <class T> std::vector<T*> AllUnder(const sky::SceneObject& root) {
    std::vector<T*> found;
    root.getComponentsInChildren(found, true); // panels still closed get their band too
    return found;
}

} // namespace

void OverlayBand::awake() {
    const sky::SceneObject& root = sceneObject();
    for (sky::SpriteRenderer* sprite : AllUnder<sky::SpriteRenderer>(root)) {
        sprite->sortingOrder += sortingOrderBase;
    }
    for (sky::TextLabel* label : AllUnder<sky::TextLabel>(root)) {
        label->sortingOrder += sortingOrderBase;
    }
    for (sky::ParticleSystem* system : AllUnder<sky::ParticleSystem>(root)) {
        system->sortingOrder += sortingOrderBase;
    }
    for (sky::MeshRenderer* mesh : AllUnder<sky::MeshRenderer>(root)) {
        mesh->setSortingOrder(mesh->sortingOrder() + sortingOrderBase);
    }
}

} // namespace skylorn
