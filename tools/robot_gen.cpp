// Writes the five robot templates, their clips and the camera's shake clips:
//   robot_gen ASSET_DIR
// -> ASSET_DIR/templates/robots.json, ASSET_DIR/clips/robots.json, ASSET_DIR/clips/camera.json
//
// The robots are toys built from the engine's primitive meshes. Every body shell shares the
// robot material (the skin goes on it) and takes its type's tint through vertex colours;
// trim parts keep the type's strong colour whatever the skin. Clips are written as functions
// of time sampled into keys, and every clip of a robot keys every joint channel any of its
// clips moves, so a clip never inherits a pose another clip left behind.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr const char* kToon = "Customizado/Toon Bump Specular";
constexpr const char* kUnlit = "Customizado/BG_Unlit_texture_color";

// The zero defaults carry meaning: a bare {} reads as "no offset" or "no turn" in nodes and in
// position and rotation keys, so a key such as {0.7f, {}} puts a joint back at its rest pose.
// Scales need ones instead, which Node::scale and ClipSet::neutral spell out.
struct V3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
// Multiplies axis by axis and returns a vector; ClipSet::add uses it to apply a clip's scale
// factors to a joint's rest scale.
V3 mul(V3 a, V3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
// The order of the operands sets the sign. fanPlate and trackBelt take the cross product of two
// triangle edges and compare it with the wanted outward direction through dot(); a negative result
// tells them that the triangle is wound the other way round.
V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Alpha defaults to 1, so a colour written with three numbers is opaque, and colour() then leaves
// the fourth number out of the JSON.
struct Rgb {
    float r, g, b, a = 1.0f;
};

// Works in double so that the JSON shows short decimals: 0.62f widened as it stands would print a
// long tail of digits, while 620.0000048 rounds to 620 and divides back to 0.62. A small negative
// such as -0.0004 rounds to minus zero, which compares equal to 0.0 and is replaced by a plain
// zero.
double round3(float v) {
    const double r = std::round(double(v) * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r; // no "-0"
}

// Rounding happens on the way into JSON, so code that reads a vector back out, as the triangle
// helper in trackBelt does, sees thousandths and not the original floats.
Json vec(V3 v) {
    return Json::array({round3(v.x), round3(v.y), round3(v.z)});
}

// An alpha of 1 or more is dropped and gives a list of three numbers; anything lower is written as
// a fourth. The rocket smoke at 0.6 therefore has four entries and the palette colours have three.
Json colour(Rgb c) {
    if (c.a >= 1.0f) {
        return Json::array({round3(c.r), round3(c.g), round3(c.b)});
    }
    return Json::array({round3(c.r), round3(c.g), round3(c.b), round3(c.a)});
}

// ---- Palette -----------------------------------------------------------------------------------

struct Palette {
    Rgb shell;  // tint of the skinned body parts
    Rgb trim;   // the type's own strong colour
    Rgb glow;   // lamps and eye glass
    Rgb accent; // a second trim colour
};

// Neutral colours that belong to no robot type. They stay out of Palette so that joints, barrels
// and metal parts look the same whichever type's palette is in use.
const Rgb kDark{0.24f, 0.26f, 0.32f};
const Rgb kSteel{0.62f, 0.66f, 0.74f};
const Rgb kGlass{0.1f, 0.12f, 0.18f};

// ---- Meshes and materials ----------------------------------------------------------------------

Json withColour(Json mesh, Rgb c) {
    // Takes the mesh by value, so the shape functions below can hand over a temporary and get it
    // back with its colour added as the last entry; ordered_json keeps entries in the order they
    // were inserted.
    mesh["colour"] = colour(c);
    return mesh;
}

// A radius of zero or less selects the plain "box" kind, which has neither radius nor segments;
// any positive radius gives the rounded kind. The radius has to fit the thinnest side: the
// propeller blades are 0.03 thick and use 0.015, exactly half of it.
Json box(V3 size, float radius, Rgb c) {
    if (radius <= 0.0f) {
        return withColour({{"kind", "box"}, {"size", vec(size)}}, c);
    }
    return withColour(
        {{"kind", "roundedBox"}, {"size", vec(size)}, {"radius", round3(radius)}, {"segments", 3}},
        c);
}

// The default subdivision suits body-sized balls. Small parts pass less, such as 10 by 6 for the
// lamps and eyes, and the large shells pass more, up to 20 by 12 for the crawler.
Json sphere(float radius, Rgb c, int segments = 16, int rings = 10) {
    return withColour(
        {{"kind", "sphere"}, {"radius", round3(radius)}, {"segments", segments}, {"rings", rings}},
        c);
}

// The height runs along the mesh's own y axis, which is why a part that should point forward is
// turned 90 degrees about x and one that should lie across the robot 90 degrees about z.
Json cylinder(float radius, float height, Rgb c, int segments = 16) {
    return withColour({{"kind", "cylinder"},
                       {"radius", round3(radius)},
                       {"height", round3(height)},
                       {"segments", segments}},
                      c);
}

Json cone(float radius, float height, Rgb c, int segments = 16) {
    return withColour({{"kind", "cone"},
                       {"radius", round3(radius)},
                       {"height", round3(height)},
                       {"segments", segments}},
                      c);
}

Json capsule(float radius, float height, Rgb c) {
    return withColour({{"kind", "capsule"},
                       {"radius", round3(radius)},
                       {"height", round3(height)},
                       {"segments", 14},
                       {"rings", 4}},
                      c);
}

// The one robot material: the skin is set on it, so it carries no colour of its own.
Json robotMaterial() {
    // The whole object is repeated in each renderer that uses it; the shared name is what ties
    // those copies together, and kTemplateHeader tells readers of the file to rely on that name.
    // The two must be changed together.
    return {{"name", "robot_body"},
            {"shader", kToon},
            {"floats", {{"_Shininess", 0.6}}},
            {"textures",
             {{"_MainTex", "textures/robot_skin0.png"}, {"_Bump", "textures/robot_Bump.png"}}}};
}

// It names no "_MainTex", only a bump map, so the colour of these parts comes from the mesh's
// vertex colour and a change of skin texture has nothing to replace here.
Json trimMaterial() {
    return {{"name", "robot_trim"},
            {"shader", kToon},
            {"floats", {{"_Shininess", 0.45}}},
            {"textures", {{"_Bump", "textures/flat_Bump.png"}}}};
}

// The unlit shader takes no light from the scene, so lamps and eye glass keep the full colour of
// their mesh even on the shaded side of a robot.
Json glowMaterial() {
    return {{"name", "robot_glow"}, {"shader", kUnlit}};
}

// "castShadows" is written only to turn shadows off; leaving it out stands for the usual case and
// keeps the file short. Node::lamp is the caller that passes false, because a glowing part with a
// shadow behind it would look solid.
Json renderer(Json mesh, Json material, bool shadows = true) {
    Json r{{"type", "MeshRenderer"}, {"mesh", std::move(mesh)}, {"material", std::move(material)}};
    if (!shadows) {
        r["castShadows"] = false;
    }
    return r;
}

// ---- Object trees ------------------------------------------------------------------------------

struct Node {
    // The turn is in degrees, one angle per axis. Scale is not a parameter, because most nodes
    // keep ones; part() and lamp() set it afterwards.
    explicit Node(std::string n, V3 at = {}, V3 turn = {})
        : name(std::move(n)), position(at), rotation(turn) {}

    std::string name;
    V3 position;
    V3 rotation;
    V3 scale{1.0f, 1.0f, 1.0f};
    bool active = true;
    // A negative layer means "not set", and toJson then leaves the entry out; zero is a real layer
    // and would be written.
    int layer = -1;
    std::string tag;
    std::vector<Json> components;
    // Children are held by value, so the tree owns itself and a copy of a node copies everything
    // under it. Adding a child can move its siblings to a new buffer, while the nodes below a
    // moved sibling stay where they are, since its own vector is handed over whole.
    std::vector<Node> children;

    // The returned reference lasts until the next child is added to the same parent. The robot
    // functions therefore finish one child, with all that hangs from it, before they ask the
    // parent for the next; a reference kept across a second call on that parent may point at freed
    // memory. References to the parent itself are not affected by the call.
    Node& child(std::string childName, V3 at = {}, V3 turn = {}) {
        children.emplace_back(std::move(childName), at, turn);
        return children.back();
    }
    // A child with one mesh.
    Node& part(std::string childName, Json mesh, Json material, V3 at, V3 turn = {},
               V3 size = {1.0f, 1.0f, 1.0f}) {
        // The scale is set on the new node and so also applies to anything later hung below it.
        // Parts that carry children of their own should keep a scale of ones unless the children
        // are meant to be stretched as well.
        Node& n = child(std::move(childName), at, turn);
        n.scale = size;
        n.components.push_back(renderer(std::move(mesh), std::move(material)));
        return n;
    }
    // Use this for the body parts that wear the skin. It differs from trim() only in the material,
    // so choosing the wrong one of the two shows up first when the skin is changed.
    Node& shell(std::string childName, Json mesh, V3 at, V3 turn = {}, V3 size = {1, 1, 1}) {
        return part(std::move(childName), std::move(mesh), robotMaterial(), at, turn, size);
    }
    Node& trim(std::string childName, Json mesh, V3 at, V3 turn = {}, V3 size = {1, 1, 1}) {
        return part(std::move(childName), std::move(mesh), trimMaterial(), at, turn, size);
    }
    // Builds its node by hand instead of through part(), because part() offers no way to switch
    // the shadow off.
    Node& lamp(std::string childName, Json mesh, V3 at, V3 turn = {}, V3 size = {1, 1, 1}) {
        Node& n = child(std::move(childName), at, turn);
        n.scale = size;
        n.components.push_back(renderer(std::move(mesh), glowMaterial(), false));
        return n;
    }

    // Takes a path relative to this node, without the node's own name, and follows it one name at
    // a time: "joint_base/joint_middle" looks for joint_base among the children and then asks that
    // child for the rest. The first child with a matching name decides the outcome, so of several
    // siblings called "wheel" only the first can be reached. A missing name gives null.
    const Node* find(const std::string& path) const {
        const std::size_t slash = path.find('/');
        const std::string head = path.substr(0, slash);
        for (const Node& c : children) {
            if (c.name == head) {
                return slash == std::string::npos ? &c : c.find(path.substr(slash + 1));
            }
        }
        return nullptr;
    }

    // Writes only what differs from a plain node: active, no tag, no layer, at the origin,
    // unturned, scale one. Whoever reads the file has to assume those same defaults. The name
    // comes first and the children last, so a written tree reads from the top down.
    Json toJson() const {
        Json j{{"name", name}};
        if (!active) {
            j["active"] = false;
        }
        if (!tag.empty()) {
            j["tag"] = tag;
        }
        if (layer >= 0) {
            j["layer"] = layer;
        }
        if (position.x != 0.0f || position.y != 0.0f || position.z != 0.0f) {
            j["position"] = vec(position);
        }
        if (rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f) {
            j["rotation"] = vec(rotation);
        }
        // Scale is compared with one and not with zero, since one is its neutral value.
        if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f) {
            j["scale"] = vec(scale);
        }
        if (!components.empty()) {
            j["components"] = components;
        }
        if (!children.empty()) {
            Json list = Json::array();
            for (const Node& c : children) {
                list.push_back(c.toJson());
            }
            j["children"] = list;
        }
        return j;
    }
};

// Puts "type" in front and then copies the settings behind it in the order given, which the
// ordered JSON type keeps. This lets the effects below list nothing but their own values.
Json particles(Json settings) {
    Json p{{"type", "ParticleSystem"}};
    for (auto& [key, value] : settings.items()) {
        p[key] = value;
    }
    return p;
}

// ---- Effects every robot carries ---------------------------------------------------------------

// The soft dark patch under a robot that stands on the floor.
void addGroundShade(Node& root, float size) {
    // The name has to stay "ao_object", because behaviour() refers to it as a direct child of the
    // root. The patch lies 0.03 above the pivot, which is at floor level, so that the two flat
    // surfaces do not share one plane and flicker. Its sorting order of -1 puts it behind the
    // particle effects, whose orders run from 1 to 3.
    Node& shade = root.child("ao_object", {0.0f, 0.03f, 0.0f});
    // Starts switched off; the behaviour component holds the path to it.
    shade.active = false;
    shade.components.push_back({{"type", "MeshRenderer"},
                                {"castShadows", false},
                                {"sortingOrder", -1},
                                {"mesh", {{"kind", "plane"}, {"size", Json::array({size, size})}}},
                                {"material",
                                 {{"shader", kUnlit},
                                  {"blendMode", "AlphaBlend"},
                                  {"colour", colour({0.05f, 0.06f, 0.12f, 0.55f})},
                                  {"textures", {{"_MainTex", "textures/shadow_blob.png"}}}}}});
}

// Exhaust under the feet for the departure, and its glow.
void addRockets(Node& root, float spread) {
    // The turn of 90 degrees about x points the node's +z straight down. Three systems share the
    // node, so switching "rocket_particles" on or off takes the orange flame, its hot core and the
    // smoke together. The flame comes first: 70 particles a second living 0.4 s make 28 alive at
    // once, under the limit of 40, so the stream is not cut short.
    Node& flame = root.child("rocket_particles", {0.0f, 0.12f, 0.0f}, {90.0f, 0.0f, 0.0f});
    flame.active = false;
    flame.components.push_back(particles({{"simulationSpace", "World"},
                                          {"looping", true},
                                          {"emissionRate", 70},
                                          {"maxParticles", 40},
                                          {"shape", "Cone"},
                                          {"shapeAngle", 12},
                                          {"shapeRadius", spread},
                                          {"startSpeed", 7.0},
                                          {"startLifetime", 0.4},
                                          {"startSize", 0.7},
                                          {"endSizeFactor", 0.15},
                                          {"endAlpha", 0},
                                          {"startColour", colour({1.0f, 0.45f, 0.08f, 0.9f})},
                                          {"texture", "textures/particle_glow.png"},
                                          {"blendMode", "AlphaBlend"},
                                          {"sortingOrder", 2}}));
    // The hot core is half as wide as the flame, with a narrower cone and a shorter life, and is
    // drawn over it through the higher sorting order. 50 a second for 0.22 s is 11 alive, well
    // within 24.
    flame.components.push_back(particles({{"simulationSpace", "World"},
                                          {"looping", true},
                                          {"emissionRate", 50},
                                          {"maxParticles", 24},
                                          {"shape", "Cone"},
                                          {"shapeAngle", 6},
                                          {"shapeRadius", spread * 0.5f},
                                          {"startSpeed", 6.0},
                                          {"startLifetime", 0.22},
                                          {"startSize", 0.45},
                                          {"endSizeFactor", 0.2},
                                          {"endAlpha", 0},
                                          {"startColour", colour({1.0f, 0.9f, 0.55f, 1.0f})},
                                          {"texture", "textures/particle_glow.png"},
                                          {"blendMode", "Additive"},
                                          {"sortingOrder", 3}}));
    // The smoke lives longest and grows to 2.6 times its size while it fades, drawn behind both
    // flames. 18 a second for 1.2 s comes to about 22 alive, close to the limit of 24, so a higher
    // rate or a longer life needs a higher limit too.
    flame.components.push_back(particles({{"simulationSpace", "World"},
                                          {"looping", true},
                                          {"emissionRate", 18},
                                          {"maxParticles", 24},
                                          {"shape", "Cone"},
                                          {"shapeAngle", 25},
                                          {"shapeRadius", spread},
                                          {"startSpeed", 3.0},
                                          {"startLifetime", 1.2},
                                          {"startSize", 0.8},
                                          {"endSizeFactor", 2.6},
                                          {"endAlpha", 0},
                                          {"startColour", colour({0.72f, 0.72f, 0.78f, 0.6f})},
                                          {"texture", "textures/particle_dust.png"},
                                          {"blendMode", "AlphaBlend"},
                                          {"sortingOrder", 1}}));
    // A separate node, since the behaviour refers to the glow by its own path. One particle is
    // emitted every 0.12 s and lives 0.2 s, so a new one appears before the old one has gone and
    // the light flickers without going dark; at most two overlap, within the limit of three.
    Node& light = root.child("rocket_light", {0.0f, 0.25f, 0.0f});
    light.active = false;
    light.components.push_back(particles({{"simulationSpace", "Local"},
                                          {"looping", true},
                                          {"duration", 0.12},
                                          {"emissionRate", 0},
                                          {"burstCount", 1},
                                          {"maxParticles", 3},
                                          {"startSpeed", 0},
                                          {"startLifetime", 0.2},
                                          {"startSize", 3.2},
                                          {"endSizeFactor", 0.85},
                                          {"endAlpha", 0.6},
                                          {"startColour", colour({1.0f, 0.5f, 0.12f, 0.8f})},
                                          {"texture", "textures/particle_glow.png"},
                                          {"blendMode", "Additive"},
                                          {"sortingOrder", 3}}));
}

// The flash at the muzzle; it switches itself off again.
void addMuzzleLight(Node& at, V3 position, Rgb c) {
    // The path given to behaviour() as the muzzle must end in this name. Where the node hangs
    // decides what it follows: under robot 1's gun it moves with the recoil, while under robot 5's
    // separate shoot point it stays put.
    Node& fx = at.child("fx_shootLight", position);
    fx.active = false;
    // The delay has to outlast both bursts below. The longer one emits for 0.1 s and its sparks
    // live 0.18 s, so the last is gone by 0.28 s, just before the node goes off at 0.3 s.
    fx.components.push_back({{"type", "SelfDeactive"}, {"timeToDeactive", 0.3}});
    fx.components.push_back(particles({{"simulationSpace", "Local"},
                                       {"looping", false},
                                       {"duration", 0.1},
                                       {"emissionRate", 0},
                                       {"burstCount", 1},
                                       {"maxParticles", 1},
                                       {"startSpeed", 0},
                                       {"startLifetime", 0.16},
                                       {"startSize", 1.7},
                                       {"endSizeFactor", 0.4},
                                       {"endAlpha", 0},
                                       {"startColour", colour(c)},
                                       {"texture", "textures/particle_glow.png"},
                                       {"blendMode", "Additive"},
                                       {"sortingOrder", 3}}));
    // The sparks move in world space, so they fly on from where the shot left even if the gun
    // turns away; the flash above stays in the gun's own space. The burst and the limit are both 7
    // and should be changed together.
    fx.components.push_back(particles({{"simulationSpace", "World"},
                                       {"looping", false},
                                       {"duration", 0.1},
                                       {"emissionRate", 0},
                                       {"burstCount", 7},
                                       {"maxParticles", 7},
                                       {"shape", "Cone"},
                                       {"shapeAngle", 30},
                                       {"startSpeed", 4.0},
                                       {"startLifetime", 0.18},
                                       {"startSize", 0.2},
                                       {"endSizeFactor", 0.3},
                                       {"startColour", colour({1.0f, 0.9f, 0.6f})},
                                       {"texture", "textures/particle_spark.png"},
                                       {"blendMode", "Additive"},
                                       {"sortingOrder", 3}}));
}

// Sparks and a thin smoke of a robot one hit from its end.
void addSparks(Node& at, V3 position) {
    // behaviour() expects this node at "joint_base/fx_sparks" when its damage flag is set, so the
    // flag and a call of this function on joint_base go together. Robots 2 to 5 have both and
    // robot 1 has neither.
    Node& fx = at.child("fx_sparks", position);
    fx.active = false;
    fx.components.push_back(particles({{"simulationSpace", "World"},
                                       {"looping", true},
                                       {"emissionRate", 22},
                                       {"maxParticles", 24},
                                       {"shape", "Sphere"},
                                       {"shapeRadius", 0.25},
                                       {"startSpeed", 2.6},
                                       {"startLifetime", 0.5},
                                       {"startSize", 0.32},
                                       {"endSizeFactor", 0.2},
                                       {"gravity", 0.7},
                                       {"startColour", colour({1.0f, 0.75f, 0.2f})},
                                       {"texture", "textures/particle_spark.png"},
                                       {"blendMode", "Additive"},
                                       {"sortingOrder", 2}}));
    // The slightly negative gravity lets the smoke drift upwards while the sparks above, at 0.7,
    // fall. 5 a second for 1.4 s keeps 7 alive, under the limit of 10.
    fx.components.push_back(particles({{"simulationSpace", "World"},
                                       {"looping", true},
                                       {"emissionRate", 5},
                                       {"maxParticles", 10},
                                       {"shape", "Sphere"},
                                       {"shapeRadius", 0.2},
                                       {"startSpeed", 0.9},
                                       {"startLifetime", 1.4},
                                       {"startSize", 0.5},
                                       {"endSizeFactor", 2.4},
                                       {"endAlpha", 0},
                                       {"gravity", -0.08},
                                       {"startColour", colour({0.25f, 0.25f, 0.3f, 0.5f})},
                                       {"texture", "textures/particle_dust.png"},
                                       {"blendMode", "AlphaBlend"},
                                       {"sortingOrder", 1}}));
}

// An eye whose glow the robot's heading brightens: Bot_Eye writes the flare's colour, so the
// flare renews its few particles quickly.
void addEye(Node& at, std::string name, V3 position, float size, const std::string& jointPath,
            const std::string& ownPath) {
    // ownPath repeats the place of the new node as seen from the root, because the component names
    // its flare by path; it must follow any renaming of the parents or of the eye. jointPath names
    // the joint whose heading counts.
    Node& eye = at.child(std::move(name), position);
    // The start colour is black and the blending additive, so the flare adds nothing to the
    // picture until Bot_Eye gives it a colour. 30 a second living 0.14 s is about 4 alive, so a
    // new colour has replaced the old one after 0.14 s.
    eye.components.push_back(particles({{"simulationSpace", "Local"},
                                        {"looping", true},
                                        {"emissionRate", 30},
                                        {"maxParticles", 6},
                                        {"startSpeed", 0},
                                        {"startLifetime", 0.14},
                                        {"startSize", size},
                                        {"endSizeFactor", 1.0},
                                        {"endAlpha", 0.7},
                                        {"startColour", colour({0.0f, 0.0f, 0.0f})},
                                        {"texture", "textures/particle_glow.png"},
                                        {"blendMode", "Additive"},
                                        {"sortingOrder", 2}}));
    eye.components.push_back(
        {{"type", "Bot_Eye"}, {"flareParticle", ownPath}, {"bot_joint_middle", jointPath}});
}

// Both sizes are measured on the standing robot in its rest pose, with the pivot on the floor
// between the feet.
struct RobotShape {
    float height;
    float radius;
};

// Starts a robot's tree with the components each type needs: controller, trigger and clip player.
// The caller adds its behaviour component and then the parts.
Node robotRoot(const std::string& name, RobotShape shape, std::vector<std::string> clips) {
    Node root(name);
    root.tag = "bot";
    // A capsule shorter than its width is a ball round its centre; kept at least as tall as
    // wide, its bottom stays at the pivot, so a robot on the floor stands on it.
    const float height = std::max(shape.height, 2.0f * shape.radius);
    // The centre sits at half the height, so the capsule reaches down exactly to the pivot. For
    // the tank, 1.5 high with a radius of 0.86, the height becomes max(1.5, 1.72) = 1.72 and the
    // centre 0.86. Robot 1, at 1.45 and 0.55, is already taller than its width of 1.1 and stays as
    // given.
    root.components.push_back({{"type", "CharacterController"},
                               {"center", vec({0.0f, height * 0.5f, 0.0f})},
                               {"height", round3(height)},
                               {"radius", round3(shape.radius)},
                               {"stepOffset", 0.3},
                               {"skinWidth", 0.02}});
    // The trigger wraps the body, where the shots fly.
    root.components.push_back({{"type", "CapsuleCollider"},
                               {"isTrigger", true},
                               {"center", vec({0.0f, shape.height * 0.5f, 0.0f})},
                               {"radius", round3(shape.radius + 0.12f)},
                               {"height", round3(shape.height + 0.1f)}});
    // These names must be the ones the robot function gives to ClipSet::clip further down. The two
    // lists are written separately, so adding a clip means adding it in both places.
    root.components.push_back({{"type", "ClipPlayer"}, {"clips", clips}});
    return root;
}

// The behaviour component with the robot's own objects and sounds.
Json behaviour(int type, const std::string& body, const std::string& muzzle, bool damage) {
    // The object entries are paths from the robot's root. "ao_object", "rocket_particles" and
    // "rocket_light" are fixed here, so each robot has to call addGroundShade and addRockets on
    // its root. The body and muzzle paths differ from type to type and are passed in; type 1 gives
    // the component name "Bot01_AI".
    Json b{{"type", "Bot0" + std::to_string(type) + "_AI"},
           {"meshRenderer", Json::array({body})},
           {"thisMesh", body},
           {"shoot01Fx", "shoot01Fx.ogg"},
           {"groundImpact", "groundImpact.ogg"},
           {"rocketFX", Json::array({"rocket01.ogg", "rocket02.ogg"})},
           {"particleShootLight", muzzle},
           {"ao_object", "ao_object"},
           {"rocket_particles", "rocket_particles"},
           {"rocket_light", "rocket_light"}};
    // Without the flag the entries are left out altogether and not written empty, so no path
    // points at a spark node that the tree lacks.
    if (damage) {
        b["sparkBase"] = "joint_base/fx_sparks";
        b["hitImpact"] = Json::array({"hitImpact01.ogg", "hitImpact02.ogg"});
    }
    return b;
}

// ---- Clips -------------------------------------------------------------------------------------

enum class Channel { Position, Rotation, Scale };

// These words become the keys inside a joint's entry in the clip file. The final return covers a
// value outside the enum, which the switch would otherwise let fall off the end of the function.
const char* channelName(Channel c) {
    switch (c) {
    case Channel::Position:
        return "position";
    case Channel::Rotation:
        return "rotation";
    case Channel::Scale:
        return "scale";
    }
    return "";
}

// One clip while it is being built. The times and the length are seconds of clip time; where a
// remark gives a playback speed, real time is the clip time divided by that speed.
struct ClipDef {
    std::string name;
    float length;
    std::string wrap;
    // joint -> channel -> keys [t, x, y, z]
    std::map<std::string, std::map<Channel, std::vector<std::array<float, 4>>>> keys;
};

// Values given to a clip are changes from the joint's rest pose: an offset for positions,
// angles added for rotations, factors for scale.
class ClipSet {
public:
    // Keeps a reference to the tree, so the root must outlive the set. Rest poses are read at the
    // moment a key is added, which is why the robot functions finish their nodes before they start
    // on the clips; a node moved later would leave its earlier keys at the old pose.
    explicit ClipSet(const Node& root) : m_root(root) {}

    // The reference points into a vector and holds only until the next clip is added. Each clip
    // below is written in a block of its own, so its reference ends before the following call.
    ClipDef& clip(std::string name, float length, std::string wrap) {
        m_clips.push_back(ClipDef{std::move(name), length, std::move(wrap), {}});
        return m_clips.back();
    }

    // Samples f over the clip's length in `samples` steps (samples + 1 keys).
    void curve(ClipDef& c, const std::string& joint, Channel channel, int samples,
               const std::function<V3(float t)>& f) {
        // A second call for the same joint and channel in one clip replaces the first, because the
        // list is cleared; movements do not add up across calls. To combine two, sum them inside
        // one function, as the two kicks of a shot do.
        auto& list = c.keys[joint][channel];
        list.clear();
        for (int i = 0; i <= samples; ++i) {
            // `samples` must be at least 1. A clip of 0.8 s with 8 samples gets nine keys 0.1 s
            // apart, the last exactly at the end. A sine needs enough of them: two cycles over 8
            // samples leave four per cycle, which still meet each peak and each zero.
            const float t = c.length * float(i) / float(samples);
            add(list, joint, channel, t, f(t));
        }
    }

    // Keys at the given times, eased between by the player's linear interpolation.
    void keys(ClipDef& c, const std::string& joint, Channel channel,
              const std::vector<std::pair<float, V3>>& at) {
        // The keys are written in the order given and are not sorted, so the times have to rise.
        // As with curve(), an earlier list for the same channel of the clip is dropped.
        auto& list = c.keys[joint][channel];
        list.clear();
        for (const auto& [t, v] : at) {
            add(list, joint, channel, t, v);
        }
    }

    // Works in two passes, since no clip can be written before the channels of all the others are
    // known. It adds the missing keys to the clips themselves and so cannot be const.
    Json toJson() {
        std::map<std::string, std::set<Channel>> used;
        for (const ClipDef& c : m_clips) {
            for (const auto& [joint, channels] : c.keys) {
                for (const auto& [channel, list] : channels) {
                    used[joint].insert(channel);
                }
            }
        }
        Json out = Json::array();
        for (ClipDef& c : m_clips) {
            for (const auto& [joint, channels] : used) {
                for (Channel channel : channels) {
                    // operator[] creates the entry when the clip lacks it, and an empty list then
                    // marks a channel that some other clip moves. It gets one key at time 0
                    // holding the rest pose. Robot 1's falling clip never scales the body, for
                    // example, but the rising clip does, so falling receives the body's rest scale
                    // of (1, 0.92, 0.95).
                    auto& list = c.keys[joint][channel];
                    if (list.empty()) {
                        add(list, joint, channel, 0.0f, neutral(channel));
                    }
                }
            }
            Json joints = Json::object();
            for (const auto& [joint, channels] : c.keys) {
                Json j = Json::object();
                for (const auto& [channel, list] : channels) {
                    Json keyList = Json::array();
                    for (const auto& k : list) {
                        // Times go through the same rounding as values, so keys less than a
                        // millisecond apart could end up at the same time.
                        keyList.push_back(
                            Json::array({round3(k[0]), round3(k[1]), round3(k[2]), round3(k[3])}));
                    }
                    j[channelName(channel)] = keyList;
                }
                joints[joint] = j;
            }
            out.push_back({{"name", c.name},
                           {"length", round3(c.length)},
                           {"wrapMode", c.wrap},
                           {"joints", joints}});
        }
        return out;
    }

private:
    // The change that leaves a joint as it is: factors of one for scale, zeros for what is added.
    // A scale of zeros would shrink the joint to nothing.
    static V3 neutral(Channel channel) {
        return channel == Channel::Scale ? V3{1.0f, 1.0f, 1.0f} : V3{};
    }

    // Both curve() and keys() end here, which makes this the one place where a change turns into a
    // final value. Robot 1's gun rests at (0, -0.08, 0.42); the falling clip's first change of (0,
    // 0.22, -0.1) is stored as (0, 0.14, 0.32).
    void add(std::vector<std::array<float, 4>>& list, const std::string& joint, Channel channel,
             float t, V3 change) {
        const Node* n = m_root.find(joint);
        // A misspelt path stops the whole run. main() writes its files after the five robots are
        // made, so the files on disk are left as they were.
        if (!n) {
            std::cerr << "robot_gen: no joint " << joint << " under " << m_root.name << "\n";
            std::exit(1);
        }
        V3 value;
        switch (channel) {
        case Channel::Position:
            value = n->position + change;
            break;
        case Channel::Rotation:
            value = n->rotation + change;
            break;
        case Channel::Scale:
            // A squash of 0.2 on robot 1's body gives the factors (1.1, 0.8, 1.1); multiplied with
            // the rest scale of (1, 0.92, 0.95) they store (1.1, 0.736, 1.045), so the egg shape
            // is kept while it is pressed down.
            value = mul(n->scale, change);
            break;
        }
        list.push_back({t, value.x, value.y, value.z});
    }

    const Node& m_root;
    std::vector<ClipDef> m_clips;
};

constexpr Channel P = Channel::Position;
constexpr Channel R = Channel::Rotation;
constexpr Channel S = Channel::Scale;

// A sine over the clip, with the phase counted in cycles and not in radians: 0.25 turns it into a
// cosine. A looping clip needs a whole number of cycles, or its last key will not meet its first.
// `length` has to repeat the clip's own length for the same reason.
float wave(float t, float length, float cycles, float phase = 0.0f) {
    return std::sin(2.0f * kPi * (t / length * cycles + phase));
}

// 0 -> 1 -> 0 over [start, start + span], a quick rise and a slower settle.
float kick(float t, float start, float span) {
    // The rise takes the first quarter of the span and is straight; the rest falls off as a
    // square. With a span of 0.3 the peak of 1 comes 0.075 s after the start, and half-way down
    // the settle, at 0.1875 s, the value is 0.5 squared, or 0.25. Outside the span it is exactly
    // zero, so kicks with different starts can be summed.
    const float u = (t - start) / span;
    if (u <= 0.0f || u >= 1.0f) {
        return 0.0f;
    }
    return u < 0.25f ? u / 0.25f : std::pow(1.0f - (u - 0.25f) / 0.75f, 2.0f);
}

// A positive amount flattens and widens, a negative one stretches and thins. Half the change goes
// to each of the two other axes, so the volume stays about the same: 0.2 gives 1.1 x 0.8 x 1.1,
// roughly 0.97. Zero gives plain ones and serves as the rest key of a scale channel.
V3 squash(float amount) {
    return {1.0f + amount * 0.5f, 1.0f - amount, 1.0f + amount * 0.5f};
}

// ---- Robot type 1: the round walker with a blaster in both mitts -------------------------------

const Palette kPalette1{
    {1.0f, 0.9f, 0.8f}, {1.0f, 0.52f, 0.12f}, {1.0f, 0.75f, 0.3f}, {0.98f, 0.85f, 0.25f}};

Node legPair(Node& parent, const Palette& p, float hipX, float hipY, float legLength, float thick,
             V3 footSize) {
    // -1 is the left side, at negative x, and +1 the right. The joint names are fixed because the
    // clips find the legs by them.
    for (const float side : {-1.0f, 1.0f}) {
        Node& leg = parent.child(side < 0 ? "joint_leg_l" : "joint_leg_r", {side * hipX, hipY, 0});
        leg.trim("leg", capsule(thick, legLength, kDark), {0.0f, -legLength * 0.5f + thick, 0.0f});
        // Measured from the hip, the foot's centre is set so that its sole meets the floor. Robot
        // 1 has its hip at 0.42 and a foot 0.16 high, which puts the centre at -0.42 + 0.08 =
        // -0.34, or 0.08 above the floor. The small shift along z leaves more of the foot in front
        // of the ankle than behind it.
        leg.trim("foot", box(footSize, 0.07f, p.trim),
                 {0.0f, -hipY + footSize.y * 0.5f, footSize.z * 0.18f});
    }
    return parent;
}

// Returns the robot's template and the list of its clips, as the four other robot functions do.
// The tree comes first and the clips after it, because the keys are built on the rest poses of the
// finished nodes. Nodes named joint_... are the ones the clips move.
std::pair<Json, Json> robot1() {
    const Palette& p = kPalette1;
    Node root = robotRoot("bot_01", {1.45f, 0.55f},
                          {"bot_01_falling", "bot_01_rising", "bot_01_stand_01", "bot_01_stand_02",
                           "bot_01_stand_03", "bot_01_walk", "bot_01_turn", "bot_01_shoot"});
    root.components.push_back(
        behaviour(1, "joint_base", "joint_base/joint_middle/joint_gun/fx_shootLight", false));
    // The legs hang from the root and not from joint_base, so the body can bob, lean and squash
    // while the feet keep their place. The price is that a jump has to move the legs with keys of
    // their own.
    legPair(root, p, 0.24f, 0.42f, 0.42f, 0.1f, {0.3f, 0.16f, 0.42f});

    Node& base = root.child("joint_base", {0.0f, 0.74f, 0.0f});
    base.components.push_back(
        renderer(sphere(0.5f, p.shell, 18, 12), robotMaterial())); // the egg body
    // The body's mesh sits on the joint itself, so this scale also reaches the belt, head and gun
    // below it. Robot 3 hangs its shell on a child to avoid exactly that.
    base.scale = {1.0f, 0.92f, 0.95f};
    base.trim("belt", cylinder(0.5f, 0.1f, p.trim, 18), {0.0f, -0.16f, 0.0f});
    base.trim("belly_light", cylinder(0.11f, 0.06f, p.accent, 12), {0.0f, 0.02f, 0.46f},
              {90.0f, 0.0f, 0.0f});

    // Carries the head and the gun, so turning this one joint aims both while the body and legs
    // stay as they are. The eye is given the same joint to read its heading from.
    Node& middle = base.child("joint_middle", {0.0f, 0.05f, 0.0f});
    Node& head = middle.trim("head", box({0.66f, 0.44f, 0.56f}, 0.16f, p.trim), {0, 0.5f, 0});
    head.part("visor", box({0.5f, 0.18f, 0.1f}, 0.06f, kGlass), trimMaterial(),
              {0.0f, 0.02f, 0.27f});
    head.lamp("pupil", sphere(0.07f, p.glow, 10, 6), {0.0f, 0.02f, 0.31f});
    head.trim("ear_l", cylinder(0.1f, 0.08f, kSteel, 12), {-0.35f, 0.0f, 0.0f},
              {0.0f, 0.0f, 90.0f});
    head.trim("ear_r", cylinder(0.1f, 0.08f, kSteel, 12), {0.35f, 0.0f, 0.0f}, {0.0f, 0.0f, 90.0f});
    // The joint sits at the foot of the antenna. The rod is 0.32 long and centred 0.16 up, so its
    // lower end stays on the joint and a turn swings the tip, as a real antenna would bend.
    Node& antenna = head.child("joint_antenna", {0.12f, 0.2f, -0.08f});
    antenna.trim("rod", cylinder(0.025f, 0.32f, kDark, 8), {0.0f, 0.16f, 0.0f});
    antenna.lamp("tip", sphere(0.075f, p.trim, 10, 6), {0.0f, 0.34f, 0.0f});
    addEye(head, "eye", {0.0f, 0.02f, 0.36f}, 0.34f, "joint_base/joint_middle",
           "joint_base/joint_middle/head/eye");

    // The blaster and both mitts hang from this joint, so a recoil moves the hands along with the
    // weapon. The pieces line up along z: the barrel ends at 0.36 + 0.15 = 0.51, the muzzle disc
    // is centred at 0.52 and the flash follows at 0.6.
    Node& gun = middle.child("joint_gun", {0.0f, -0.08f, 0.42f});
    gun.trim("blaster", box({0.26f, 0.24f, 0.42f}, 0.08f, p.trim), {0, 0, 0.05f});
    gun.trim("barrel", cylinder(0.08f, 0.3f, kDark, 12), {0.0f, 0.02f, 0.36f}, {90.0f, 0.0f, 0.0f});
    gun.lamp("muzzle", cylinder(0.06f, 0.02f, p.glow, 12), {0.0f, 0.02f, 0.52f},
             {90.0f, 0.0f, 0.0f});
    gun.shell("mitt_l", sphere(0.13f, p.shell, 12, 8), {-0.2f, -0.02f, -0.02f});
    gun.shell("mitt_r", sphere(0.13f, p.shell, 12, 8), {0.2f, -0.02f, -0.02f});
    addMuzzleLight(gun, {0.0f, 0.02f, 0.6f}, {1.0f, 0.65f, 0.2f, 0.9f});

    addGroundShade(root, 1.7f);
    addRockets(root, 0.25f);

    ClipSet clips(root);
    // Paths from the root, built from the node names above. The antenna's path runs through
    // "head", although that is a part and not a joint, because find() needs each step of the way.
    const std::string legL = "joint_leg_l", legR = "joint_leg_r", base_ = "joint_base",
                      mid = "joint_base/joint_middle", gunJ = "joint_base/joint_middle/joint_gun",
                      ant = "joint_base/joint_middle/head/joint_antenna";
    {
        // The length of 0.8 is repeated in each wave() call below, and the two must agree or the
        // loop will jump. The legs swing against each other and are rolled outwards by the same
        // constant angle, mirrored in its sign.
        ClipDef& c = clips.clip("bot_01_falling", 0.8f, "Loop");
        clips.curve(c, legL, R, 8, [&](float t) { return V3{20 + 12 * wave(t, 0.8f, 1), 0, -8}; });
        clips.curve(c, legR, R, 8, [&](float t) { return V3{-6 - 12 * wave(t, 0.8f, 1), 0, 8}; });
        clips.curve(c, base_, R, 8, [&](float t) { return V3{-6, 0, 6 * wave(t, 0.8f, 1)}; });
        clips.curve(c, gunJ, P, 8, [&](float t) {
            return V3{0, 0.22f + 0.04f * wave(t, 0.8f, 2), -0.1f};
        });
        clips.curve(c, gunJ, R, 8, [&](float t) { return V3{-35 + 6 * wave(t, 0.8f, 2), 0, 0}; });
        clips.curve(c, ant, R, 8, [&](float t) { return V3{-25 + 10 * wave(t, 0.8f, 2), 0, 0}; });
    }
    {
        // The robot starts crouched, holds that for 0.18 s, shoots up past its rest height while
        // stretching, dips once and settles. Position and squash use the same key times so that
        // the body is flattest when it is lowest. The final {} keys bring each joint to rest,
        // where the standing clips begin.
        ClipDef& c = clips.clip("bot_01_rising", 0.7f, "Once");
        clips.keys(c, base_, P,
                   {{0, {0, -0.22f, 0}},
                    {0.18f, {0, -0.2f, 0}},
                    {0.38f, {0, 0.08f, 0}},
                    {0.55f, {0, -0.02f, 0}},
                    {0.7f, {}}});
        clips.keys(c, base_, S,
                   {{0, squash(0.2f)},
                    {0.18f, squash(0.16f)},
                    {0.38f, squash(-0.08f)},
                    {0.55f, squash(0.03f)},
                    {0.7f, squash(0)}});
        clips.keys(c, legL, R, {{0, {-52, 0, -6}}, {0.38f, {5, 0, 0}}, {0.7f, {}}});
        clips.keys(c, legR, R, {{0, {-52, 0, 6}}, {0.38f, {5, 0, 0}}, {0.7f, {}}});
        clips.keys(c, legL, P, {{0, {0, -0.16f, 0.06f}}, {0.38f, {}}, {0.7f, {}}});
        clips.keys(c, legR, P, {{0, {0, -0.16f, 0.06f}}, {0.38f, {}}, {0.7f, {}}});
        clips.keys(c, gunJ, P, {{0, {0, -0.12f, 0}}, {0.38f, {0, 0.06f, 0}}, {0.7f, {}}});
        clips.keys(c, ant, R,
                   {{0, {30, 0, 0}}, {0.3f, {-25, 0, 0}}, {0.5f, {12, 0, 0}}, {0.7f, {}}});
    }
    {
        ClipDef& c = clips.clip("bot_01_stand_01", 1.6f, "Loop");
        clips.curve(c, base_, P, 8, [&](float t) { return V3{0, 0.025f * wave(t, 1.6f, 1), 0}; });
        // The sign is opposite to that of the height above, so the body grows taller as it rises
        // and flatter as it sinks, like breathing.
        clips.curve(c, base_, S, 8, [&](float t) { return squash(-0.025f * wave(t, 1.6f, 1)); });
        clips.curve(c, gunJ, P, 8, [&](float t) {
            // The phase of 0.15 lets the gun run ahead of the body by 0.15 of 1.6 s, or 0.24 s, so
            // the two do not move as one stiff piece.
            return V3{0, 0.02f * wave(t, 1.6f, 1, 0.15f), 0};
        });
        clips.curve(c, ant, R, 8, [&](float t) { return V3{8 * wave(t, 1.6f, 2), 0, 0}; });
    }
    {
        ClipDef& c = clips.clip("bot_01_stand_02", 2.0f, "Loop");
        // Two equal keys in a row make a pause: between 0.4 and 0.9 the interpolation has nothing
        // to change. A hold without its second key would drift towards the next pose instead.
        clips.keys(c, mid, R,
                   {{0, {}},
                    {0.4f, {0, -28, 4}},
                    {0.9f, {0, -28, 4}},
                    {1.2f, {0, 24, -4}},
                    {1.7f, {0, 24, -4}},
                    {2.0f, {}}});
        clips.curve(c, base_, P, 8, [&](float t) { return V3{0, 0.02f * wave(t, 2.0f, 2), 0}; });
        // The antenna's keys come 0.05 s after the head's, at 0.45 and 1.25 against 0.4 and 1.2,
        // and then swing back past the middle, so it seems to be dragged along.
        clips.keys(c, ant, R,
                   {{0, {}},
                    {0.45f, {0, 0, 22}},
                    {0.7f, {0, 0, -8}},
                    {1.25f, {0, 0, -22}},
                    {1.5f, {0, 0, 8}},
                    {2.0f, {}}});
    }
    {
        // A little happy hop on the spot.
        ClipDef& c = clips.clip("bot_01_stand_03", 1.2f, "Loop");
        clips.keys(c, base_, P,
                   {{0, {}},
                    {0.15f, {0, -0.08f, 0}},
                    {0.35f, {0, 0.2f, 0}},
                    {0.55f, {0, -0.06f, 0}},
                    {0.75f, {0, 0.01f, 0}},
                    {1.2f, {}}});
        clips.keys(c, base_, S,
                   {{0, squash(0)},
                    {0.15f, squash(0.12f)},
                    {0.35f, squash(-0.1f)},
                    {0.55f, squash(0.1f)},
                    {0.75f, squash(0)},
                    {1.2f, squash(0)}});
        // The legs do not hang from the body, so they need their own lift for the hop to leave the
        // floor. They follow late, from 0.3 s to 0.55 s, while the body is already near its top at
        // 0.35 s.
        clips.keys(c, legL, P,
                   {{0, {}}, {0.3f, {}}, {0.4f, {0, 0.12f, 0}}, {0.55f, {}}, {1.2f, {}}});
        clips.keys(c, legR, P,
                   {{0, {}}, {0.3f, {}}, {0.4f, {0, 0.12f, 0}}, {0.55f, {}}, {1.2f, {}}});
        clips.keys(c, gunJ, P,
                   {{0, {}}, {0.35f, {0, 0.12f, 0}}, {0.6f, {0, -0.04f, 0}}, {1.2f, {}}});
        clips.keys(
            c, ant, R,
            {{0, {}}, {0.35f, {-30, 0, 0}}, {0.55f, {25, 0, 0}}, {0.8f, {-8, 0, 0}}, {1.2f, {}}});
    }
    {
        const float L = 0.8f; // played at twice the speed: a stride every 0.2 s
        ClipDef& c = clips.clip("bot_01_walk", L, "Loop");
        // The two legs take the same wave with opposite signs and are therefore always half a
        // cycle apart.
        clips.curve(c, legL, R, 8, [&](float t) { return V3{32 * wave(t, L, 1), 0, 0}; });
        clips.curve(c, legR, R, 8, [&](float t) { return V3{-32 * wave(t, L, 1), 0, 0}; });
        clips.curve(c, legL, P, 8, [&](float t) {
            // max() keeps the positive half of the wave, so a foot is raised for half the cycle
            // and rests at its normal height for the other half. The right leg uses the negated
            // wave and is raised exactly when the left is not.
            return V3{0, 0.06f * std::max(0.0f, wave(t, L, 1, 0.25f)), 0};
        });
        clips.curve(c, legR, P, 8, [&](float t) {
            return V3{0, 0.06f * std::max(0.0f, -wave(t, L, 1, 0.25f)), 0};
        });
        clips.curve(c, base_, P, 8, [&](float t) {
            // The absolute value doubles the rate: two rises per cycle, one for each step, with
            // the body back at rest height in between.
            return V3{0, 0.05f * std::abs(wave(t, L, 1)), 0};
        });
        // The constant 8 degrees tips the body forward for as long as it walks; the roll swings
        // once per cycle from side to side.
        clips.curve(c, base_, R, 8, [&](float t) { return V3{8, 0, 6 * wave(t, L, 1)}; });
        clips.curve(c, gunJ, P, 8, [&](float t) { return V3{0, 0.03f * wave(t, L, 2), 0}; });
        clips.curve(c, ant, R, 8, [&](float t) { return V3{-14 + 8 * wave(t, L, 2), 0, 0}; });
    }
    {
        // Quick little shuffling steps; the turn starts 1.25 s in, so the loop is long.
        const float L = 2.0f;
        ClipDef& c = clips.clip("bot_01_turn", L, "Loop");
        // Four cycles in 2 s over 16 samples leave four keys per cycle, one every 0.125 s. More
        // cycles would need more samples, or the keys would miss the peaks of the steps.
        clips.curve(c, legL, P, 16, [&](float t) {
            return V3{0, 0.08f * std::max(0.0f, wave(t, L, 4)), 0};
        });
        clips.curve(c, legR, P, 16, [&](float t) {
            return V3{0, 0.08f * std::max(0.0f, -wave(t, L, 4)), 0};
        });
        clips.curve(c, legL, R, 16, [&](float t) {
            return V3{0, 0, -8 * std::max(0.0f, wave(t, L, 4))};
        });
        clips.curve(c, legR, R, 16, [&](float t) {
            return V3{0, 0, 8 * std::max(0.0f, -wave(t, L, 4))};
        });
        clips.curve(c, base_, R, 16, [&](float t) { return V3{0, 0, 5 * wave(t, L, 4)}; });
        clips.curve(c, base_, P, 16, [&](float t) {
            return V3{0, 0.03f * std::abs(wave(t, L, 4)), 0};
        });
    }
    {
        // Two kicks of the blaster, 0.35 s apart, as the two shots leave.
        ClipDef& c = clips.clip("bot_01_shoot", 0.9f, "Once");
        clips.curve(c, gunJ, P, 18, [&](float t) {
            // Two separate kicks in one sum. The first has ended at 0.3 s when the second begins
            // at 0.35 s, so they do not pile up and both shots jolt alike. 18 samples over 0.9 s
            // put a key every 0.05 s, one of them right at the second shot.
            const float k = kick(t, 0.0f, 0.3f) + kick(t, 0.35f, 0.3f);
            return V3{0, 0.03f * k, -0.16f * k};
        });
        // A negative turn about x tips the barrel up. The body's own lean back is added to it,
        // since the gun hangs below joint_base.
        clips.curve(c, gunJ, R, 18, [&](float t) {
            return V3{-22 * (kick(t, 0.0f, 0.3f) + kick(t, 0.35f, 0.3f)), 0, 0};
        });
        clips.curve(c, base_, R, 18, [&](float t) {
            return V3{-7 * (kick(t, 0.0f, 0.35f) + kick(t, 0.35f, 0.35f)), 0, 0};
        });
        clips.curve(c, base_, S, 18, [&](float t) {
            return squash(0.05f * (kick(t, 0.0f, 0.3f) + kick(t, 0.35f, 0.3f)));
        });
        clips.curve(c, ant, R, 18, [&](float t) {
            // Starts 0.02 s after each shot and lasts longer than the gun's kick, so the antenna
            // whips behind the rest. The long span makes its two kicks overlap slightly around 0.4
            // s, where the first has almost died out.
            return V3{20 * (kick(t, 0.02f, 0.4f) + kick(t, 0.37f, 0.4f)), 0, 0};
        });
    }
    return {root.toJson(), clips.toJson()};
}

// ---- Robot type 2: the square-shouldered guard with two arm cannons ----------------------------

const Palette kPalette2{
    {0.86f, 0.92f, 1.0f}, {0.2f, 0.46f, 0.96f}, {0.45f, 0.95f, 1.0f}, {0.95f, 0.95f, 1.0f}};

// Differs from robot 1 in having an arm joint on each side in place of the single gun, and one
// flash between the two cannons. The damage flag is set, which the call of addSparks on joint_base
// answers.
std::pair<Json, Json> robot2() {
    const Palette& p = kPalette2;
    Node root = robotRoot(
        "bot_02", {1.95f, 0.62f},
        {"bot_02_falling", "bot_02_rising", "bot_02_stand_01", "bot_02_walk", "bot_02_shoot"});
    root.components.push_back(
        behaviour(2, "joint_base", "joint_base/joint_middle/fx_shootLight", true));
    legPair(root, p, 0.3f, 0.62f, 0.6f, 0.14f, {0.4f, 0.22f, 0.58f});

    Node& base = root.child("joint_base", {0.0f, 1.0f, 0.0f});
    base.components.push_back(renderer(box({1.1f, 0.78f, 0.78f}, 0.2f, p.shell), robotMaterial()));
    base.trim("chest", box({0.62f, 0.36f, 0.1f}, 0.06f, p.trim), {0.0f, 0.06f, 0.39f});
    base.lamp("chest_light", cylinder(0.08f, 0.04f, p.glow, 12), {0.0f, 0.06f, 0.45f},
              {90.0f, 0.0f, 0.0f});
    base.trim("waist", cylinder(0.42f, 0.2f, kDark, 16), {0.0f, -0.44f, 0.0f});
    addSparks(base, {0.0f, 0.45f, 0.0f});

    Node& middle = base.child("joint_middle", {0.0f, 0.42f, 0.0f});
    Node& head = middle.shell("head", box({0.56f, 0.42f, 0.5f}, 0.14f, p.shell), {0, 0.26f, 0});
    head.lamp("visor", box({0.46f, 0.11f, 0.08f}, 0.04f, p.glow), {0.0f, 0.03f, 0.25f});
    head.trim("crest", box({0.12f, 0.16f, 0.46f}, 0.05f, p.trim), {0.0f, 0.24f, 0.0f});
    addEye(head, "eye", {0.0f, 0.03f, 0.32f}, 0.4f, "joint_base/joint_middle",
           "joint_base/joint_middle/head/eye");
    // Turned to lie across the body, the bar reaches 0.65 to each side, while the shoulder pads
    // around 0.72 have a radius of 0.24. Its ends are thus hidden inside the pads.
    middle.trim("shoulders", cylinder(0.11f, 1.3f, kSteel, 12), {0.0f, -0.02f, 0.0f}, {0, 0, 90});
    for (const float side : {-1.0f, 1.0f}) {
        // Each arm's joint lies at the shoulder and the cannon hangs 0.14 below and ahead of it,
        // so a turn about x swings the whole arm and a move along z slides it back in its pad.
        Node& arm = middle.child(side < 0 ? "joint_arm_l" : "joint_arm_r", {side * 0.72f, 0, 0});
        arm.trim("pad", sphere(0.24f, p.trim, 14, 8), {0.0f, 0.04f, 0.0f}, {}, {1.0f, 0.8f, 1.0f});
        arm.shell("cannon", box({0.26f, 0.26f, 0.66f}, 0.08f, p.shell), {0.0f, -0.14f, 0.26f});
        arm.trim("barrel", cylinder(0.08f, 0.2f, kDark, 12), {0.0f, -0.14f, 0.66f},
                 {90.0f, 0.0f, 0.0f});
        arm.lamp("muzzle", cylinder(0.055f, 0.02f, p.glow, 12), {0.0f, -0.14f, 0.77f},
                 {90.0f, 0.0f, 0.0f});
    }
    // A single flash serves both cannons: it sits on the middle line, at the height of the barrels
    // and a little in front of the muzzles, which are at 0.77.
    addMuzzleLight(middle, {0.0f, -0.14f, 0.85f}, {0.4f, 0.75f, 1.0f, 0.9f});

    addGroundShade(root, 2.0f);
    addRockets(root, 0.3f);

    ClipSet clips(root);
    const std::string legL = "joint_leg_l", legR = "joint_leg_r", base_ = "joint_base",
                      mid = "joint_base/joint_middle", armL = "joint_base/joint_middle/joint_arm_l",
                      armR = "joint_base/joint_middle/joint_arm_r";
    {
        ClipDef& c = clips.clip("bot_02_falling", 1.0f, "Loop");
        clips.curve(c, legL, R, 8, [&](float t) { return V3{14 * wave(t, 1, 1), 0, -10}; });
        clips.curve(c, legR, R, 8, [&](float t) { return V3{-14 * wave(t, 1, 1), 0, 10}; });
        clips.curve(c, armL, R, 8, [&](float t) { return V3{-40 + 8 * wave(t, 1, 2), 0, -25}; });
        clips.curve(c, armR, R, 8, [&](float t) { return V3{-40 - 8 * wave(t, 1, 2), 0, 25}; });
        clips.curve(c, base_, R, 8, [&](float t) {
            // The quarter-cycle shift between the two axes makes the tilt travel round in a
            // circle; with equal phases the body would rock along one slanted line.
            return V3{4 * wave(t, 1, 1, 0.25f), 0, 4 * wave(t, 1, 1)};
        });
    }
    {
        ClipDef& c = clips.clip("bot_02_rising", 0.9f, "Once");
        clips.keys(c, base_, P,
                   {{0, {0, -0.3f, 0}},
                    {0.3f, {0, -0.28f, 0}},
                    {0.55f, {0, 0.05f, 0}},
                    {0.72f, {0, -0.02f, 0}},
                    {0.9f, {}}});
        // The body leans forward while it crouches and tips slightly back as it comes up, then
        // straightens at the end. The last key at 0.9 equals the clip's length, as it does in the
        // other channels.
        clips.keys(c, base_, R,
                   {{0, {18, 0, 0}}, {0.3f, {16, 0, 0}}, {0.6f, {-4, 0, 0}}, {0.9f, {}}});
        clips.keys(c, legL, R,
                   {{0, {-50, 0, -6}}, {0.3f, {-47, 0, -6}}, {0.6f, {0, 0, 0}}, {0.9f, {}}});
        clips.keys(c, legR, R,
                   {{0, {-50, 0, 6}}, {0.3f, {-47, 0, 6}}, {0.6f, {0, 0, 0}}, {0.9f, {}}});
        clips.keys(c, legL, P,
                   {{0, {0, -0.22f, 0.1f}}, {0.3f, {0, -0.2f, 0.1f}}, {0.6f, {}}, {0.9f, {}}});
        clips.keys(c, legR, P,
                   {{0, {0, -0.22f, 0.1f}}, {0.3f, {0, -0.2f, 0.1f}}, {0.6f, {}}, {0.9f, {}}});
        clips.keys(c, armL, R,
                   {{0, {30, 0, -20}}, {0.4f, {20, 0, -15}}, {0.65f, {-20, 0, 0}}, {0.9f, {}}});
        clips.keys(c, armR, R,
                   {{0, {30, 0, 20}}, {0.4f, {20, 0, 15}}, {0.65f, {-20, 0, 0}}, {0.9f, {}}});
    }
    {
        ClipDef& c = clips.clip("bot_02_stand_01", 2.0f, "Loop");
        clips.curve(c, base_, P, 8, [&](float t) { return V3{0, 0.025f * wave(t, 2, 1), 0}; });
        clips.curve(c, armL, R, 8, [&](float t) { return V3{3 * wave(t, 2, 1, 0.2f), 0, 0}; });
        clips.curve(c, armR, R, 8, [&](float t) { return V3{3 * wave(t, 2, 1, 0.2f), 0, 0}; });
        // The head and arms stay still for 0.6 s, glance to one side, hold from 0.9 to 1.5 and
        // return by 1.8; the equal keys at the end give the loop a short rest before it starts
        // again.
        clips.keys(c, mid, R,
                   {{0, {}},
                    {0.6f, {0, 0, 0}},
                    {0.9f, {4, 10, 0}},
                    {1.5f, {4, 10, 0}},
                    {1.8f, {}},
                    {2.0f, {}}});
    }
    {
        // Heavy steps; played at 1.5 it also shuffles the turn on the spot.
        const float L = 1.0f;
        ClipDef& c = clips.clip("bot_02_walk", L, "Loop");
        clips.curve(c, legL, R, 8, [&](float t) { return V3{26 * wave(t, L, 1), 0, 0}; });
        clips.curve(c, legR, R, 8, [&](float t) { return V3{-26 * wave(t, L, 1), 0, 0}; });
        clips.curve(c, legL, P, 8, [&](float t) {
            return V3{0, 0.07f * std::max(0.0f, wave(t, L, 1, 0.25f)), 0};
        });
        clips.curve(c, legR, P, 8, [&](float t) {
            return V3{0, 0.07f * std::max(0.0f, -wave(t, L, 1, 0.25f)), 0};
        });
        clips.curve(c, base_, P, 8, [&](float t) {
            // Taking 0.03 off centres the bob on the rest height: the body moves between -0.03 and
            // +0.03 and is not lifted on average.
            return V3{0, 0.06f * std::abs(wave(t, L, 1)) - 0.03f, 0};
        });
        clips.curve(c, base_, R, 8, [&](float t) {
            return V3{5, 5 * wave(t, L, 1), 4 * wave(t, L, 1)};
        });
        // The arms swing against the leg on their own side, since the left leg uses the positive
        // wave and the left arm the negative one.
        clips.curve(c, armL, R, 8, [&](float t) { return V3{-8 * wave(t, L, 1), 0, 0}; });
        clips.curve(c, armR, R, 8, [&](float t) { return V3{8 * wave(t, L, 1), 0, 0}; });
    }
    {
        // Played at 0.75: the three shots leave at clip times 0, 0.26 and 0.53, right, left,
        // right.
        ClipDef& c = clips.clip("bot_02_shoot", 1.2f, "Once");
        // The shot interval in clip time. At a playback speed of 0.75 it lasts 0.2625 / 0.75 =
        // 0.35 s in the game. A change of the speed or of the firing rate has to be worked back
        // into this number.
        const float s = 0.2625f;
        clips.curve(c, armR, P, 24, [&](float t) {
            // The right arm fires the first and third shot, two intervals apart. Its first kick is
            // over after 0.24 s, long before the next at 0.525 s, so each starts from rest.
            return V3{0, 0, -0.14f * (kick(t, 0, 0.24f) + kick(t, 2 * s, 0.24f))};
        });
        clips.curve(c, armL, P, 24, [&](float t) { return V3{0, 0, -0.14f * kick(t, s, 0.24f)}; });
        clips.curve(c, armR, R, 24, [&](float t) {
            return V3{-16 * (kick(t, 0, 0.3f) + kick(t, 2 * s, 0.3f)), 0, 0};
        });
        clips.curve(c, armL, R, 24, [&](float t) { return V3{-16 * kick(t, s, 0.3f), 0, 0}; });
        // The body answers all three shots. Its kicks last 0.3 s, longer than the interval of
        // 0.2625 s, so each new one begins on the last remains of the one before.
        clips.curve(c, base_, R, 24, [&](float t) {
            return V3{-4 * (kick(t, 0, 0.3f) + kick(t, s, 0.3f) + kick(t, 2 * s, 0.3f)), 0, 0};
        });
        clips.curve(c, base_, P, 24, [&](float t) {
            // A plateau made of two ramps: the body sinks 0.04 during the first 0.1 s, stays down
            // until 0.9 s, when (1.2 - t) / 0.3 drops below one, and is back at rest at 1.2 s.
            return V3{0, -0.04f * std::min(1.0f, t / 0.1f) * std::min(1.0f, (1.2f - t) / 0.3f), 0};
        });
    }
    return {root.toJson(), clips.toJson()};
}

// ---- Robot type 3: the low crawler, a shell on four stubby legs with twin cannons --------------

const Palette kPalette3{
    {0.88f, 1.0f, 0.85f}, {0.3f, 0.74f, 0.3f}, {0.75f, 1.0f, 0.4f}, {0.98f, 0.9f, 0.35f}};

// One row per leg, used twice: to build the nodes and to write the gait. The name therefore stands
// in one place and cannot differ between the two.
struct Leg {
    const char* name;
    V3 at;
    float yaw; // the leg's outward direction is its local +x
    // In cycles, as wave() expects it: legs that share a number receive the same values at the
    // same moment, and 0.5 puts the others half a cycle away.
    float phase;
};
// The yaw follows from the corner the leg stands on. A turn by y takes local +x to (cos y, -sin y)
// in x and z, so -45 degrees gives (0.7, 0.7), the front right, and -135 gives (-0.7, 0.7), the
// front left.
constexpr std::array<Leg, 4> kCrawlerLegs{{{"joint_leg_fl", {-0.42f, 0, 0.38f}, -135.0f, 0.0f},
                                           {"joint_leg_fr", {0.42f, 0, 0.38f}, -45.0f, 0.5f},
                                           {"joint_leg_bl", {-0.42f, 0, -0.38f}, 135.0f, 0.5f},
                                           {"joint_leg_br", {0.42f, 0, -0.38f}, 45.0f, 0.0f}}};

std::pair<Json, Json> robot3() {
    const Palette& p = kPalette3;
    Node root = robotRoot("bot_03", {1.25f, 0.78f},
                          {"bot_03_rising", "bot_03_stand_01", "bot_03_stand_02", "bot_03_shoot"});
    // The body path leads to the child "shell", not to joint_base, because here the skinned mesh
    // is on that child.
    root.components.push_back(behaviour(3, "joint_base/shell", "joint_base/fx_shootLight", true));
    Node& legs = root.child("legs", {0.0f, 0.42f, 0.0f});
    for (const Leg& l : kCrawlerLegs) {
        // The rest yaw turns the whole leg outwards, so one set of part positions along +x fits
        // the four corners. The foot, 0.13 high and centred 0.355 below a hip at 0.42, ends
        // exactly on the floor.
        Node& leg = legs.child(l.name, l.at, {0.0f, l.yaw, 0.0f});
        leg.trim("hip", sphere(0.13f, kDark, 10, 6), {});
        leg.trim("shin", capsule(0.09f, 0.44f, kDark), {0.2f, -0.16f, 0.0f}, {0, 0, 35});
        leg.trim("foot", box({0.3f, 0.13f, 0.24f}, 0.06f, p.trim), {0.33f, -0.355f, 0.0f});
    }

    Node& base = root.child("joint_base", {0.0f, 0.56f, 0.0f});
    // The shell is a child, so the squash of its sphere leaves the parts on it round.
    base.shell("shell", sphere(0.74f, p.shell, 20, 12), {0.0f, 0.0f, 0.0f}, {},
               {1.0f, 0.62f, 1.08f});
    // Stretched by the same 1.08 along z as the shell and slightly wider than it, so the rim
    // stands out evenly all the way round.
    base.trim("rim", cylinder(0.76f, 0.14f, p.trim, 20), {0.0f, -0.06f, 0.0f}, {}, {1, 1, 1.08f});
    base.trim("hatch", cylinder(0.26f, 0.12f, p.trim, 14), {0.0f, 0.46f, -0.06f});
    base.trim("stalk", cylinder(0.05f, 0.3f, kDark, 8), {0.0f, 0.62f, -0.06f});
    Node& periscope =
        base.trim("periscope", box({0.26f, 0.2f, 0.3f}, 0.08f, p.trim), {0, 0.82f, -0.02f});
    periscope.lamp("lens", sphere(0.08f, p.glow, 10, 6), {0.0f, 0.0f, 0.14f});
    // This robot has no joint_middle; the body itself turns, so the eye reads its heading from
    // joint_base.
    addEye(periscope, "eye", {0.0f, 0.0f, 0.2f}, 0.32f, "joint_base", "joint_base/periscope/eye");
    for (const float side : {-1.0f, 1.0f}) {
        Node& gun =
            base.child(side < 0 ? "joint_gun_l" : "joint_gun_r", {side * 0.26f, 0.02f, 0.66f});
        gun.trim("mount", sphere(0.15f, p.trim, 12, 8), {});
        gun.trim("barrel", cylinder(0.085f, 0.42f, kDark, 12), {0.0f, 0.0f, 0.2f},
                 {90.0f, 0.0f, 0.0f});
        gun.lamp("muzzle", cylinder(0.06f, 0.02f, p.glow, 12), {0.0f, 0.0f, 0.42f},
                 {90.0f, 0.0f, 0.0f});
    }
    // The muzzles end at 0.66 + 0.42 = 1.08 in the body's frame; the one flash for both cannons
    // sits just ahead of them at 1.12.
    addMuzzleLight(base, {0.0f, 0.02f, 1.12f}, {0.7f, 1.0f, 0.35f, 0.9f});
    addSparks(base, {0.0f, 0.5f, 0.0f});

    addGroundShade(root, 2.2f);
    addRockets(root, 0.4f);

    ClipSet clips(root);
    const std::string base_ = "joint_base", gunL = "joint_base/joint_gun_l",
                      gunR = "joint_base/joint_gun_r";
    // The crawl never stops, so every clip walks the legs: diagonal pairs in turn.
    const auto gait = [&](ClipDef& c, float cycles, float lift, float swing) {
        for (const Leg& l : kCrawlerLegs) {
            const std::string path = std::string("legs/") + l.name;
            // Eight samples per cycle, so the two cycles used below give 16 steps. The leg's
            // record is captured by value and the rest by reference, which is enough because
            // curve() calls the function before it returns. The cycles have to be whole for the
            // loops to close.
            clips.curve(c, path, R, int(cycles * 8), [&, l](float t) {
                const float w = wave(t, c.length, cycles, l.phase);
                // The changes are added to the leg's rest yaw: with a swing of 20 the front left
                // leg moves between -155 and -115 degrees.
                return V3{0, swing * w,
                          -lift * std::max(0.0f, wave(t, c.length, cycles, l.phase + 0.25f))};
            });
        }
        clips.curve(c, base_, P, int(cycles * 8), [&](float t) {
            return V3{0, 0.03f * std::abs(wave(t, c.length, cycles)), 0};
        });
    };
    {
        ClipDef& c = clips.clip("bot_03_rising", 0.8f, "Once");
        gait(c, 2, 18, 20);
        clips.keys(c, base_, S,
                   {{0, squash(0.22f)},
                    {0.25f, squash(-0.1f)},
                    {0.45f, squash(0.05f)},
                    {0.8f, squash(0)}});
    }
    {
        ClipDef& c = clips.clip("bot_03_stand_01", 1.0f, "Loop");
        gait(c, 2, 18, 22);
        clips.curve(c, base_, R, 8, [&](float t) { return V3{0, 0, 2.5f * wave(t, 1, 2)}; });
    }
    {
        // Also the falling pose: the legs paddle in the air.
        ClipDef& c = clips.clip("bot_03_stand_02", 1.2f, "Loop");
        gait(c, 2, 26, 26);
        clips.curve(c, base_, R, 8, [&](float t) {
            return V3{2 * wave(t, 1.2f, 1), 0, 3 * wave(t, 1.2f, 2)};
        });
        clips.curve(c, gunL, R, 8, [&](float t) { return V3{-6 * wave(t, 1.2f, 1), 0, 0}; });
        clips.curve(c, gunR, R, 8, [&](float t) { return V3{6 * wave(t, 1.2f, 1), 0, 0}; });
    }
    {
        // Played at 0.8: left cannon at clip time 0, right one at 0.28.
        ClipDef& c = clips.clip("bot_03_shoot", 1.0f, "Once");
        gait(c, 2, 12, 16);
        clips.curve(c, gunL, P, 20, [&](float t) { return V3{0, 0, -0.16f * kick(t, 0, 0.3f)}; });
        // The second shot's delay is in clip time: 0.28 at a speed of 0.8 is 0.35 s of play. 20
        // samples over one second give a key every 0.05 s, which keeps the short kicks visible.
        clips.curve(c, gunR, P, 20, [&](float t) {
            return V3{0, 0, -0.16f * kick(t, 0.28f, 0.3f)};
        });
        clips.curve(c, gunL, R, 20, [&](float t) { return V3{-14 * kick(t, 0, 0.35f), 0, 0}; });
        clips.curve(c, gunR, R, 20, [&](float t) { return V3{-14 * kick(t, 0.28f, 0.35f), 0, 0}; });
        clips.curve(c, base_, R, 20, [&](float t) {
            return V3{-5 * (kick(t, 0, 0.35f) + kick(t, 0.28f, 0.35f)), 0, 0};
        });
    }
    return {root.toJson(), clips.toJson()};
}

// A flat fan, an arc of a ring `spread` degrees either side of +z, as face-normal
// triangles: the spread gun's body, which reads as a fan from above.
Json fanPlate(float inner, float outer, float spread, float thickness, Rgb c) {
    // A plain list of positions, three per triangle, with no corner shared, so that each face can
    // have its own flat normal. Eight steps with four quads each and one quad at either end make
    // 34 quads, or 68 triangles and 204 corners.
    Json corners = Json::array();
    const auto add = [&](V3 a, V3 b, V3 d, V3 outward) {
        // The winding is settled here and not by the callers: if the normal that follows from the
        // corner order points against `outward`, two corners are swapped. quad() can thus be
        // called with the same pattern for the top, bottom and sides. Only the direction of
        // `outward` counts, not its length.
        if (dot(cross(b - a, d - a), outward) < 0.0f) {
            std::swap(b, d);
        }
        for (const V3& p : {a, b, d}) {
            corners.push_back(vec(p));
        }
    };
    // a-b and d-e are opposite edges running the same way, and b-d is the diagonal both triangles
    // share. Passing the corners round the outline instead would make the two triangles overlap.
    const auto quad = [&](V3 a, V3 b, V3 d, V3 e, V3 outward) {
        add(a, b, d, outward);
        add(b, e, d, outward);
    };
    const int steps = 8;
    const float h = thickness * 0.5f;
    const auto at = [&](float radius, int i, float y) {
        // Zero points along +z, and i runs from -spread to +spread. With a spread of 64 degrees
        // and 8 steps each piece covers 16 degrees, from -64 to 64.
        const float a = (-spread + 2.0f * spread * float(i) / float(steps)) * kPi / 180.0f;
        return V3{radius * std::sin(a), y, radius * std::cos(a)};
    };
    for (int i = 0; i < steps; ++i) {
        quad(at(inner, i, h), at(outer, i, h), at(inner, i + 1, h), at(outer, i + 1, h), {0, 1, 0});
        quad(at(inner, i, -h), at(outer, i, -h), at(inner, i + 1, -h), at(outer, i + 1, -h),
             {0, -1, 0});
        // The sum of the directions at both ends of the step points to the middle of the curved
        // face. It serves as the outward side for the outer wall and, negated, for the inner one,
        // which faces the centre.
        const V3 out = at(1.0f, i, 0.0f) + at(1.0f, i + 1, 0.0f);
        quad(at(outer, i, h), at(outer, i, -h), at(outer, i + 1, h), at(outer, i + 1, -h), out);
        quad(at(inner, i, h), at(inner, i, -h), at(inner, i + 1, h), at(inner, i + 1, -h),
             out * -1.0f);
    }
    for (const int end : {0, steps}) {
        const V3 side = at(1.0f, end, 0.0f);
        // The cut ends face along the arc, away from the plate: the direction of the end turned by
        // 90 degrees, to one side at the first end and to the other at the last.
        const V3 outward = end == 0 ? V3{-side.z, 0, side.x} : V3{side.z, 0, -side.x};
        quad(at(inner, end, h), at(outer, end, h), at(inner, end, -h), at(outer, end, -h), outward);
    }
    return withColour({{"kind", "triangles"}, {"positions", corners}}, c);
}

// ---- Robot type 4: the long-legged skirmisher with a fan gun and a propeller cap ---------------

const Palette kPalette4{
    {0.95f, 0.88f, 1.0f}, {0.82f, 0.28f, 0.86f}, {1.0f, 0.55f, 0.95f}, {0.35f, 0.95f, 0.85f}};

// Builds its legs here and not with legPair, since they have knees and two segments, but keeps the
// same joint names and turns them at the hip alone.
std::pair<Json, Json> robot4() {
    const Palette& p = kPalette4;
    Node root = robotRoot("bot_04", {1.7f, 0.5f},
                          {"bot_04_falling", "bot_04_rising", "bot_04_stand_01", "bot_04_stand_02",
                           "bot_04_walk", "bot_04_shoot"});
    root.components.push_back(
        behaviour(4, "joint_base", "joint_base/joint_middle/fx_shootLight", true));
    for (const float side : {-1.0f, 1.0f}) {
        Node& leg = root.child(side < 0 ? "joint_leg_l" : "joint_leg_r", {side * 0.2f, 0.74f, 0});
        leg.trim("thigh", capsule(0.075f, 0.42f, kDark), {0.0f, -0.17f, 0.0f});
        leg.trim("knee", sphere(0.1f, p.trim, 10, 6), {0.0f, -0.38f, 0.0f});
        leg.trim("shin", capsule(0.065f, 0.4f, kDark), {0.0f, -0.55f, 0.0f});
        // The hip is at 0.74 and the foot, 0.12 high, is centred 0.68 below it, so the sole is at
        // 0.74 - 0.68 - 0.06 = 0.
        leg.trim("foot", box({0.18f, 0.12f, 0.36f}, 0.05f, p.trim), {0.0f, -0.68f, 0.07f});
    }

    Node& base = root.child("joint_base", {0.0f, 0.92f, 0.0f});
    base.components.push_back(renderer(capsule(0.3f, 0.74f, p.shell), robotMaterial()));
    base.lamp("core", sphere(0.09f, p.glow, 10, 6), {0.0f, 0.0f, 0.28f});
    base.trim("hips", cylinder(0.25f, 0.12f, kDark, 14), {0.0f, -0.3f, 0.0f});
    addSparks(base, {0.0f, 0.35f, 0.0f});

    Node& middle = base.child("joint_middle", {0.0f, 0.08f, 0.0f});
    Node& head = middle.shell("head", sphere(0.27f, p.shell, 16, 10), {0.0f, 0.5f, 0.0f});
    head.lamp("visor", box({0.34f, 0.1f, 0.1f}, 0.04f, p.glow), {0.0f, 0.02f, 0.23f});
    addEye(head, "eye", {0.0f, 0.02f, 0.3f}, 0.3f, "joint_base/joint_middle",
           "joint_base/joint_middle/head/eye");
    // The component sits on the node above the hub and the blades, so both follow it together. No
    // clip keys this node, which leaves its rotation to the component.
    Node& propeller = head.child("propeller", {0.0f, 0.3f, 0.0f});
    propeller.components.push_back({{"type", "obj_helice_rotate"}});
    propeller.trim("hub", cylinder(0.06f, 0.1f, kDark, 10), {});
    propeller.trim("blades", box({0.9f, 0.03f, 0.13f}, 0.015f, p.accent), {0.0f, 0.05f, 0.0f},
                   {0.0f, 0.0f, 6.0f});
    head.trim("cap", sphere(0.2f, p.trim, 14, 8), {0.0f, 0.16f, 0.0f}, {}, {1.0f, 0.6f, 1.0f});

    // The fan gun: barrels where the four shots leave, each turned to its shot's heading.
    Node& gun = middle.child("joint_gun", {0.0f, -0.16f, 0.0f});
    gun.trim("fan", fanPlate(0.2f, 0.56f, 64.0f, 0.12f, p.trim), {});
    // A thinner and slightly larger copy of the fan, lowered by 0.06 to its underside: it runs
    // from -0.08 to -0.04 where the fan ends at -0.06, and so shows as a dark edge.
    gun.trim("fan_rim", fanPlate(0.22f, 0.6f, 66.0f, 0.04f, kDark), {0.0f, -0.06f, 0.0f});
    // Each entry is a position and a yaw, where a positive yaw turns +z towards +x. The yaws are
    // not derived from the positions: the barrel at (0.3, 0.5) lies about 31 degrees off the
    // middle but points only 6 degrees outwards.
    const std::array<std::pair<V3, float>, 4> barrels{{{{0.3f, 0, 0.5f}, 6.0f},
                                                       {{-0.3f, 0, 0.5f}, -6.0f},
                                                       {{0.52f, 0, 0.34f}, 20.0f},
                                                       {{-0.52f, 0, 0.34f}, -20.0f}}};
    int n = 0;
    for (const auto& [at, yaw] : barrels) {
        // The yaw is on this outer node and the 90 degrees that lay the tube flat are on the
        // child, so the two turns do not have to be merged into one set of angles.
        Node& b = gun.child("barrel_" + std::to_string(++n), at, {0.0f, yaw, 0.0f});
        b.trim("tube", cylinder(0.06f, 0.3f, kDark, 10), {}, {90.0f, 0.0f, 0.0f});
        b.lamp("muzzle", cylinder(0.045f, 0.02f, p.glow, 10), {0.0f, 0.0f, 0.16f},
               {90.0f, 0.0f, 0.0f});
    }
    addMuzzleLight(middle, {0.0f, -0.16f, 0.75f}, {1.0f, 0.45f, 0.95f, 0.9f});

    addGroundShade(root, 1.6f);
    addRockets(root, 0.2f);

    ClipSet clips(root);
    const std::string legL = "joint_leg_l", legR = "joint_leg_r", base_ = "joint_base",
                      mid = "joint_base/joint_middle", gunJ = "joint_base/joint_middle/joint_gun";
    {
        // The quickest of the loops, 0.6 s long; the wide swing of 25 degrees and the body's roll
        // share its single cycle.
        ClipDef& c = clips.clip("bot_04_falling", 0.6f, "Loop");
        clips.curve(c, legL, R, 8, [&](float t) { return V3{25 * wave(t, 0.6f, 1), 0, -12}; });
        clips.curve(c, legR, R, 8, [&](float t) { return V3{-25 * wave(t, 0.6f, 1), 0, 12}; });
        clips.curve(c, gunJ, R, 8, [&](float t) { return V3{-25 + 5 * wave(t, 0.6f, 1), 0, 0}; });
        clips.curve(c, base_, R, 8, [&](float t) { return V3{0, 0, 7 * wave(t, 0.6f, 1)}; });
    }
    {
        ClipDef& c = clips.clip("bot_04_rising", 0.7f, "Once");
        clips.keys(c, base_, P,
                   {{0, {0, -0.34f, 0}},
                    {0.2f, {0, -0.3f, 0}},
                    {0.42f, {0, 0.06f, 0}},
                    {0.56f, {0, -0.02f, 0}},
                    {0.7f, {}}});
        // The legs fold forward by 54 degrees while they are also lowered and pushed ahead below,
        // then pass their rest angle by 4 degrees at 0.42 s, the moment the body is highest.
        clips.keys(c, legL, R,
                   {{0, {-54, 0, -6}}, {0.2f, {-51, 0, -6}}, {0.42f, {4, 0, 0}}, {0.7f, {}}});
        clips.keys(c, legR, R,
                   {{0, {-54, 0, 6}}, {0.2f, {-51, 0, 6}}, {0.42f, {4, 0, 0}}, {0.7f, {}}});
        clips.keys(c, legL, P,
                   {{0, {0, -0.3f, 0.16f}}, {0.2f, {0, -0.27f, 0.14f}}, {0.42f, {}}, {0.7f, {}}});
        clips.keys(c, legR, P,
                   {{0, {0, -0.3f, 0.16f}}, {0.2f, {0, -0.27f, 0.14f}}, {0.42f, {}}, {0.7f, {}}});
        clips.keys(c, gunJ, R,
                   {{0, {30, 0, 0}}, {0.3f, {20, 0, 0}}, {0.5f, {-10, 0, 0}}, {0.7f, {}}});
    }
    {
        // The two stands play one after the other: a look round, then a bounce.
        ClipDef& c = clips.clip("bot_04_stand_01", 1.25f, "Once");
        // Starts and ends at rest, which lets the second stand follow without a jump in either
        // direction.
        clips.keys(c, mid, R,
                   {{0, {}},
                    {0.3f, {0, -30, 0}},
                    {0.6f, {0, -30, 0}},
                    {0.9f, {0, 26, 0}},
                    {1.1f, {0, 26, 0}},
                    {1.25f, {}}});
        clips.curve(c, base_, P, 10, [&](float t) { return V3{0, 0.03f * wave(t, 1.25f, 2), 0}; });
    }
    {
        ClipDef& c = clips.clip("bot_04_stand_02", 1.25f, "Once");
        clips.curve(c, base_, P, 10, [&](float t) {
            // One and a half cycles through the absolute value make three dips of 0.07 and still
            // end on zero, so a "Once" clip stops at rest although the cycles are not whole.
            return V3{0, -0.07f * std::abs(wave(t, 1.25f, 1.5f)), 0};
        });
        clips.curve(c, legL, P, 10, [&](float t) {
            return V3{0, -0.05f * std::abs(wave(t, 1.25f, 1.5f)), 0};
        });
        clips.curve(c, legR, P, 10, [&](float t) {
            return V3{0, -0.05f * std::abs(wave(t, 1.25f, 1.5f)), 0};
        });
        clips.curve(c, gunJ, R, 10, [&](float t) {
            return V3{-8 * std::abs(wave(t, 1.25f, 1.5f)), 0, 0};
        });
    }
    {
        const float L = 0.8f; // played at 1.4 while it runs
        ClipDef& c = clips.clip("bot_04_walk", L, "Loop");
        clips.curve(c, legL, R, 8, [&](float t) { return V3{40 * wave(t, L, 1), 0, 0}; });
        clips.curve(c, legR, R, 8, [&](float t) { return V3{-40 * wave(t, L, 1), 0, 0}; });
        clips.curve(c, legL, P, 8, [&](float t) {
            return V3{0, 0.09f * std::max(0.0f, wave(t, L, 1, 0.25f)), 0};
        });
        clips.curve(c, legR, P, 8, [&](float t) {
            return V3{0, 0.09f * std::max(0.0f, -wave(t, L, 1, 0.25f)), 0};
        });
        clips.curve(c, base_, P, 8, [&](float t) {
            return V3{0, 0.07f * std::abs(wave(t, L, 1)) - 0.03f, 0};
        });
        clips.curve(c, base_, R, 8, [&](float t) { return V3{12, 8 * wave(t, L, 1), 0}; });
        // Swings twice per stride, so the gun nods once for each step.
        clips.curve(c, gunJ, R, 8, [&](float t) { return V3{4 * wave(t, L, 2), 0, 0}; });
    }
    {
        // Played at 2: the fan leaves half-way through, at clip time 0.6.
        ClipDef& c = clips.clip("bot_04_shoot", 1.2f, "Once");
        // Push forward, hold, snap back: the equal keys at 0.45 and 0.6 keep the gun drawn until
        // the shot, and the recoil then takes just 0.06 s, half that in the game at double speed.
        // If the moment of the shot changes, the keys at 0.6 and those right after it have to move
        // in all four channels.
        clips.keys(c, gunJ, P,
                   {{0, {}},
                    {0.45f, {0, 0.02f, 0.06f}},
                    {0.6f, {0, 0.02f, 0.06f}},
                    {0.66f, {0, 0.05f, -0.2f}},
                    {0.9f, {0, 0.01f, -0.04f}},
                    {1.2f, {}}});
        clips.keys(c, gunJ, R,
                   {{0, {}},
                    {0.45f, {4, 0, 0}},
                    {0.6f, {4, 0, 0}},
                    {0.66f, {-26, 0, 0}},
                    {0.95f, {-4, 0, 0}},
                    {1.2f, {}}});
        clips.keys(c, base_, P,
                   {{0, {}},
                    {0.45f, {0, -0.08f, 0}},
                    {0.6f, {0, -0.08f, 0}},
                    {0.7f, {0, -0.04f, -0.05f}},
                    {1.2f, {}}});
        clips.keys(c, base_, R, {{0, {}}, {0.6f, {6, 0, 0}}, {0.7f, {-8, 0, 0}}, {1.2f, {}}});
    }
    return {root.toJson(), clips.toJson()};
}

// ---- Robot type 5: the heavy tank with a long cannon and a radar -------------------------------

const Palette kPalette5{
    {1.0f, 0.95f, 0.8f}, {0.96f, 0.7f, 0.12f}, {1.0f, 0.4f, 0.25f}, {0.2f, 0.2f, 0.24f}};

// A tread belt round a stadium in the y-z plane, its u along the belt and its v inside the
// skin's tread band, so the shared robot material draws a tread and scrolling u rolls it.
Json trackBelt(float halfLength, float radius, float width, float thickness) {
    // One point of the belt's outer line with its outward normal and its distance from the start.
    // The distance becomes u, so the tread pattern is spread evenly over the flat runs and the
    // curves.
    struct Sample {
        V3 point;
        V3 normal;
        float along;
    };
    std::vector<Sample> loop;
    const int arcSteps = 8;
    float along = 0.0f;
    V3 last;
    // Adds up straight distances between points, so `along` is the length of the belt as drawn,
    // not that of the perfect curve. The first point has nothing before it and starts at zero.
    const auto add = [&](V3 point, V3 normal) {
        if (!loop.empty()) {
            const V3 d = point - last;
            along += std::sqrt(dot(d, d));
        }
        loop.push_back({point, normal, along});
        last = point;
    };
    // Bottom from back to front (u grows with +z where the belt meets the floor), round the
    // front, top from front to back, round the back.
    add({0, -radius, -halfLength}, {0, -1, 0});
    add({0, -radius, halfLength}, {0, -1, 0});
    // Starts at 1 because the point at i = 0 would be the one just added; the second arc below
    // does the same.
    for (int i = 1; i <= arcSteps; ++i) {
        const float a = -kPi * 0.5f + kPi * float(i) / float(arcSteps);
        add({0, radius * std::sin(a), halfLength + radius * std::cos(a)},
            {0, std::sin(a), std::cos(a)});
    }
    add({0, radius, -halfLength}, {0, 1, 0});
    for (int i = 1; i <= arcSteps; ++i) {
        const float a = kPi * 0.5f + kPi * float(i) / float(arcSteps);
        add({0, radius * std::sin(a), -halfLength + radius * std::cos(a)},
            {0, std::sin(a), std::cos(a)});
    }
    // Two turns of the skin round the loop: 30 ridges, and the wrap stays seamless.
    const float turns = 2.0f;
    const float total = along;
    Json vertices = Json::array();
    std::vector<std::uint32_t> indices;
    // Adds one vertex and returns its index. Each piece of the belt adds its own four, and
    // neighbours share positions and normals instead of indices, so the curve is still shaded
    // smoothly.
    const auto vertex = [&](V3 at, V3 n, float u, float v) {
        vertices.push_back({{"position", vec(at)},
                            {"normal", vec(n)},
                            {"uv", Json::array({round3(u), round3(v)})}});
        return std::uint32_t(vertices.size() - 1);
    };
    // Decides the winding as fanPlate does, but on the rounded positions read back from the JSON,
    // which are the ones the reader of the file will use.
    const auto triangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, V3 n) {
        const auto pos = [&](std::uint32_t i) {
            const Json& p = vertices[i]["position"];
            return V3{p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
        };
        if (dot(cross(pos(b) - pos(a), pos(c) - pos(a)), n) < 0.0f) {
            std::swap(b, c);
        }
        indices.insert(indices.end(), {a, b, c});
    };
    const float half = width * 0.5f;
    const float vLow = 0.025f, vHigh = 0.135f;
    // Outer and inner faces of the belt.
    for (const float side : {1.0f, -1.0f}) {
        const float inset = side > 0 ? 0.0f : thickness;
        for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
            const Sample& s0 = loop[i];
            const Sample& s1 = loop[i + 1];
            const V3 n0 = s0.normal * side, n1 = s1.normal * side;
            const V3 p0 = s0.point - s0.normal * inset, p1 = s1.point - s1.normal * inset;
            const float u0 = s0.along / total * turns, u1 = s1.along / total * turns;
            const std::uint32_t a = vertex(p0 + V3{-half, 0, 0}, n0, u0, vLow);
            const std::uint32_t b = vertex(p0 + V3{half, 0, 0}, n0, u0, vHigh);
            const std::uint32_t c = vertex(p1 + V3{-half, 0, 0}, n1, u1, vLow);
            const std::uint32_t d = vertex(p1 + V3{half, 0, 0}, n1, u1, vHigh);
            // The average of the normals at both ends serves only to choose the winding; the
            // shading uses n0 and n1 as stored in the vertices.
            const V3 n = (n0 + n1) * 0.5f;
            triangle(a, b, c, n);
            triangle(b, d, c, n);
        }
    }
    // The belt's edges.
    for (const float x : {-half, half}) {
        const V3 n{x < 0 ? -1.0f : 1.0f, 0, 0};
        for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
            const Sample& s0 = loop[i];
            const Sample& s1 = loop[i + 1];
            const float u0 = s0.along / total * turns, u1 = s1.along / total * turns;
            const std::uint32_t a = vertex(s0.point + V3{x, 0, 0}, n, u0, 0.005f);
            const std::uint32_t b =
                vertex(s0.point - s0.normal * thickness + V3{x, 0, 0}, n, u0, 0.02f);
            const std::uint32_t c = vertex(s1.point + V3{x, 0, 0}, n, u1, 0.005f);
            const std::uint32_t d =
                vertex(s1.point - s1.normal * thickness + V3{x, 0, 0}, n, u1, 0.02f);
            triangle(a, b, c, n);
            triangle(b, d, c, n);
        }
    }
    // No colour is attached, unlike the meshes made through withColour, so the belt does not take
    // on the type's shell tint.
    return {{"kind", "vertices"}, {"vertices", vertices}, {"indices", indices}};
}

