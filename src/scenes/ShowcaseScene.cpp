/*
 * Builds a display scene with a steerable hero, five robots going through their clips, shots in
 * flight, signs and an energy core, or hands over to a stage view when SKYLORN_VIEW names one.
 * Small components defined here move things each frame, while the Builder and the add functions
 * place objects with generated meshes and textures. Robots come from the arena's templates, loaded
 * through a registry that puts simple showcase classes in place of their behaviours. The camera
 * and the sun are made early because the follow, joystick, shadows and notices are attached to
 * them. Environment variables also choose the control scheme and a services screen.
 */
#include "scenes/ShowcaseScene.h"

#include "arena/arena_components.h"
#include "arena_control/Camera_InGame.h"
#include "core/log.h"
#include "core/maths.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_player.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/character_controller.h"
#include "engine/content/component_registry.h"
#include "engine/content/json_fields.h"
#include "engine/content/template_loader.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/light_projector.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_scene.h"
#include "engine/render/shadow_receiver.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/service_screen_view.h"
#include "platform/game_services.h"
#include "platform/key_value_store.h"
#include "platform/platform.h"
#include "player/Controls.h"
#include "scenes/GameComponents.h"
#include "scenes/ShowcasePlay.h"
#include "scenes/StageBaseScene.h"
#include "scenes/StageView.h"
#include "state/DataHolder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace skylorn {

namespace {

using sky::Color;
using sky::Material;
using sky::Mesh;
using sky::SceneObject;
using sky::Texture;
using sky::Vec2;
using sky::Vec3;
using sky::World;

constexpr const char* kToon = "Customizado/Toon Bump Specular";
constexpr const char* kUnlit = "Customizado/BG_Unlit_texture_color";
constexpr const char* kJoystickTemplate = "joystick_sprite";
// Degrees about up. The hero's face is on its local +z side and the camera stands towards -z, so
// 180 would face straight back and 165 turns it 15 degrees aside. The same value places the hero
// and is given to ShowcasePlay, which sets it again at hand-over.
constexpr float kHeroHeading = 165.0f;

// Keeps the scene alive on screen: spins, bobs and scrolls a texture, each optional.
class ShowcaseMotion : public sky::Component {
public:
    float spinSpeed = 0.0f; // degrees per second about the object's up
    float bobHeight = 0.0f;
    float bobSpeed = 2.0f;  // radians per second
    Vec2 scrollSpeed{0.0f}; // texture offset per second of the renderer's own material
    std::string scrollSlot = "_MainTex";

    // The resting place is taken once, at the start. Bobbing writes the local position from it
    // every frame, so an object that bobs cannot also be moved by something else.
    void start() override { m_base = transform().localPosition(); }

    void update() override {
        const float dt = time().deltaTime;
        if (spinSpeed != 0.0f) {
            transform().rotate(Vec3(0.0f, spinSpeed * dt, 0.0f));
        }
        if (bobHeight != 0.0f) {
            // The sine is remapped from -1..1 to 0..1, so the object rises from its resting place
            // and never sinks below it. With a height of 0.3 it moves between 0 and 0.3 above the
            // base and starts from 0.15 when the sine is zero. At the default 2 radians per second
            // one cycle takes about 3.1 seconds.
            const float lift = bobHeight * (0.5f + 0.5f * std::sin(time().time * bobSpeed));
            transform().setLocalPosition(m_base + Vec3(0.0f, lift, 0.0f));
        }
        if (scrollSpeed != Vec2(0.0f)) {
            if (auto* renderer = getComponent<sky::MeshRenderer>()) {
                Material* own = renderer->material();
                const Vec2 offset = own->textureOffset(scrollSlot) + scrollSpeed * dt;
                // Keeping just the fraction holds the offset in 0..1, so it does not lose
                // precision as time goes on. On a repeating texture the jump from 1 back to 0
                // cannot be seen.
                own->setTextureOffset(scrollSlot, glm::fract(offset));
            }
        }
    }

private:
    Vec3 m_base{0.0f};
};

// What the showcase puts in place of a robot's behaviour: no round runs here, so the robot
// only shows itself, going through its clips and firing its muzzle light now and then.
class ShowcaseRobot : public sky::Component {
public:
    std::string muzzlePath;
    std::string shadePath;

    void start() override {
        sceneObject().child(shadePath).setActive(true);
        // next() uses the player and the prefix without checking them, so both are set before it
        // is called. The robot therefore needs a ClipPlayer on its own object.
        m_clips = getComponent<sky::ClipPlayer>();
        m_prefix = sceneObject().name().substr(0, 7); // "bot_0N_"... from the template name
        next();
    }

