#include "robots/robots_components.h"

#include "engine/content/component_registry.h"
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

using Names = Bot_AI::PartNames;

void checkPath(sky::JsonFields& f, const sky::ContentContext& c, const std::string& key,
               const std::string& path) {
    if (!path.empty() && !c.hasJoint(path)) {
        f.fail("\"" + key + "\" is \"" + path + "\", which this robot does not have");
    }
}

// A path from the robot's root that the template must give.
template <class T> auto pathKey(std::string key, std::string Names::*slot) {
    return
        [key, slot](sky::JsonFields& f, const sky::ContentContext& c) -> std::function<void(T&)> {
            const std::optional<std::string> path = f.string(key);
            if (!path) {
                f.fail("a robot needs \"" + key + "\"");
            }
            checkPath(f, c, key, *path);
            return [slot, path = *path](T& bot) { bot.partNames.*slot = path; };
        };
}

// The file of a sound the template names: the content's sounds are Ogg files, so a bare
// name gets ".ogg".
std::string soundFile(std::string name) {
    if (name.find('.') == std::string::npos) {
        name += ".ogg";
    }
    return name;
}

// A sound the template must give.
template <class T> auto soundKey(std::string key, std::string Names::*slot) {
    return
        [key, slot](sky::JsonFields& f, const sky::ContentContext& c) -> std::function<void(T&)> {
            const std::optional<std::string> name = f.string(key);
            if (!name) {
                f.fail("a robot needs \"" + key + "\"");
            }
            std::string file = soundFile(*name);
            sky::checkSound(f, c, file);
            return [slot, file = std::move(file)](T& bot) { bot.partNames.*slot = file; };
        };
}

// Two sounds at least, one of the first two picked at random.
template <class T> auto soundsKey(std::string key, std::vector<std::string> Names::*slot) {
    return
        [key, slot](sky::JsonFields& f, const sky::ContentContext& c) -> std::function<void(T&)> {
            const std::optional<std::vector<std::string>> names = f.strings(key);
            if (!names || names->size() < 2) {
                f.fail("\"" + key + "\" needs two sounds");
            }
            std::vector<std::string> files;
            for (const std::string& name : *names) {
                files.push_back(soundFile(name));
                sky::checkSound(f, c, files.back());
            }
            return [slot, files = std::move(files)](T& bot) { bot.partNames.*slot = files; };
        };
}

// The body: one path, or for type 5 a list of two.
template <class T> auto bodyKey(std::size_t bodies) {
    return [bodies](sky::JsonFields& f, const sky::ContentContext& c) -> std::function<void(T&)> {
        std::vector<std::string> paths;
        if (bodies == 1) {
            if (const std::optional<std::string> one = f.string("meshRenderer")) {
                paths.push_back(*one);
            }
        } else if (const auto several = f.strings("meshRenderer")) {
            paths = *several;
        }
        if (paths.size() != bodies) {
            f.fail(bodies == 1 ? "a robot needs \"meshRenderer\", its body's path"
                               : "\"meshRenderer\" lists the robot's two bodies");
        }
        for (const std::string& path : paths) {
            checkPath(f, c, "meshRenderer", path);
        }
        return [paths](T& bot) { bot.partNames.meshRenderer = paths; };
    };
}

template <class T>
sky::ComponentBinding<T> bindRobot(sky::ComponentRegistry& registry, std::string name,
                                   std::size_t bodies) {
    auto binding = registry.bind<T>(std::move(name));
    binding.field("moveSpeed", &Bot_AI::moveSpeed)
        .field("botLookSmoothSpeed", &Bot_AI::botLookSmoothSpeed)
        .field("animBlendTime", &Bot_AI::animBlendTime)
        .custom("meshRenderer", bodies == 1 ? "path" : "list of two paths", "none",
                bodyKey<T>(bodies))
        .custom("thisMesh", "path", "none", pathKey<T>("thisMesh", &Names::thisMesh))
        .custom("particleShootLight", "path", "none",
                pathKey<T>("particleShootLight", &Names::particleShootLight))
        .custom("ao_object", "path", "none", pathKey<T>("ao_object", &Names::ao_object))
        .custom("rocket_particles", "path", "none",
                pathKey<T>("rocket_particles", &Names::rocket_particles))
        .custom("rocket_light", "path", "none", pathKey<T>("rocket_light", &Names::rocket_light))
        .custom("shoot01Fx", "sound", "none", soundKey<T>("shoot01Fx", &Names::shoot01Fx))
        .custom("groundImpact", "sound", "none", soundKey<T>("groundImpact", &Names::groundImpact))
        .custom("rocketFX", "list of sounds", "none", soundsKey<T>("rocketFX", &Names::rocketFX));
    return binding;
}

// Types 2 to 5 take hits: sparks for the last one, sounds for each.
template <class T>
sky::ComponentBinding<T> bindDamaged(sky::ComponentRegistry& registry, std::string name,
                                     std::size_t bodies = 1) {
    auto binding = bindRobot<T>(registry, std::move(name), bodies);
    binding.custom("sparkBase", "path", "none", pathKey<T>("sparkBase", &Names::sparkBase))
        .custom("hitImpact", "list of sounds", "none",
                soundsKey<T>("hitImpact", &Names::hitImpact));
    return binding;
}

// A path from the robot's root, handed to the part.
template <class T> auto partPath(std::string key, void (T::*store)(std::string)) {
    return [key, store](sky::JsonFields& f, const sky::ContentContext&) -> std::function<void(T&)> {
        const std::optional<std::string> path = f.string(key);
        if (!path) {
            f.fail("\"" + key + "\" is needed");
        }
        return [store, path = *path](T& part) { (part.*store)(path); };
    };
}

} // namespace

void RegisterRobotComponents(sky::ComponentRegistry& registry) {
    bindRobot<Bot01_AI>(registry, "Bot01_AI", 1);
    bindDamaged<Bot02_AI>(registry, "Bot02_AI");
    bindDamaged<Bot03_AI>(registry, "Bot03_AI");
    bindDamaged<Bot04_AI>(registry, "Bot04_AI");
    bindDamaged<Bot05_AI>(registry, "Bot05_AI", 2)
        .custom("shoot02Fx", "sound", "none", soundKey<Bot05_AI>("shoot02Fx", &Names::shoot02Fx));
    registry.bind<Bot_Eye>("Bot_Eye")
        .custom("flareParticle", "path from the robot's root", "none",
                partPath<Bot_Eye>("flareParticle", &Bot_Eye::FlarePath))
        .custom("bot_joint_middle", "path from the robot's root", "none",
                partPath<Bot_Eye>("bot_joint_middle", &Bot_Eye::JointPath));
    registry.bind<obj_bot5_track>("obj_bot5_track")
        .custom("bot05Renderer", "path from the robot's root", "none",
                partPath<obj_bot5_track>("bot05Renderer", &obj_bot5_track::BodyPath));
    registry.bind<obj_helice_rotate>("obj_helice_rotate");
}

} // namespace skylorn
