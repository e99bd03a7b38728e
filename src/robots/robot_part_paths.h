#pragma once

#include <string>

namespace sky {
class SceneObject;
}

namespace skylorn {

// A robot part's reference to another part, written as a path from the robot's root: the
// first ancestor, the part's own object included, from which the path leads somewhere. A
// path that leads nowhere is a content error.
sky::SceneObject& FromRobotRoot(sky::SceneObject& part, const std::string& path);

} // namespace skylorn