    void update() override {
        m_left -= time().deltaTime;
        if (m_left <= 0.0f) {
            next();
        }
    }

private:
    // Moves on to the next clip this robot has and sets how long to hold it. The step counter also
    // advances past missing clips, so the following call carries on from there and does not retry
    // them first.
    void next() {
        static constexpr std::array<std::string_view, 6> kPlaylist = {
            "stand_01", "walk", "shoot", "stand_02", "shoot", "stand_03"};
        // One pass through the playlist at most, so a robot with none of these clips leaves the
        // loop instead of hanging in it. The timer then stays at or below zero and the search is
        // repeated on the next update.
        for (std::size_t tries = 0; tries < kPlaylist.size(); ++tries) {
            const std::string_view step = kPlaylist[m_step++ % kPlaylist.size()];
            const std::string name = m_prefix + "_" + std::string(step);
            if (!m_clips->hasState(name)) {
                continue;
            }
            m_clips->crossFade(name, 0.2f);
            // A shot holds for its own length plus the 0.2 seconds of the cross-fade, so a clip of
            // 1 second keeps the robot for 1.2. The other clips hold for a flat 2.4 seconds
            // whatever their length.
            m_left = step == "shoot" ? m_clips->state(name).length() + 0.2f : 2.4f;
            if (step == "shoot") {
                sceneObject().child(muzzlePath).setActive(true);
            }
            return;
        }
    }

    sky::ClipPlayer* m_clips = nullptr;
    std::string m_prefix;
    std::size_t m_step = 0;
    float m_left = 0.0f;
};

// A shot flying on along its heading, back at its start once it has gone `range`.
class ShowcaseShot : public sky::Component {
public:
    float speed = 9.0f;
    float range = 9.0f;
    float travelled = 0.0f; // how far along it starts

    void start() override { m_start = transform().position() - transform().forward() * travelled; }

    void update() override {
        // The remainder carries over the overshoot: at 8.95 of 9, a step of 0.15 gives 0.1 and not
        // 0, so the pace of the loop does not depend on the frame rate. The range must not be
        // zero, since fmod would then give NaN and the position with it.
        travelled = std::fmod(travelled + speed * time().deltaTime, range);
        // Worked out from the fixed start each frame and not added to the last position, so
        // rounding errors do not build up over many laps.
        transform().setPosition(m_start + transform().forward() * travelled);
    }

private:
    Vec3 m_start{0.0f};
};

// A robot's eye, lit: the showcase robots face the camera.
class ShowcaseEye : public sky::Component {
public:
    void start() override { sceneObject().component<sky::ParticleSystem>().startColour = Color{}; }
};

Color rgb(float r, float g, float b) {
    return {r, g, b, 1.0f};
}

// Turns a 0..1 component into a byte, rounding to the nearest. 0.5 gives 127.5 + 0.5 = 128, and
// 1.0 gives 255.5, which truncates to 255. The clamp comes first because a value outside the range
// would not fit the byte.
std::uint8_t channel(float v) {
    return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Small generated pictures: the showcase stands on its own, without the game's assets.
std::shared_ptr<const Texture> paint(std::string name, int size,
                                     const std::function<Color(float u, float v)>& colourAt,
                                     sky::TextureWrap wrap = sky::TextureWrap::Repeat) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Colours are sampled at pixel centres, so in a 64 pixel picture u runs from about
            // 0.008 to 0.992 and never reaches 0 or 1. Rows are stored in order of rising v, four
            // bytes to a pixel.
            const Color c =
                colourAt((float(x) + 0.5f) / float(size), (float(y) + 0.5f) / float(size));
            rgba.insert(rgba.end(), {channel(c.r), channel(c.g), channel(c.b), channel(c.a)});
        }
    }
    return Texture::fromPixels(std::move(name), size, size, std::move(rgba), wrap);
}

// Soft two-tone tiles with a darker seam, so the floor reads as a toy play mat.
std::shared_ptr<const Texture> floorTiles() {
    return paint("showcase_floor", 64, [](float u, float v) {
        // Comparing the two halves gives a two by two checkerboard: a quarter is light when
        // exactly one of u and v lies below 0.5.
        const bool light = (u < 0.5f) != (v < 0.5f);
        // Distance to the nearest tile edge, in texture units. At u 0.52 the remainder is 0.02,
        // under the 0.03 limit, so the pixel is darkened. The outer borders count as edges too,
        // which makes the seams join up where the texture repeats.
        const float seam = std::min({std::fmod(u, 0.5f), 0.5f - std::fmod(u, 0.5f),
                                     std::fmod(v, 0.5f), 0.5f - std::fmod(v, 0.5f)});
        const float shade = seam < 0.03f ? 0.86f : 1.0f;
        const Color base = light ? rgb(0.66f, 0.86f, 0.52f) : rgb(0.55f, 0.78f, 0.45f);
        return rgb(base.r * shade, base.g * shade, base.b * shade);
    });
}

