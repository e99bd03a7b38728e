#pragma once

namespace sky {
class World;
}

namespace skylorn {

class InGame_Navigation;

// "group_shadows" with its projectors and receiver, from its template when the world has one
// (a bare group otherwise, as tests of the round alone have it).
void AddShadowGroup(sky::World& world);

// Once the character's models are in place: the shadow manager learns their meshes, each
// model's animation gets the character's emitter, and a model that leads chicks (it has
// "chick_targets") gets its chick group with the chicks' shadow projectors.
void AddCharacterPresentation(sky::World& world, InGame_Navigation& nav);

} // namespace skylorn
