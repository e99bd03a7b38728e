#pragma once

namespace sky {
class SceneObject;
class World;
} // namespace sky

namespace skylorn {

class InGame_Navigation;

inline constexpr int kLayerGUI = 5;       // buttons and tappable labels
inline constexpr int kLayerGUIArrows = 6; // the on-screen arrows

// The arena's panels, hung in front of `camera` so they stay on screen, and the controller
// that runs them, added to `gameManager` (which must still be inactive, so that the
// controller wakes with its lists in place). The panels fill the view's height whatever the
// camera's field of view; they fit a 4:3 view across.
InGame_Navigation& AddArenaMenus(sky::World& world, sky::SceneObject& gameManager,
                                 sky::SceneObject& camera);

} // namespace skylorn