// Bevelled panel edges for the toon shader's bump.
std::shared_ptr<const Texture> panelBumps() {
    return paint("showcase_bump", 64, [](float u, float v) {
        const float edge = 0.08f;
        const float nx = u < edge ? -0.5f : (u > 1.0f - edge ? 0.5f : 0.0f);
        const float ny = v < edge ? 0.5f : (v > 1.0f - edge ? -0.5f : 0.0f);
        // Each normal component n is stored as 0.5 + 0.5n, so a flat area is (0.5, 0.5, 1.0). At
        // the u edges nx is -0.5 or 0.5 and is stored as 0.25 or 0.75, leaning the surface
        // outwards within 0.08 of the border.
        return rgb(0.5f + nx * 0.5f, 0.5f + ny * 0.5f, 1.0f);
    });
}

std::shared_ptr<const Texture> skyGradient() {
    return paint(
        "showcase_sky", 64,
        [](float, float v) {
            const Color top = rgb(0.38f, 0.62f, 0.95f);
            const Color horizon = rgb(0.86f, 0.94f, 1.0f);
            // The exponent keeps the deeper blue over more of the picture: halfway down the range,
            // v 0.5 gives a blend of about 0.33 towards the horizon colour. Clamping stops the
            // horizon edge from mixing with the blue at the opposite one.
            const float t = std::pow(v, 1.6f);
            return rgb(sky::lerp(top.r, horizon.r, t), sky::lerp(top.g, horizon.g, t),
                       sky::lerp(top.b, horizon.b, t));
        },
        sky::TextureWrap::Clamp);
}

// A round badge with a bright rim, tinted by whoever shows it.
std::shared_ptr<const Texture> badge() {
    return paint(
        "showcase_badge", 64,
        [](float u, float v) {
            // Zero at the centre and 1 at the middle of each side, so the corners exceed 1 and end
            // up transparent.
            const float r = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
            // Full opacity up to r 0.9375, then a fall to zero at r 1, which gives the disc a soft
            // edge in place of a jagged one.
            const float alpha = sky::clamp01((1.0f - r) * 16.0f);
            // The face dims from 1.0 at the centre to about 0.83 at r 0.78, where the rim jumps
            // back to full brightness. The shades are grey so that a sprite's tint alone decides
            // the hue.
            const float shade = r > 0.78f ? 1.0f : 0.78f + 0.22f * (1.0f - r);
            return Color{shade, shade, shade, alpha};
        },
        sky::TextureWrap::Clamp);
}

// Shorthand for making materials and placing objects in one world. It holds a reference to that
// world, so it must not outlive it. Its bump texture is painted once and shared by the toon
// materials it makes; the materials themselves are new on each call, so a caller who wants two
// parts to share one passes the same pointer twice.
class Builder {
public:
    explicit Builder(World& world) : m_world(world), m_bump(panelBumps()) {}

    std::shared_ptr<Material> toon(Color colour, float shininess = 0.5f) {
        auto material = Material::create(kToon);
        material->setColour(colour);
        material->setFloat(Material::kShininess, shininess);
        material->setTexture(Material::kBumpMap, m_bump);
        return material;
    }

    std::shared_ptr<Material> unlit(Color colour, std::shared_ptr<const Texture> texture = {}) {
        auto material = Material::create(kUnlit);
        material->setColour(colour);
        if (texture) {
            material->setMainTexture(std::move(texture));
        }
        return material;
    }

    // Position and angles are relative to the parent. A null parent leaves the object at the top
    // level, where they are the world's.
    SceneObject& part(std::string name, SceneObject* parent, std::shared_ptr<const Mesh> mesh,
                      std::shared_ptr<Material> material, Vec3 position, Vec3 euler = Vec3(0.0f)) {
        SceneObject& o = m_world.createObject(std::move(name), parent);
        o.transform().setLocalPosition(position);
        o.transform().setLocalEulerAngles(euler);
        o.addComponent<sky::MeshRenderer>(std::move(mesh), std::move(material));
        return o;
    }

    // An object without a mesh, for other parts to hang from; its heading turns them all together.
    SceneObject& group(std::string name, Vec3 position, float heading = 0.0f) {
        SceneObject& o = m_world.createObject(std::move(name));
        o.transform().setLocalPosition(position);
        o.transform().setLocalEulerAngles(Vec3(0.0f, heading, 0.0f));
        return o;
    }

    World& world() { return m_world; }

private:
    World& m_world;
    std::shared_ptr<const Texture> m_bump;
};

// The arena camera's follow, held inside bounds that start it exactly where the showcase
// frames the scene and keep the floor around the character in view.
void addFollow(SceneObject& camera) {
    auto& follow = camera.addComponent<Camera_InGame>();
    // Height and the near z bound are read from the camera, so it must have been placed first.
    // With the camera at z -11.5 the follow runs from -11.5 to -6, and from -6 to 6 across. The
    // entries put the lower bound first, and each slot gets the same pair.
    follow.camPosY = camera.transform().position().y;
    follow.xMaxMin.fill(Vec2(-6.0f, 6.0f));
    follow.zMaxMin.fill(Vec2(camera.transform().position().z, -6.0f));
}