std::pair<Json, Json> robot5() {
    const Palette& p = kPalette5;
    Node root =
        robotRoot("bot_05", {1.5f, 0.86f}, {"bot_05_falling", "bot_05_stand_01", "bot_05_shoot"});
    // Kept in a variable because two entries change before it is added. The mesh list gets the
    // turret as well as the body, since both are skinned shells, while "thisMesh" remains the body
    // alone.
    Json ai =
        behaviour(5, "joint_base", "joint_base/joint_middle/joint_shoot_point/fx_shootLight", true);
    ai["meshRenderer"] = Json::array({"joint_base", "joint_base/joint_middle/turret"});
    ai["shoot02Fx"] = "shoot02Fx.ogg";
    root.components.push_back(ai);

    Node& base = root.child("joint_base", {0.0f, 0.44f, 0.0f});
    base.components.push_back(renderer(box({1.06f, 0.4f, 1.5f}, 0.12f, p.shell), robotMaterial()));
    base.trim("nose", box({0.86f, 0.18f, 0.2f}, 0.06f, p.accent), {0.0f, -0.06f, 0.76f});
    base.lamp("headlight_l", sphere(0.07f, p.glow, 10, 6), {-0.3f, 0.04f, 0.76f});
    base.lamp("headlight_r", sphere(0.07f, p.glow, 10, 6), {0.3f, 0.04f, 0.76f});
    for (const float side : {-1.0f, 1.0f}) {
        // The tracks belong to joint_base, so the whole vehicle rocks as one. At 0.44 - 0.2 = 0.24
        // above the floor their centre is one belt radius up, and the belt just touches the
        // ground.
        Node& track = base.child(side < 0 ? "track_l" : "track_r", {side * 0.68f, -0.2f, 0.0f});
        track.components.push_back(
            renderer(trackBelt(0.56f, 0.24f, 0.32f, 0.05f), robotMaterial()));
        // The track is given the path of the body's renderer, because its own mesh is not in the
        // behaviour's list.
        track.components.push_back({{"type", "obj_bot5_track"}, {"bot05Renderer", "joint_base"}});
        // The outer wheels sit at the belt's half length of 0.56, the centres of its round ends,
        // so they stay concentric with the curves. Changing the belt's length means changing these
        // as well. The wheels share one name, which is fine as long as no clip or component needs
        // to find one.
        for (const float z : {-0.56f, 0.0f, 0.56f}) {
            track.trim("wheel", cylinder(0.17f, 0.26f, kDark, 12), {0.0f, 0.0f, z}, {0, 0, 90});
            track.trim("hubcap", cylinder(0.08f, 0.28f, p.trim, 10), {0.0f, 0.0f, z}, {0, 0, 90});
        }
        track.trim("fender", box({0.38f, 0.06f, 1.3f}, 0.03f, p.trim), {0.0f, 0.28f, 0.0f});
    }
    addSparks(base, {0.0f, 0.4f, 0.0f});

    // The hull is 0.4 high, so 0.2 is its top side. The turret is 0.34 high and centred at 0.17,
    // which makes it stand exactly on the hull.
    Node& middle = base.child("joint_middle", {0.0f, 0.2f, -0.08f});
    middle.shell("turret", cylinder(0.5f, 0.34f, p.shell, 18), {0.0f, 0.17f, 0.0f});
    middle.trim("dome", sphere(0.38f, p.trim, 16, 8), {0.0f, 0.34f, -0.04f}, {},
                {1.0f, 0.5f, 1.0f});
    middle.trim("ring", cylinder(0.53f, 0.08f, p.accent, 18), {0.0f, 0.02f, 0.0f});
    Node& cannon = middle.child("joint_cannon", {0.0f, 0.2f, 0.38f});
    cannon.trim("mantlet", box({0.36f, 0.24f, 0.2f}, 0.06f, p.accent), {});
    cannon.trim("barrel", cylinder(0.11f, 0.9f, kDark, 14), {0.0f, 0.0f, 0.5f}, {90, 0, 0});
    cannon.trim("brake", cylinder(0.15f, 0.18f, p.trim, 14), {0.0f, 0.0f, 0.95f}, {90, 0, 0});
    cannon.lamp("muzzle", cylinder(0.07f, 0.02f, p.glow, 12), {0.0f, 0.0f, 1.05f}, {90, 0, 0});
    // The shoot point is a sibling of the cannon and not its child, so the recoil pulls the barrel
    // back without moving the flash. It lies just beyond the muzzle, which is at 0.38 + 1.05 =
    // 1.43.
    Node& point = middle.child("joint_shoot_point", {0.0f, 0.2f, 1.5f});
    addMuzzleLight(point, {}, {1.0f, 0.45f, 0.9f, 0.9f});
    Node& sensor =
        middle.trim("sensor", box({0.22f, 0.16f, 0.14f}, 0.05f, p.accent), {0.3f, 0.32f, 0.38f});
    sensor.lamp("lens", sphere(0.06f, p.glow, 10, 6), {0.0f, 0.0f, 0.07f});
    addEye(sensor, "eye", {0.0f, 0.0f, 0.12f}, 0.3f, "joint_base/joint_middle",
           "joint_base/joint_middle/sensor/eye");
    // Uses the same component as robot 4's propeller, again on the parent of the visible parts,
    // and no clip touches it.
    Node& radar = middle.child("radar", {-0.26f, 0.4f, -0.22f});
    radar.components.push_back({{"type", "obj_helice_rotate"}});
    radar.trim("mast", cylinder(0.03f, 0.26f, kDark, 8), {0.0f, 0.13f, 0.0f});
    radar.trim("dish", cone(0.2f, 0.1f, p.trim, 14), {0.0f, 0.3f, 0.05f}, {-70, 0, 0});

    addGroundShade(root, 2.4f);
    addRockets(root, 0.45f);

    ClipSet clips(root);
    const std::string base_ = "joint_base", mid = "joint_base/joint_middle",
                      can = "joint_base/joint_middle/joint_cannon";
    {
        ClipDef& c = clips.clip("bot_05_falling", 1.0f, "Loop");
        clips.curve(c, base_, R, 8, [&](float t) {
            return V3{5 * wave(t, 1, 1), 0, 4 * wave(t, 1, 1, 0.25f)};
        });
        clips.curve(c, can, R, 8, [&](float t) { return V3{12 + 4 * wave(t, 1, 2), 0, 0}; });
        clips.curve(c, base_, P, 8, [&](float t) { return V3{0, 0.03f * wave(t, 1, 2), 0}; });
    }
    {
        // The engine's idle rumble and a slow sweep of the cannon.
        ClipDef& c = clips.clip("bot_05_stand_01", 1.2f, "Loop");
        // Six cycles in 1.2 s make a fast tremble of five per second. It needs the 24 samples to
        // have four keys per cycle, while the slow movements beside it get by with 8.
        clips.curve(c, base_, P, 24, [&](float t) { return V3{0, 0.012f * wave(t, 1.2f, 6), 0}; });
        // Moves between 0 and -6 degrees, so the cannon rises from level and never dips below it.
        clips.curve(c, can, R, 8, [&](float t) { return V3{-3 - 3 * wave(t, 1.2f, 1), 0, 0}; });
        clips.curve(c, mid, R, 8, [&](float t) { return V3{0, 0, 1.2f * wave(t, 1.2f, 2)}; });
    }
    {
        ClipDef& c = clips.clip("bot_05_shoot", 0.8f, "Once");
        // The barrel slides back while cannon, turret and hull each tip up a little. The joints
        // are nested, so their angles add up at the barrel. The hull starts 0.02 s later and takes
        // longest, as the heaviest part would.
        clips.curve(c, can, P, 16, [&](float t) { return V3{0, 0, -0.3f * kick(t, 0.0f, 0.55f)}; });
        clips.curve(c, can, R, 16, [&](float t) { return V3{-10 * kick(t, 0.0f, 0.6f), 0, 0}; });
        clips.curve(c, mid, R, 16, [&](float t) { return V3{-5 * kick(t, 0.0f, 0.6f), 0, 0}; });
        clips.curve(c, base_, R, 16, [&](float t) { return V3{-4 * kick(t, 0.02f, 0.7f), 0, 0}; });
        clips.curve(c, base_, P, 16, [&](float t) {
            return V3{0, 0, -0.08f * kick(t, 0.0f, 0.6f)};
        });
    }
    return {root.toJson(), clips.toJson()};
}

