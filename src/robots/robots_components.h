#pragma once

namespace sky {
class ComponentRegistry;
}

namespace skylorn {

// Binds the five robot behaviours ("Bot01_AI" ... "Bot05_AI") and the robots' parts
// ("Bot_Eye", "obj_bot5_track", "obj_helice_rotate") for template files; skylorn
// --list-components shows their keys. A behaviour sits on the robot's root beside its
// character controller, trigger volume and clip player (the type's clips, "bot_0N_...") and
// plays through the root's sound emitter, which it adds when the template gives none. Its
// parts are paths from the root, its sounds file names ("rocket01" or "rocket01.ogg"). The
// aiming joint is "joint_base/joint_middle" ("joint_base" for type 3); type 5 also has
// "joint_base/joint_middle/joint_shoot_point".
void RegisterRobotComponents(sky::ComponentRegistry& registry);

} // namespace skylorn
