#pragma once

// Template files (assets/templates/*.json, comments allowed) describe the object trees that
// World::instantiate builds:
//
// { "templates": [ {
//     "name": "bot_01",               the template's and its root object's name
//     "active": true,                 optional; false builds the object inactive
//     "tag": "Robot", "layer": 8,     optional: "Untagged" and 0
//     "position": [0, 0, 0],          local; optional
//     "rotation": [0, 90, 0],         local Euler degrees; optional
//     "scale": [1, 1, 1],             or one number; optional
//     "components": [ { "type": "MeshRenderer", ... } ],     added in this order
//     "children": [ { "name": "joint_base", ...the same keys... } ] } ] }
//
// Every component has "type" and may have "enabled" (true). The engine's types:
//   MeshRenderer    "mesh": { "kind", "colour", and by kind:
//                       box "size" | roundedBox "size", "radius", "segments" |
//                       sphere "radius", "segments", "rings" | cylinder, cone "radius",
//                       "height", "segments" | capsule "radius", "height", "segments",
//                       "rings" | plane "size" [x, z], "subdivisions" |
//                       triangles "positions" (corners in threes, normals per face) |
//                       vertices "vertices" [{ "position", "normal", "uv", "colour" }],
//                       "indices" },
//                   "material": {...} or "materials": [{...}] (one per sub-mesh), each with
//                     "shader" (by name), "name", "blendMode" (Opaque, AlphaBlend,
//                     Additive), "colour" (sets _Color), "colours": { "_Param": colour },
//                     "floats": { "_Param": number }, "textures": { "_MainTex":
//                     "textures/x.png" or { "file", "offset", "scale" } },
//                     A material with a "name" is shared by giving that name, as a string,
//                     in place of a material anywhere in its file or in a later file;
//                     meshes described alike are one mesh.
//                   "sortingOrder", "castShadows", "receiveShadows"
//   Light           "colour", "intensity", "shadowStrength"
//   ParticleSystem  "startColour", "startSize", "startSpeed", "startLifetime", "duration",
//                   "looping", "playOnAwake", "gravity", "simulationSpace" (World, Local),
//                   "maxParticles", "emissionRate", "burstCount", "shape" (Cone, Sphere),
//                   "shapeAngle", "shapeRadius", "endSizeFactor", "endAlpha", "texture",
//                   "blendMode", "sortingOrder"
//   TextLabel       "text", "colour", "characterSize", "lineSpacing", "alignment" (Left,
//                   Centre, Right), "anchor" (UpperLeft ... MiddleCentre ... LowerRight),
//                   "sortingOrder"
//   SpriteRenderer  "texture", "colour", "size" [w, h], "pivot" [x, y], "sortingOrder"
//   ClipPlayer      "clips": [names from the clip library], "defaultClip",
//                   "playAutomatically", "wrapMode" (Default, Once, Loop, PingPong,
//                   ClampForever)
//   BoxCollider     "isTrigger", "center", "size"
//   SphereCollider  "isTrigger", "center", "radius"
//   CapsuleCollider "isTrigger", "center", "radius", "height"
//   CharacterController  "center", "height", "radius", "slopeLimit", "stepOffset",
//                   "skinWidth", "minMoveDistance", "detectCollisions"
//   Rigidbody       (no settings: marks a kinematic body)
// Any other type is a game component registered under that name; its other keys reach the
// factory as Properties (booleans, numbers, strings, lists of numbers or of strings).
//
// Colours are [r, g, b] or [r, g, b, a] from 0 to 1; textures are paths under the asset
// folder. Unknown keys, component types, mesh kinds, shaders, textures and clips, and clips
// that animate a joint the object does not have, are content errors naming the file.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace sky {

class ClipLibrary;
class ComponentRegistry;
class JsonFields;
class RenderAssetReader;
class SceneObject;
class World;

// Reads template files into templates registered with the world. Everything a template
// names is looked up and built while loading, so a broken file stops the game at start-up
// rather than when the template is first used; meshes, materials and textures are shared
// by every object built from the same template.
class TemplateLoader {
public:
    // The clip library must outlive the objects built from these templates (clip players
    // hold its clips); the registry is read only while loading, so fill it first.
    TemplateLoader(World& world, const ClipLibrary& clips, const ComponentRegistry& components,
                   std::filesystem::path assetRoot);
    ~TemplateLoader();
    TemplateLoader(const TemplateLoader&) = delete;
    TemplateLoader& operator=(const TemplateLoader&) = delete;

    void loadFile(const std::filesystem::path& file);
    void loadDirectory(const std::filesystem::path& folder); // every *.json, in name order

    struct ObjectRecipe; // one object of a template as read, defined beside the reader

private:
    using Attach = std::function<void(SceneObject&)>; // adds one component, set up

    ObjectRecipe readObject(JsonFields& fields, const std::string& path);
    Attach readComponent(JsonFields& fields, const ObjectRecipe& owner);
    Attach readMeshRenderer(JsonFields& fields, bool enabled);
    Attach readLight(JsonFields& fields, bool enabled);
    Attach readParticleSystem(JsonFields& fields, bool enabled);
    Attach readTextLabel(JsonFields& fields, bool enabled);
    Attach readSpriteRenderer(JsonFields& fields, bool enabled);
    Attach readClipPlayer(JsonFields& fields, bool enabled, const ObjectRecipe& owner);
    Attach readCollider(JsonFields& fields, const std::string& type, bool enabled);
    Attach readCharacterController(JsonFields& fields, bool enabled);
    Attach readGameComponent(JsonFields& fields, const std::string& type, bool enabled);

    World& m_world;
    const ClipLibrary& m_clips;
    const ComponentRegistry& m_components;
    std::unique_ptr<RenderAssetReader> m_assets;
    std::string m_file; // the file being read, for messages
};

} // namespace sky
