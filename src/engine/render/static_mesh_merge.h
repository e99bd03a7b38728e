#pragma once

#include <cstddef>

namespace sky {

class SceneObject;

// Scenery that never moves costs a draw per mesh even where its pieces share a material.
// Folds the opaque, single-material renderers under `root` that share a material (and the
// same drawing order and shadow flags) into one mesh each, held by a new child of `root`,
// and disables the renderers folded in. Pieces that already draw as one instanced batch
// (one mesh repeated) are left as they are. Everything under `root` must stay where it is
// from now on. Returns how many renderers were folded.
std::size_t mergeStaticMeshes(SceneObject& root);

} // namespace sky
