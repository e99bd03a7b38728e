#pragma once

namespace sky {
class World;
}

namespace skylorn {

// A bright little arena with every kind of drawable the renderer has: toon and unlit
// meshes, fog, ambient and directional light, text in the five languages' letters, a
// tinted sprite, particles, projected shadows and a scrolling texture. The game opens it
// until the arena scene exists; the window smoke test photographs it.
void BuildShowcaseScene(sky::World& world);

} // namespace skylorn