// ---- Camera shakes ----------------------------------------------------------------------------

// The main camera's view sits on its child "cam_shake"; the shakes jolt that child, so the
// follow, which places the camera object itself, never fights them. Both end at rest.
Json shake(const std::string& name, float length, float amplitude, float roll, int steps,
           unsigned seed) {
    Json position = Json::array();
    Json rotation = Json::array();
    // The seed alone fixes the sequence, so the shakes come out the same on each run. The draws
    // are used in order, and step 1 takes one fewer because its downward value is fixed; adding or
    // moving a call of next() changes the keys that follow.
    unsigned state = seed;
    const auto next = [&state] { // -1..1, the same every run
        // Unsigned arithmetic wraps by definition, which the generator depends on. The lowest 8
        // bits, the least random ones of such a generator, are dropped; the remaining 24 fit a
        // float exactly, and dividing by 2^23 and taking off 1 gives a value from -1 up to just
        // below 1.
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 23) - 1.0f;
    };
    for (int i = 0; i <= steps; ++i) {
        const float t = length * float(i) / float(steps);
        // Falls from 1 to 0 faster than a straight line. In the first shake, with 7 steps and an
        // amplitude of 0.14, step 1 has (6/7)^1.6 = 0.78 and so drops the camera by about 0.11.
        // The last step is set to zero outright, so the camera is left exactly in place.
        const float fade = i == steps ? 0.0f : std::pow(1.0f - float(i) / float(steps), 1.6f);
        // The first jolt is downwards: the blow lands.
        const float down = i == 1 ? -1.0f : next();
        // These values are written as they stand, without a rest pose added as ClipSet does, so
        // they suit a joint that rests at the origin without a turn. Sideways movement is 0.6 of
        // the vertical, and there is none in depth.
        position.push_back(Json::array({round3(t), round3(next() * amplitude * 0.6f * fade),
                                        round3(down * amplitude * fade), 0.0}));
        rotation.push_back(Json::array(
            {round3(t), round3(next() * roll * 0.5f * fade), 0.0, round3(next() * roll * fade)}));
    }
    return {{"name", name},
            {"length", round3(length)},
            {"wrapMode", "Once"},
            {"joints", {{"cam_shake", {{"position", position}, {"rotation", rotation}}}}}};
}

