#include "robots/robots_components.h"

#include "core/log.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/sound_emitter.h"
#include "engine/content/component_registry.h"
#include "engine/content/properties.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "robots/Bot01_AI.h"
#include "robots/Bot02_AI.h"
#include "robots/Bot03_AI.h"
#include "robots/Bot04_AI.h"
#include "robots/Bot05_AI.h"
#include "robots/Bot_Eye.h"
#include "robots/obj_bot5_track.h"
#include "robots/obj_helice_rotate.h"

#include <string>
#include <string_view>
#include <vector>

namespace skylorn {

namespace {

// "" names the root itself.
sky::SceneObject& Part(sky::SceneObject& root, const sky::Properties& p, std::string_view key) {
    if (!p.has(key)) {
        sky::contentError(p.where() + ": a robot needs \"" + std::string(key) + "\"");
    }
    const std::string path = p.getString(key);
    return path.empty() ? root : root.child(path);
}

// Sounds by their file's name; the content's sounds are Ogg files, so "rocket01" is enough.
sky::AudioClip SoundNamed(sky::SceneObject& root, std::string name) {
    if (name.find('.') == std::string::npos) {
        name += ".ogg";
    }
    return root.world().audioClips().clip(name);
}

sky::AudioClip Sound(sky::SceneObject& root, const sky::Properties& p, std::string_view key) {
    if (!p.has(key)) {
        sky::contentError(p.where() + ": a robot needs \"" + std::string(key) + "\"");
    }
    return SoundNamed(root, p.getString(key));
}

std::vector<sky::AudioClip> Sounds(sky::SceneObject& root, const sky::Properties& p,
                                   std::string_view key) {
    const std::vector<std::string> names = p.getStrings(key);
    if (names.size() < 2) {
        sky::contentError(p.where() + ": \"" + std::string(key) + "\" needs two sound files");
    }
    std::vector<sky::AudioClip> clips;
    for (const std::string& name : names) {
        clips.push_back(SoundNamed(root, name));
    }
    return clips;
}

// What every type reads the same way; the damage model's parts only where the type has it.
void ReadCommon(Bot_AI& bot, sky::SceneObject& root, const sky::Properties& p) {
    root.addComponent<sky::SoundEmitter>(); // the robot's own voice
    bot.moveSpeed = p.getFloat("moveSpeed", bot.moveSpeed);
    bot.botLookSmoothSpeed = p.getFloat("botLookSmoothSpeed", bot.botLookSmoothSpeed);
    bot.animBlendTime = p.getFloat("animBlendTime", bot.animBlendTime);
    bot.thisMesh = &Part(root, p, "thisMesh").transform();
    bot.particleShootLight = &Part(root, p, "particleShootLight");
    bot.ao_object = &Part(root, p, "ao_object");
    bot.rocket_particles = &Part(root, p, "rocket_particles");
    bot.rocket_light = &Part(root, p, "rocket_light");
    bot.shoot01Fx = Sound(root, p, "shoot01Fx");
    bot.groundImpact = Sound(root, p, "groundImpact");
    bot.rocketFX = Sounds(root, p, "rocketFX");
    if (bot.HasDamageModel()) {
        bot.sparkBase = &Part(root, p, "sparkBase");
        bot.hitImpact = Sounds(root, p, "hitImpact");
    }
}

// Types 1 to 4 have one body renderer.
template <class Bot> sky::Component& MakeBot(sky::SceneObject& root, const sky::Properties& p) {
    auto& bot = root.addComponent<Bot>();
    ReadCommon(bot, root, p);
    bot.BodyObjects({&Part(root, p, "meshRenderer")});
    return bot;
}

} // namespace

void RegisterRobotComponents(sky::ComponentRegistry& registry) {
    registry.add("Bot01_AI",
                 [](sky::SceneObject& root, const sky::Properties& p) -> sky::Component& {
                     p.allowOnly({"meshRenderer", "thisMesh", "particleShootLight", "ao_object",
                                  "rocket_particles", "rocket_light", "shoot01Fx", "groundImpact",
                                  "rocketFX", "moveSpeed", "botLookSmoothSpeed", "animBlendTime"});
                     return MakeBot<Bot01_AI>(root, p);
                 });
    const auto damaged = [](auto make) {
        return [make](sky::SceneObject& root, const sky::Properties& p) -> sky::Component& {
            p.allowOnly({"meshRenderer", "thisMesh", "particleShootLight", "ao_object",
                         "rocket_particles", "rocket_light", "sparkBase", "shoot01Fx",
                         "groundImpact", "rocketFX", "hitImpact", "moveSpeed", "botLookSmoothSpeed",
                         "animBlendTime"});
            return make(root, p);
        };
    };
    registry.add("Bot02_AI", damaged(MakeBot<Bot02_AI>));
    registry.add("Bot03_AI", damaged(MakeBot<Bot03_AI>));
    registry.add("Bot04_AI", damaged(MakeBot<Bot04_AI>));
    registry.add("Bot05_AI",
                 [](sky::SceneObject& root, const sky::Properties& p) -> sky::Component& {
                     p.allowOnly({"meshRenderer", "thisMesh", "particleShootLight", "ao_object",
                                  "rocket_particles", "rocket_light", "sparkBase", "shoot01Fx",
                                  "shoot02Fx", "groundImpact", "rocketFX", "hitImpact", "moveSpeed",
                                  "botLookSmoothSpeed", "animBlendTime"});
                     auto& bot = root.addComponent<Bot05_AI>();
                     ReadCommon(bot, root, p);
                     bot.shoot02Fx = Sound(root, p, "shoot02Fx");
                     std::vector<sky::SceneObject*> bodies;
                     for (const std::string& path : p.getStrings("meshRenderer")) {
                         bodies.push_back(path.empty() ? &root : &root.child(path));
                     }
                     if (bodies.size() != 2) {
                         sky::contentError(p.where() +
                                           ": a type-5 robot's \"meshRenderer\" lists two bodies");
                     }
                     bot.BodyObjects(std::move(bodies));
                     return bot;
                 });
    registry.add("Bot_Eye",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     p.allowOnly({"flareParticle", "bot_joint_middle"});
                     for (const char* key : {"flareParticle", "bot_joint_middle"}) {
                         if (!p.has(key)) {
                             sky::contentError(p.where() + ": a robot eye needs \"" +
                                               std::string(key) + "\"");
                         }
                     }
                     return object.addComponent<Bot_Eye>(p.getString("flareParticle"),
                                                         p.getString("bot_joint_middle"));
                 });
    registry.add("obj_bot5_track",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     p.allowOnly({"bot05Renderer"});
                     if (!p.has("bot05Renderer")) {
                         sky::contentError(p.where() + ": a track needs \"bot05Renderer\"");
                     }
                     return object.addComponent<obj_bot5_track>(p.getString("bot05Renderer"));
                 });
    registry.add("obj_helice_rotate",
                 [](sky::SceneObject& object, const sky::Properties& p) -> sky::Component& {
                     p.allowOnly({});
                     return object.addComponent<obj_helice_rotate>();
                 });
}

} // namespace skylorn