// Sets the fog, the ambient light and the camera. The sun comes from addSun, and the camera's
// follow is added separately once its position is known.
SceneObject& addLookAndLight(World& world) {
    sky::RenderSettings& look = world.render().settings();
    look.fog = true;
    look.fogColour = rgb(0.80f, 0.90f, 1.0f);
    look.fogStart = 14.0f;
    look.fogEnd = 46.0f;
    look.ambientLight = rgb(0.50f, 0.52f, 0.60f);
    // The background matches the fog, so whatever the fog swallows blends into it.
    look.clearColour = look.fogColour;

    SceneObject& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition(Vec3(0.0f, 7.5f, -11.5f));
    camera.transform().lookAt(Vec3(0.0f, 1.2f, 1.5f));
    auto& eye = camera.addComponent<sky::Camera>();
    eye.fieldOfView = 50.0f;
    eye.narrowestAspect = 16.0f / 9.0f;
    return camera;
}

// The light is returned because the shadow projectors need to point at it.
sky::Light& addSun(World& world) {
    SceneObject& sun = world.createObject("Directional Light");
    sun.transform().setRotation(sky::euler(55.0f, -35.0f, 0.0f));
    auto& light = sun.addComponent<sky::Light>();
    light.colour = rgb(1.0f, 0.96f, 0.88f);
    light.intensity = 1.1f;
    return light;
}

void addSolid(SceneObject& object, Vec3 size, Vec3 center = Vec3(0.0f)) {
    auto& solid = object.addComponent<sky::BoxCollider>();
    solid.size = size;
    solid.center = center;
}

void addArena(Builder& b) {
    auto floorMesh = Mesh::plane(Vec2(24.0f), 8);
    auto floorMaterial = b.toon(rgb(1.0f, 1.0f, 1.0f), 0.1f);
    floorMaterial->setMainTexture(floorTiles());
    floorMaterial->setTextureScale(Material::kMainTexture, Vec2(6.0f));
    SceneObject& floor = b.part("stage_floor", nullptr, floorMesh, floorMaterial, Vec3(0.0f));
    floor.component<sky::MeshRenderer>().setCastShadows(false);
    auto& receiver = floor.addComponent<sky::ShadowReceiver>();
    // The receiver uses the very mesh that is drawn, so shadows land on the visible surface.
    receiver.meshTree = floorMesh;
    receiver.material->setColour(Material::kShadowColour, Color{0.12f, 0.2f, 0.1f, 0.45f});

    // Low walls on three sides keep the eye on the floor without hiding it.
    const Vec3 wallSize(24.0f, 1.0f, 0.8f);
    const Vec3 sideWallSize(0.8f, 1.0f, 24.0f);
    auto wall = Mesh::roundedBox(wallSize, 0.25f);
    auto sideWall = Mesh::roundedBox(sideWallSize, 0.25f);
    auto wallMaterial = b.toon(rgb(0.98f, 0.72f, 0.38f), 0.3f);
    // Each wall's collider takes the size its mesh was made with, so a change to one size constant
    // keeps the two together. At half its height above zero, a wall stands on the floor.
    addSolid(b.part("wall_back", nullptr, wall, wallMaterial, Vec3(0.0f, 0.5f, 12.0f)), wallSize);
    addSolid(b.part("wall_left", nullptr, sideWall, wallMaterial, Vec3(-12.0f, 0.5f, 0.0f)),
             sideWallSize);
    addSolid(b.part("wall_right", nullptr, sideWall, wallMaterial, Vec3(12.0f, 0.5f, 0.0f)),
             sideWallSize);
    // Unseen, where the floor leaves the camera's view, so the character never runs out of it.
    SceneObject& edge = b.world().createObject("edge_front");
    // With a depth of 0.8 around z -5.5, the face towards the arena lies at z -5.1. The hero
    // starts at z -1.5, well inside it.
    edge.transform().setPosition(Vec3(0.0f, 0.5f, -5.5f));
    addSolid(edge, wallSize);

    // Unlit backdrop: a sky dome behind everything and far, flat hills.
    SceneObject& dome = b.part("bg_sky", nullptr, Mesh::plane(Vec2(160.0f, 60.0f)),
                               b.unlit(rgb(1.0f, 1.0f, 1.0f), skyGradient()),
                               Vec3(0.0f, 18.0f, 60.0f), Vec3(-90.0f, 0.0f, 0.0f));
    dome.component<sky::MeshRenderer>().setCastShadows(false);
    auto hill = Mesh::cone(9.0f, 7.0f, 7);
    const Color hillColours[] = {rgb(0.55f, 0.72f, 0.85f), rgb(0.62f, 0.78f, 0.9f)};
    for (int i = 0; i < 5; ++i) {
        // The hills stand at x -32, -16, 0, 16 and 32. Even ones are darker and at z 40, odd ones
        // paler and at z 46, which adds depth. One mesh serves them all, and 20 degrees more turn
        // for each shows a different side of it.
        const float x = -32.0f + float(i) * 16.0f;
        SceneObject& h =
            b.part("bg_hill_" + std::to_string(i), nullptr, hill, b.unlit(hillColours[i % 2]),
                   Vec3(x, 3.0f, 40.0f + float(i % 2) * 6.0f), Vec3(0.0f, float(i) * 20.0f, 0.0f));
        h.component<sky::MeshRenderer>().setCastShadows(false);
    }
}