// Both clips have a key every 0.05 s: 0.35 s in 7 steps and 0.65 s in 13. Keep that ratio when
// changing a length, or the shake will feel faster or slower. The different seeds stop the longer
// one from opening like the short one.
Json cameraClips() {
    return Json::array({shake("cam_shake_01", 0.35f, 0.14f, 0.4f, 7, 11u),
                        shake("cam_shake_02", 0.65f, 0.32f, 1.4f, 13, 29u)});
}

// The headers are // lines in front of the JSON. Standard JSON has no comments, so whatever reads
// these files must be set to skip them.
constexpr const char* kTemplateHeader =
    "// Made by tools/robot_gen (make content): change the tool, not this file.\n"
    "// The five robot types. Object references in the behaviour and part components are\n"
    "// paths from the robot's root; sounds are files of assets/audio. Body shells share\n"
    "// the material \"robot_body\" (the skin goes on it) and are tinted by vertex colour.\n";
constexpr const char* kClipHeader =
    "// Made by tools/robot_gen (make content): change the tool, not this file.\n"
    "// The robots' clips. Every clip of a robot keys every joint channel its clips move.\n";
constexpr const char* kCameraHeader =
    "// Made by tools/robot_gen (make content): change the tool, not this file.\n"
    "// The main camera's shakes, on its child \"cam_shake\": a landing, an explosion.\n";

