#pragma once

namespace sky {
class ComponentRegistry;
}

namespace skylorn {

// Makes the five robot behaviours available to template files as "Bot01_AI" ... "Bot05_AI".
// The component sits on the robot's root, beside its character controller, trigger volume
// and clip player (the type's clips, "bot_0N_..."); the factory gives the root the sound
// emitter the robot plays through. Its keys:
//   "meshRenderer"        path of the body's object under the root (type 5: a list of two,
//                         the first one flashes); its MeshRenderer is the body
//   "thisMesh"            path of the body's object whose layer a hit flash changes
//   "particleShootLight", "ao_object", "rocket_particles", "rocket_light"  object paths
//   "sparkBase"           object path (types 2 to 5)
//   "shoot01Fx", "groundImpact"  sounds ("rocket01" or "rocket01.ogg"); "shoot02Fx" too
//                         for type 5
//   "rocketFX"            list of two sounds; "hitImpact" the same (types 2 to 5)
//   "moveSpeed", "botLookSmoothSpeed", "animBlendTime"  optional, the type's own by default
// The aiming joint is "joint_base/joint_middle" ("joint_base" for type 3); type 5 also has
// "joint_base/joint_middle/joint_shoot_point".
// Parts of the robots: "Bot_Eye" ("flareParticle", the glow's object, and
// "bot_joint_middle", the upper body, both paths from the robot's root), "obj_bot5_track"
// ("bot05Renderer", the body's path from the root) and "obj_helice_rotate" (no keys).
void RegisterRobotComponents(sky::ComponentRegistry& registry);

} // namespace skylorn