// The little hero: a round capsule body with a head, a beak and a cap.
SceneObject& addCharacter(Builder& b, Vec3 position) {
    SceneObject& hero = b.group("player01", position, kHeroHeading);
    auto skin = b.toon(rgb(1.0f, 0.88f, 0.3f), 0.6f);
    // The head hangs from the body, and the beak, cap and eyes from the head, so moving the body
    // carries the whole figure.
    SceneObject& body = b.part("joint_body", &hero, Mesh::capsule(0.42f, 1.1f, 14, 6), skin,
                               Vec3(0.0f, 0.55f, 0.0f));
    SceneObject& head =
        b.part("joint_head", &body, Mesh::sphere(0.38f, 14, 10), skin, Vec3(0.0f, 0.7f, 0.0f));
    b.part("beak", &head, Mesh::cone(0.12f, 0.28f, 8), b.toon(rgb(1.0f, 0.5f, 0.15f)),
           Vec3(0.0f, -0.05f, 0.42f), Vec3(90.0f, 0.0f, 0.0f));
    b.part("cap", &head, Mesh::cylinder(0.3f, 0.16f, 12), b.toon(rgb(0.9f, 0.25f, 0.35f)),
           Vec3(0.0f, 0.32f, 0.0f));
    for (const float side : {-0.14f, 0.14f}) {
        b.part("eye", &head, Mesh::sphere(0.07f, 8, 6), b.unlit(rgb(0.1f, 0.1f, 0.15f)),
               Vec3(side, 0.08f, 0.33f));
    }
    // The bob goes on the body and not on the hero's root. The root is what the controls steer,
    // and a bob there would write the starting position back every frame.
    body.addComponent<ShowcaseMotion>().bobHeight = 0.08f;
    return hero;
}

// The loader wants a library that outlives what it builds: the robots' clips.
const sky::ClipLibrary& showcaseClips(World& world) {
    // Filled on the first call, from that world's asset folder, and kept for the rest of the run.
    // Scenes built later share it.
    static const sky::ClipLibrary clips = [&world] {
        sky::ClipLibrary library;
        library.loadFile((world.platform().assetDir / "clips" / "robots.json").string());
        library.loadFile((world.platform().assetDir / "clips" / "pool_fx.json").string());
        return library;
    }();
    return clips;
}

// Takes a key of the robot templates the showcase has no use for.
template <class T> auto skipped(std::string key) {
    // The key is captured by value because the lambda is kept by the registry after this function
    // has returned. The empty function it gives back leaves nothing to set on the part.
    return [key](sky::JsonFields& f, const sky::ContentContext&) -> std::function<void(T&)> {
        f.raw(key);
        return {};
    };
}

// Takes a path key into a member of the showcase's stand-in.
template <class T> auto pathInto(std::string key, std::string T::*member) {
    // Works in two stages: the outer lambda reads the path from the template's fields, and the
    // inner one writes it into a part. Both hold their own copies, since neither the argument nor
    // the optional lives long enough. When the field gives no string there is no setter, and the
    // member keeps its empty default.
    return
        [key, member](sky::JsonFields& f, const sky::ContentContext&) -> std::function<void(T&)> {
            const std::optional<std::string> path = f.string(key);
            if (!path) {
                return {};
            }
            return [member, path = *path](T& part) { part.*member = path; };
        };
}

// The propeller and the track, moving as the robots' own parts do.
class ShowcaseSpin : public ShowcaseMotion {
public:
    ShowcaseSpin() { spinSpeed = 100.0f; }
};

class ShowcaseRoll : public ShowcaseMotion {
public:
    ShowcaseRoll() { scrollSpeed = Vec2(0.15f, 0.0f); }
};

