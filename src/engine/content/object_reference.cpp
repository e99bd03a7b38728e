/*
 * Resolves a path to a scene object, leaving non-empty ones to findChild.
 */
#include "engine/content/object_reference.h"

namespace sky {

SceneObject* objectAt(SceneObject& root, std::string_view path) {
    return path.empty() ? &root : root.findChild(path);
}

} // namespace sky
