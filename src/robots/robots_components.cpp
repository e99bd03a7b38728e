/*
 * Ties template keys to members of the robot components. Registration is layered: bindRobot binds
 * what the five types share, bindDamaged adds the sparks and hit sounds, and shoot02Fx goes to
 * Bot05_AI alone. Sounds take two steps: a reader checks the file names while the template is read
 * and returns a closure, and running that closure on a robot writes the names into its soundFiles.
 */
#include "robots/robots_components.h"

#include "engine/content/component_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "platform/json_fields.h"
#include "robots/Bot01_AI.h"
#include "robots/Bot02_AI.h"
#include "robots/Bot03_AI.h"
#include "robots/Bot04_AI.h"
#include "robots/Bot05_AI.h"
#include "robots/Bot_Eye.h"
#include "robots/obj_bot5_track.h"
#include "robots/obj_helice_rotate.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace skylorn {

namespace {

using Files = Bot_AI::SoundFiles;

// The file of a sound the template names: the content's sounds are Ogg files, so a bare
// name gets ".ogg".
std::string soundFile(std::string name) {
    // Any dot counts as an extension: "rocket01" becomes "rocket01.ogg", while "rocket01.ogg"
    // stays as it is.
    if (name.find('.') == std::string::npos) {
        name += ".ogg";
    }
    return name;
}

// A sound the template must give.
template <class T> auto soundKey(std::string key, std::string Files::*slot) {
    // The reader runs after this call has returned, so both captures are by value; `slot` selects
    // the SoundFiles member that this key fills.
    return
        [key, slot](sky::JsonFields& f, const sky::ContentContext& c) -> std::function<void(T&)> {
            const std::optional<std::string> name = f.string(key);
            // Nothing below handles a missing name, so the code counts on fail() not returning.
            if (!name) {
                f.fail("a robot needs \"" + key + "\"");
            }
            std::string file = soundFile(*name);
            sky::checkSound(f, c, file);
            // Copies the name out of the capture, so the closure can run again for another robot.
            return [slot, file = std::move(file)](T& bot) { bot.soundFiles.*slot = file; };
        };
}

// Two sounds at least, one of the first two picked at random.
template <class T> auto soundsKey(std::string key, std::vector<std::string> Files::*slot) {
    return
        [key, slot](sky::JsonFields& f, const sky::ContentContext& c) -> std::function<void(T&)> {
            const std::optional<std::vector<std::string>> names = f.strings(key);
            // A missing list and a list of one fail alike; the same name given twice passes, as
            // only the size is tested.
            if (!names || names->size() < 2) {
                f.fail("\"" + key + "\" needs two sounds");
            }
            std::vector<std::string> files;
            for (const std::string& name : *names) {
                files.push_back(soundFile(name));
                sky::checkSound(f, c, files.back());
            }
            return [slot, files = std::move(files)](T& bot) { bot.soundFiles.*slot = files; };
        };
}

template <class T>
sky::ComponentBinding<T> bindRobot(sky::ComponentRegistry& registry, std::string name) {
    auto binding = registry.bind<T>(std::move(name));
    // The three tuning numbers have defaults in Bot_AI and stay optional, while the references
    // after them start null or empty and are required. The sound keys leave a missing name to
    // their own readers.
    binding.field("moveSpeed", &Bot_AI::moveSpeed)
        .field("botLookSmoothSpeed", &Bot_AI::botLookSmoothSpeed)
        .field("animBlendTime", &Bot_AI::animBlendTime)
        .field("meshRenderer", &Bot_AI::meshRenderer)
        .required()
        .field("thisMesh", &Bot_AI::thisMesh)
        .required()
        .field("particleShootLight", &Bot_AI::particleShootLight)
        .required()
        .field("ao_object", &Bot_AI::ao_object)
        .required()
        .field("rocket_particles", &Bot_AI::rocket_particles)
        .required()
        .field("rocket_light", &Bot_AI::rocket_light)
        .required()
        .custom("shoot01Fx", "sound", "none", soundKey<T>("shoot01Fx", &Files::shoot01Fx))
        .custom("groundImpact", "sound", "none", soundKey<T>("groundImpact", &Files::groundImpact))
        .custom("rocketFX", "list of sounds", "none", soundsKey<T>("rocketFX", &Files::rocketFX));
    return binding;
}

// Types 2 to 5 take hits: sparks for the last one, sounds for each.
template <class T>
sky::ComponentBinding<T> bindDamaged(sky::ComponentRegistry& registry, std::string name) {
    auto binding = bindRobot<T>(registry, std::move(name));
    binding.field("sparkBase", &Bot_AI::sparkBase)
        .required()
        .custom("hitImpact", "list of sounds", "none",
                soundsKey<T>("hitImpact", &Files::hitImpact));
    return binding;
}

} // namespace

void RegisterRobotComponents(sky::ComponentRegistry& registry) {
    // Takes the shared keys alone, so sparkBase and hitImpact are not bound for this type.
    bindRobot<Bot01_AI>(registry, "Bot01_AI");
    bindDamaged<Bot02_AI>(registry, "Bot02_AI");
    bindDamaged<Bot03_AI>(registry, "Bot03_AI");
    bindDamaged<Bot04_AI>(registry, "Bot04_AI");
    bindDamaged<Bot05_AI>(registry, "Bot05_AI")
        .custom("shoot02Fx", "sound", "none", soundKey<Bot05_AI>("shoot02Fx", &Files::shoot02Fx));
    // The key and the member differ here: templates write bot_joint_middle, which fills
    // joint_middle.
    registry.bind<Bot_Eye>("Bot_Eye")
        .field("flareParticle", &Bot_Eye::flareParticle)
        .required()
        .field("bot_joint_middle", &Bot_Eye::joint_middle)
        .required();
    registry.bind<obj_bot5_track>("obj_bot5_track")
        .field("bot05Renderer", &obj_bot5_track::bot05Renderer)
        .required();
    registry.bind<obj_helice_rotate>("obj_helice_rotate");
}

} // namespace skylorn