// The robots' and the pools' templates as the arena has them, the robots' behaviours and
// moving parts replaced by the showcase's own: no round runs here.
void loadRobots(World& world) {
    // One known name stands for the whole set: if bot_01 is there, both files have been loaded
    // into this world and are not loaded again.
    if (world.hasTemplate("bot_01")) {
        return;
    }
    sky::ComponentRegistry registry;
    RegisterArenaComponents(registry);
    for (int type = 1; type <= 5; ++type) {
        // These bindings follow RegisterArenaComponents so that the names end up on the showcase's
        // classes, while the rest of the arena's components stay as registered. The names run from
        // Bot01_AI to Bot05_AI.
        auto robot = registry.bind<ShowcaseRobot>("Bot0" + std::to_string(type) + "_AI");
        // The two paths kept are the ones ShowcaseRobot uses: next() lights the muzzle through
        // one, and start() switches on the child named by the other.
        robot.custom("particleShootLight", "path", "none",
                     pathInto<ShowcaseRobot>("particleShootLight", &ShowcaseRobot::muzzlePath));
        robot.custom("ao_object", "path", "none",
                     pathInto<ShowcaseRobot>("ao_object", &ShowcaseRobot::shadePath));
        // One list covers all five types. A key added to a robot's behaviour in the templates
        // needs an entry here too if ShowcaseRobot does not use it.
        for (const char* key : {"meshRenderer", "thisMesh", "rocket_particles", "rocket_light",
                                "sparkBase", "shoot01Fx", "shoot02Fx", "groundImpact", "rocketFX",
                                "hitImpact", "moveSpeed", "botLookSmoothSpeed", "animBlendTime"}) {
            robot.custom(key, "unused here", "none", skipped<ShowcaseRobot>(key));
        }
    }
    registry.bind<ShowcaseEye>("Bot_Eye")
        .custom("flareParticle", "unused here", "none", skipped<ShowcaseEye>("flareParticle"))
        .custom("bot_joint_middle", "unused here", "none",
                skipped<ShowcaseEye>("bot_joint_middle"));
    registry.bind<ShowcaseSpin>("obj_helice_rotate");
    registry.bind<ShowcaseRoll>("obj_bot5_track")
        .custom("bot05Renderer", "unused here", "none", skipped<ShowcaseRoll>("bot05Renderer"));
    sky::TemplateLoader loader(world, showcaseClips(world), registry, world.platform().assetDir);
    loader.loadFile(world.platform().assetDir / "templates" / "robots.json");
    loader.loadFile(world.platform().assetDir / "templates" / "pools.json");
}

// A volley in flight: shots `spacing` apart along the heading from `from`, `count` of them.
void addVolley(World& world, const char* shot, Vec3 from, float heading, int count, float spacing,
               float speed) {
    const sky::Quat turn = sky::euler(0.0f, heading, 0.0f);
    for (int i = 0; i < count; ++i) {
        SceneObject& s = world.instantiate(world.templateNamed(shot), from, turn);
        auto& flight = s.addComponent<ShowcaseShot>();
        flight.speed = speed;
        flight.travelled = 1.0f + spacing * float(i);
    }
}

// Takes a type from 1 to 5, so type 3 becomes the template bot_03. loadRobots must have run on
// this world before.
SceneObject& addRobot(World& world, int type, Vec3 position, float heading) {
    const std::string name = "bot_0" + std::to_string(type);
    return world.instantiate(world.templateNamed(name), position, sky::euler(0.0f, heading, 0.0f));
}

// The on-screen joystick of the round's display, under the camera as the display expects.
SceneObject& addJoystick(World& world, SceneObject& camera) {
    // Loaded on first need, and with the game's own components, unlike the robots, because here
    // the real behaviour is wanted.
    if (!world.hasTemplate(kJoystickTemplate)) {
        sky::TemplateLoader loader(world, showcaseClips(world), GameComponents(),
                                   world.platform().assetDir);
        loader.loadFile(world.platform().assetDir / "templates" / "player_hud.json");
    }
    return world.instantiate(world.templateNamed(kJoystickTemplate), &camera);
}

// The game's own controls steer the character; its capsule is its body's and head's height.
void makeSteerable(World& world, SceneObject& hero, SceneObject& camera) {
    SceneObject& joystick = addJoystick(world, camera);
    const char* chosen = std::getenv("SKYLORN_SCHEME");
    const std::optional<int> scheme = ShowcaseControlScheme(chosen);
    // An unset variable falls back to the gamepad silently; a warning appears just for text that
    // was given and refused, such as 9 or abc.
    if (chosen && !scheme) {
        sky::logWarning(std::string("SKYLORN_SCHEME=") + chosen +
                        " names no control scheme (0 to 5); steering with the gamepad's");
    }
    // Slot 4 is the one whose limits ShowcaseControlScheme checks against, so the two indices must
    // change together. It is written before the Controls component is added.
    DataHolder::op_Settings[4] = scheme.value_or(DataHolder::kControlGamepad);
    // The hero is inactive until the controller, controls and hand-over have their pointers and
    // sizes, then switched on as a whole.
    hero.setActive(false);
    auto& body = hero.addComponent<sky::CharacterController>();
    body.height = 1.9f;
    body.radius = 0.45f;
    // The hero's origin is at its feet, so the capsule is raised by half its height, 0.95, to
    // stand on the floor and not sink halfway into it.
    body.center = Vec3(0.0f, body.height * 0.5f, 0.0f);
    hero.addComponent<Controls>().joystickSprite = &joystick;
    auto& play = hero.addComponent<ShowcasePlay>();
    // Relies on addFollow having put the follow on this camera.
    play.camera = &camera.component<Camera_InGame>();
    play.heading = kHeroHeading;
    hero.setActive(true);
}

