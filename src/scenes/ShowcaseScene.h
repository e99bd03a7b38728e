#pragma once

#include <optional>
#include <string_view>

namespace sky {
class World;
}

namespace skylorn {

// A bright little arena with every kind of drawable the renderer has: toon and unlit
// meshes, fog, ambient and directional light, text in the five languages' letters, a
// tinted sprite, particles, projected shadows and a scrolling texture. The game opens it
// until the arena scene exists; the window smoke test photographs it.
// The character in it runs under the game's own controls, with the scheme
// ShowcaseControlScheme picks from $SKYLORN_SCHEME until the settings menu exists.
// $SKYLORN_VIEW opens the stage view (StageView.h) in its place.
// When the store cannot keep this run's progress, a line at the foot of the view starts
// with kUnsavedNotice and says why.
void BuildShowcaseScene(sky::World& world);

// The control scheme a scheme number names ("0" to "5"), if it names one. Without one the
// showcase steers with the gamepad scheme, which the arrow keys and WASD steer too.
std::optional<int> ShowcaseControlScheme(const char* chosen);

} // namespace skylorn