// ---- Output ------------------------------------------------------------------------------------

// JSON for people: anything that fits on a line stays on one, lists of numbers fill lines.
constexpr std::size_t kWidth = 100;

// Renders a value on a single line however long it gets; write() uses the result both to measure
// and to print. Keys go through dump() so that they are quoted and escaped like any other string.
std::string inlineJson(const Json& j) {
    if (j.is_object()) {
        std::string out = "{ ";
        bool first = true;
        for (const auto& [key, value] : j.items()) {
            out += (first ? "" : ", ") + Json(key).dump() + ": " + inlineJson(value);
            first = false;
        }
        return out + " }";
    }
    if (j.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < j.size(); ++i) {
            out += (i ? ", " : "") + inlineJson(j[i]);
        }
        return out + "]";
    }
    return j.dump();
}

// `used` is how much of the first line the key before the value already takes.
void write(std::ostream& out, const Json& j, std::size_t indent, std::size_t used = 0) {
    // Tries the one-line form first and breaks the value up only if it is too wide. A plain number
    // or string cannot be broken and is printed even when it passes the limit.
    const std::string one = inlineJson(j);
    if (used + one.size() <= kWidth || (!j.is_object() && !j.is_array())) {
        out << one;
        return;
    }
    const std::string pad(indent + 2, ' ');
    if (j.is_object()) {
        out << "{\n";
        std::size_t i = 0;
        for (const auto& [key, value] : j.items()) {
            const std::string lead = Json(key).dump() + ": ";
            out << pad << lead;
            // The nested value starts behind its key, so the width already used is the padding
            // plus the key and its colon. Without it a value could look short enough and still run
            // over the edge.
            write(out, value, indent + 2, indent + 2 + lead.size());
            out << (++i < j.size() ? ",\n" : "\n");
        }
        out << std::string(indent, ' ') << "}";
        return;
    }
    // Arrays: short items share lines, long ones get their own.
    out << "[\n" << pad;
    // `column` follows the place on the current line, and being equal to the padding means that
    // nothing has been printed there yet. The first item on a line is thus neither given a space
    // nor moved to another line, even if it is too long, which avoids empty lines.
    std::size_t column = indent + 2;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string item = inlineJson(j[i]);
        const bool fresh = column == indent + 2;
        // The two extra characters are the space in front of the item and the comma behind it.
        if (!fresh && column + 1 + item.size() + 1 > kWidth) {
            out << "\n" << pad;
            column = indent + 2;
        } else if (!fresh) {
            out << " ";
            ++column;
        }
        write(out, j[i], indent + 2, column);
        out << (i + 1 < j.size() ? "," : "");
        // An item too wide for the line was broken up by write(), so the real column is unknown.
        // Capping it at kWidth sends the next item to a new line: after an item of 120 characters
        // the column is 100, and nothing more fits.
        column = column + item.size() + 1 > kWidth ? kWidth : column + item.size() + 1;
    }
    out << "\n" << std::string(indent, ' ') << "]";
}