void addShadow(World& world, sky::Light& sun, SceneObject& target) {
    auto& projector =
        world.createObject("shadow_" + target.name()).addComponent<sky::LightProjector>();
    // The projector keeps pointers to the sun and to the target's transform, so both have to last
    // as long as it does.
    projector.light = &sun;
    projector.target = &target.transform();
}

// An energy core pulses and sparkles.
void addCore(Builder& b) {
    SceneObject& core = b.part("coreBall", nullptr, Mesh::sphere(0.35f, 12, 8),
                               b.toon(rgb(0.35f, 1.0f, 0.75f), 0.9f), Vec3(2.2f, 0.6f, -2.2f));
    auto& motion = core.addComponent<ShowcaseMotion>();
    // Lifts the core from y 0.6 to 0.9 and back, while the spin turns it once in 4 seconds.
    motion.bobHeight = 0.3f;
    motion.spinSpeed = 90.0f;
    auto& sparks = core.addComponent<sky::ParticleSystem>();
    sparks.startColour = Color{0.5f, 1.0f, 0.8f, 0.9f};
    sparks.startSize = 0.16f;
    sparks.startSpeed = 1.4f;
    sparks.startLifetime = 1.2f;
    sparks.emissionRate = 24.0f;
    sparks.gravity = 0.15f;
    sparks.shape = sky::EmitterShape::Sphere;
    sparks.shapeRadius = 0.3f;
    sparks.endSizeFactor = 0.3f;
    // At 24 a second and 1.2 seconds of life about 29 sparks are alive at once. The opening burst
    // of 20 brings that to 49 at most, so the limit of 60 leaves room; raising the rate or
    // lifetime should come with a higher limit.
    sparks.setMaxParticles(60);
    sparks.emit(20); // already sparkling in the very first frames
}

void addSigns(Builder& b) {
    World& world = b.world();
    // The camera looks down by about 26 degrees, 6.3 units over 13, so a tilt of 30 shows the
    // signs almost square on.
    const sky::Quat facingCamera = sky::euler(30.0f, 0.0f, 0.0f);

    SceneObject& title = world.createObject("txt_title");
    title.transform().setPosition(Vec3(0.0f, 5.0f, 6.0f));
    title.transform().setRotation(facingCamera);
    auto& titleText = title.addComponent<sky::TextLabel>("SKYLORN");
    titleText.characterSize = 1.6f;
    titleText.colour = rgb(1.0f, 1.0f, 1.0f);
    titleText.alignment = sky::TextAlignment::Centre;
    titleText.anchor = sky::TextAnchor::MiddleCentre;

    SceneObject& play = world.createObject("txt_play");
    play.transform().setPosition(Vec3(0.0f, 3.75f, 5.6f));
    play.transform().setRotation(facingCamera);
    auto& playText =
        play.addComponent<sky::TextLabel>("Play · Jogar · Jugar · Jouer · Gioca\n"
                                          "Pontuação · Configuración · Énergie · Velocità");
    playText.characterSize = 0.42f;
    playText.colour = rgb(0.2f, 0.3f, 0.55f);
    playText.alignment = sky::TextAlignment::Centre;
    playText.anchor = sky::TextAnchor::MiddleCentre;

    // A score badge: a tinted sprite with the count beside it.
    SceneObject& badgeObject = world.createObject("icon_score");
    badgeObject.transform().setPosition(Vec3(-7.4f, 5.6f, 5.0f));
    badgeObject.transform().setRotation(facingCamera);
    auto& sprite = badgeObject.addComponent<sky::SpriteRenderer>(badge(), Vec2(0.9f));
    sprite.colour = rgb(0.35f, 1.0f, 0.75f);
    SceneObject& count = world.createObject("txt_score", &badgeObject);
    // As a child of the badge the count shares its place and tilt. The badge reaches 0.45 from its
    // centre, so text starting at 0.65 leaves a gap of 0.2.
    count.transform().setLocalPosition(Vec3(0.65f, 0.0f, 0.0f));
    auto& countText = count.addComponent<sky::TextLabel>("× 12");
    countText.characterSize = 0.6f;
    countText.colour = rgb(1.0f, 1.0f, 1.0f);
    countText.anchor = sky::TextAnchor::MiddleLeft;
}

// Told across the foot of the view, whatever the camera does, when the store cannot keep
// this run's progress.
void addUnsavedNotice(World& world, SceneObject& camera) {
    const sky::KeyValueStore* store = world.platform().store.get();
    // Nothing is shown without a store or when it gives no reason, which is the normal case.
    if (!store || store->unsavedReason().empty()) {
        return;
    }
    SceneObject& notice = world.createObject("txt_unsaved", &camera);
    // Two units in front of the camera and moving with it. If the 50 degree field is measured
    // vertically, the view's lower edge there is about 0.93 below the centre, so text standing on
    // -0.86 sits just inside it.
    notice.transform().setLocalPosition(Vec3(0.0f, -0.86f, 2.0f));
    auto& text = notice.addComponent<sky::TextLabel>(std::string(kUnsavedNotice) + ": " +
                                                     std::string(store->unsavedReason()));
    text.characterSize = 0.045f;
    text.colour = rgb(0.55f, 0.05f, 0.12f);
    text.alignment = sky::TextAlignment::Centre;
    text.anchor = sky::TextAnchor::LowerCentre;
    text.sortingOrder = 100;
}

} // namespace

