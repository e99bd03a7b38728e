#include "player/player_components.h"

#include "engine/content/component_registry.h"
#include "player/Character_Life.h"
#include "player/Controls.h"
#include "player/Pintinho_AI.h"
#include "player/VirtualJoystick_Position.h"
#include "player/VirtualJoystick_Thumb.h"
#include "player/player_animations.h"

#include <string>

namespace skylorn {

// The character's shield pieces, display and joystick are other objects its scene builder
// hands over; only the turn rate is a setting.
void RegisterPlayerComponents(sky::ComponentRegistry& registry) {
    registry.bind<VirtualJoystick_Position>("VirtualJoystick_Position");
    registry.bind<VirtualJoystick_Thumb>("VirtualJoystick_Thumb")
        .field("reach", &VirtualJoystick_Thumb::reach);
    registry.bind<Controls>("Controls")
        .field("playerLookSmoothSpeed", &Controls::playerLookSmoothSpeed);
    registry.bind<Character_Life>("Character_Life");
    // The chicks by their paths below the group; their target points, which move with the
    // character, and their shadow projectors are other objects, which the scene builder hands
    // over.
    registry.bind<Pintinho_AI>("Pintinho_AI")
        .field("pintinhos", &Pintinho_AI::chickPaths)
        .sound("c_audio", &Pintinho_AI::soundFile);
    // The model's parts by their paths below it; the emitter and the chick group are other
    // objects, which the scene builder hands over.
    registry.bind<player_animations>("player_animations")
        .field("runAnim", &player_animations::runAnim)
        .field("standAnim", &player_animations::standAnim)
        .field("abductAnim", &player_animations::abductAnim)
        .field("standAnimSpeed", &player_animations::standAnimSpeed)
        .field("standFrame", &player_animations::standFrame)
        .field("animBlend", &player_animations::animBlend)
        .field("anim02DifSpeed", &player_animations::anim02DifSpeed)
        .field("rootJoint", &player_animations::rootJointPath)
        .field("charMesh", &player_animations::charMeshPath)
        .field("particles", &player_animations::particlesPath)
        .field("particles2", &player_animations::particles2Path)
        .field("obj_AO", &player_animations::obj_AOPath)
        .sound("audioAbduction", &player_animations::audioAbductionFile)
        .check([](const player_animations& a) -> std::string {
            if (a.standAnim.size() < 2) {
                return "\"standAnim\" needs two standing clips at least";
            }
            if (a.runAnim.empty()) {
                return "\"runAnim\" needs a run clip";
            }
            if (a.standFrame.size() != 2) {
                return "\"standFrame\" gives two start times";
            }
            return {};
        });
}

} // namespace skylorn