// The folder must already exist, because opening a file does not create it. A stream that failed
// to open ignores what is written to it and stays failed, so one check after the writing also
// covers the opening.
void writeFile(const std::filesystem::path& file, const std::string& header, const Json& j) {
    std::ofstream out(file);
    out << header;
    write(out, j, 0);
    out << "\n";
    if (!out) {
        std::cerr << "robot_gen: cannot write " << file << "\n";
        std::exit(1);
    }
}

} // namespace

// Returns 2 on wrong use, and 1 comes from the exits in ClipSet::add and writeFile. All robots are
// built before the first file is opened; the files are then written one after the other, so a
// failure at the second leaves the first already renewed.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: robot_gen ASSET_DIR\n";
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    Json templates = Json::array();
    Json clips = Json::array();
    // The order of the list is the order of the templates and clips in the files. A new robot type
    // needs a function with the same return type and a place here.
    for (auto make : {robot1, robot2, robot3, robot4, robot5}) {
        auto [t, c] = make();
        templates.push_back(t);
        // The clips of the five robots go into one flat list, so their names have to differ across
        // robots; the "bot_01_" style prefix sees to that.
        for (auto& each : c) {
            clips.push_back(each);
        }
    }
    writeFile(assets / "templates" / "robots.json", kTemplateHeader,
              Json{{"templates", templates}});
    writeFile(assets / "clips" / "robots.json", kClipHeader, Json{{"clips", clips}});
    writeFile(assets / "clips" / "camera.json", kCameraHeader, Json{{"clips", cameraClips()}});
    return 0;
}