// Reads a control scheme from text, giving no value both for a null pointer and for text it
// refuses, so a caller who needs to tell these apart must check the pointer itself.
std::optional<int> ShowcaseControlScheme(const char* chosen) {
    if (!chosen) {
        return std::nullopt;
    }
    const std::string_view text(chosen);
    int scheme = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scheme);
    const DataHolder::SettingLimits limits = DataHolder::kSettingLimits[4];
    // The whole text has to be a number within the limits. For 3x the parse stops before the end,
    // empty text and a leading space or plus sign are errors to from_chars, and a number too large
    // for an int is reported as out of range.
    if (error != std::errc() || end != text.data() + text.size() || scheme < limits.min ||
        scheme > limits.max) {
        return std::nullopt;
    }
    return scheme;
}

// The game-services screens over the showcase; until the menus that open them exist,
// SKYLORN_SERVICES_SCREEN=signin, leaderboards or achievements opens one at the start.
void addServiceScreens(World& world, SceneObject& camera) {
    // The view is made even when no screen is asked for at the start, so that one opened later has
    // somewhere to appear.
    world.createObject("service_screens", &camera).addComponent<sky::ServiceScreenView>();
    sky::GameServices* services = world.platform().services.get();
    const char* chosen = std::getenv("SKYLORN_SERVICES_SCREEN");
    if (!services || !chosen) {
        return;
    }
    const std::string_view screen(chosen);
    if (screen == "signin") {
        services->signIn(nullptr);
    } else if (screen == "leaderboards") {
        services->showLeaderboards();
    } else if (screen == "achievements") {
        services->showAchievements();
    } else {
        // An empty variable also ends up here, since it is set but matches none of the names.
        sky::logWarning(std::string("SKYLORN_SERVICES_SCREEN=") + chosen +
                        " names no screen (signin, leaderboards, achievements)");
    }
}

void BuildShowcaseScene(World& world) {
    // A set but empty variable counts as unset. Otherwise the stage view replaces the showcase
    // entirely, and nothing below is built.
    if (const char* view = std::getenv("SKYLORN_VIEW"); view && *view != '\0') {
        BuildStageView(world, view);
        return;
    }
    Builder b(world);
    // The camera and sun come first because later steps take references to them. Robots and
    // volleys need the templates from loadRobots, and makeSteerable needs both the hero and the
    // follow on the camera.
    SceneObject& camera = addLookAndLight(world);
    addFollow(camera);
    sky::Light& sun = addSun(world);
    addArena(b);
    loadRobots(world);
    const std::array<std::pair<Vec3, float>, 5> places{{{Vec3(-4.8f, 0.0f, 1.4f), 160.0f},
                                                        {Vec3(-2.4f, 0.0f, 4.0f), 172.0f},
                                                        {Vec3(0.2f, 0.0f, 2.8f), 182.0f},
                                                        {Vec3(2.7f, 0.0f, 4.2f), 194.0f},
                                                        {Vec3(5.0f, 0.0f, 1.2f), 205.0f}}};
    for (int type = 1; type <= 5; ++type) {
        // Robots and their volleys read the same table, so moving a robot moves its shots too.
        // Type 2 is places[1], as the table counts from 0.
        const auto& [at, heading] = places[std::size_t(type - 1)];
        addShadow(world, sun, addRobot(world, type, at, heading));
    }
    // Type 2's three shots 0.35 s apart, type 4's fan of four, type 5's homing shot.
    addVolley(world, "obj_shootball_01", places[1].first, places[1].second, 3, 3.15f, 9.0f);
    // The spread is added to the robot's heading of 194 degrees, so the four shots fly at 174,
    // 188, 200 and 214, evenly to both sides of where it faces.
    for (const float spread : {-20.0f, -6.0f, 6.0f, 20.0f}) {
        addVolley(world, "obj_shootball_01", places[3].first, places[3].second + spread, 1, 0.0f,
                  9.0f);
    }
    addVolley(world, "obj_shootball_02", places[4].first, places[4].second, 1, 0.0f, 7.0f);
    SceneObject& hero = addCharacter(b, Vec3(0.0f, 0.0f, -1.5f));
    makeSteerable(world, hero, camera);
    addShadow(world, sun, hero);
    addCore(b);
    addSigns(b);
    addUnsavedNotice(world, camera);
    addServiceScreens(world, camera);
}

} // namespace skylorn
