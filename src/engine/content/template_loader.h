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
// Every component has "type", the name its class is bound under in the ComponentRegistry,
// and may have "enabled" (true); its other keys are the fields of that binding. `skylorn
// --list-components` prints every bound class with its fields, their kinds and defaults;
// mesh and material objects are described in render_asset_reader.h.
//
// Colours are [r, g, b] or [r, g, b, a] from 0 to 1; textures are paths inside the asset
// folder, or { "file": path, "wrap": "Clamp" } for pictures whose edges must not bleed into
// each other (the wrap is "Repeat" otherwise); sound files are names in the world's audio folder;
// references to objects and components are paths from the template's root ("menus/settings/row_2",
// "" the root itself); arrays and objects nest at most 100 deep. Unknown keys, values of the wrong
// kind, component types, mesh kinds, shaders, textures, sound files and clips, clips that animate
// a joint the object does not have, and references to an object the template does not have
// or to a component its object does not have, are content errors naming the file, the object
// (its path starts with the template's name), the component and the key.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // hold its clips); the registry is read only while loading.
    TemplateLoader(World& world, const ClipLibrary& clips, const ComponentRegistry& components,
                   std::filesystem::path assetRoot);
    ~TemplateLoader();
    TemplateLoader(const TemplateLoader&) = delete;
    TemplateLoader& operator=(const TemplateLoader&) = delete;

    void loadFile(const std::filesystem::path& file);
    // The same without stopping: the content error's message, if any. The file's templates
    // read before the error stay registered.
    std::optional<std::string> tryLoadFile(const std::filesystem::path& file);
    void loadDirectory(const std::filesystem::path& folder); // every *.json, in name order

    struct ObjectRecipe; // one object of a template as read, defined beside the reader
    // Adds one component with its values; what it returns sets the component's references
    // from the template's root once the whole tree exists (empty when it has none).
    using Link = std::function<void(SceneObject& root)>;
    using Attach = std::function<Link(SceneObject&)>;

private:
    struct NotedReference; // a reference read, to check once its template is read

    void readFile(const std::filesystem::path& file);
    ObjectRecipe readObject(JsonFields& fields, const std::string& path);
    Attach readComponent(JsonFields& fields, ObjectRecipe& owner);
    void checkReferences(const ObjectRecipe& root) const;

    World& m_world;
    const ClipLibrary& m_clips;
    const ComponentRegistry& m_components;
    std::unique_ptr<RenderAssetReader> m_assets;
    std::string m_file;                       // the file being read, for messages
    std::vector<NotedReference> m_references; // of the template being read
};

} // namespace sky
