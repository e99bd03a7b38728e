/*
 * Reads template files into trees of recipes and registers each with the World, together with a
 * function that builds it. Reading goes from readFile to readObject to readComponent, which turns
 * a component into a closure that adds it and notes the references it names. checkReferences tests
 * those notes once the whole tree is known. Building runs in three passes, objects, components and
 * links, because each may look for what the pass before it made.
 */
#include "engine/content/template_loader.h"

#include "core/log.h"
#include "core/maths.h"
#include "engine/content/component_registry.h"
#include "engine/content/render_asset_reader.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/content_json.h"
#include "platform/json_fields.h"
#include "platform/platform.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace sky {

// One object as read from the file. Children are held by value, so the root owns the whole tree,
// and the template's build function keeps that root alive and only reads it.
struct TemplateLoader::ObjectRecipe {
    std::string name;
    std::optional<std::string> tag;
    int layer = 0;
    bool active = true;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    std::vector<Attach> components;
    std::vector<const ComponentType*> componentTypes; // the same, by their classes
    std::vector<ObjectRecipe> children;
};

// Kept until the template is read to its end, because a path may name an object that comes later
// in the file.
struct TemplateLoader::NotedReference {
    std::string where; // the component's entry
    std::string key;
    ObjectReference reference;
};

namespace {

using Json = JsonFields::Json;
using ObjectRecipe = TemplateLoader::ObjectRecipe;
using Link = TemplateLoader::Link;

// Follows every child with a matching name, so with two children called "arm" of which only the
// second has a "hand", "arm/hand" is found. recipeAt tries the first "arm" alone and finds
// nothing.
bool hasPath(const ObjectRecipe& object, std::string_view path) {
    if (path.empty()) {
        return true;
    }
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    return std::any_of(object.children.begin(), object.children.end(),
                       [&](const ObjectRecipe& c) { return c.name == first && hasPath(c, rest); });
}

// Builds the objects first and collects them, so components go on once every joint exists.
void buildTree(World& world, const ObjectRecipe& recipe, SceneObject& object,
               std::vector<std::pair<const ObjectRecipe*, SceneObject*>>& built) {
    if (recipe.tag) {
        object.setTag(*recipe.tag);
    }
    object.setLayer(recipe.layer);
    Transform& t = object.transform();
    t.setLocalPosition(recipe.position);
    t.setLocalRotation(recipe.rotation);
    t.setLocalScale(recipe.scale);
    built.emplace_back(&recipe, &object);
    for (const ObjectRecipe& child : recipe.children) {
        SceneObject& childObject = world.createObject(child.name, &object);
        if (!child.active) {
            childObject.setActive(false);
        }
        buildTree(world, child, childObject, built);
    }
}

// References are set last, once every component they may name is there.
void build(const ObjectRecipe& recipe, SceneObject& root) {
    std::vector<std::pair<const ObjectRecipe*, SceneObject*>> built;
    buildTree(root.world(), recipe, root, built);
    std::vector<Link> links;
    for (const auto& [objectRecipe, object] : built) {
        for (const auto& attachComponent : objectRecipe->components) {
            if (Link link = attachComponent(*object)) {
                links.push_back(std::move(link));
            }
        }
    }
    // Each link gets the template's root, so reference paths start there and not at the object
    // that holds the component.
    for (const auto& link : links) {
        link(root);
    }
}

// The object at `path` from `root` as findChild walks it: the first child of each name.
const ObjectRecipe* recipeAt(const ObjectRecipe& root, std::string_view path) {
    // For "arm/hand" the first round moves to "arm" and leaves "hand"; the second moves to "hand"
    // and leaves nothing, which ends the loop. An empty path returns the root, and a name without
    // a match returns null.
    const ObjectRecipe* current = &root;
    while (current && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        const auto next = std::find_if(current->children.begin(), current->children.end(),
                                       [&](const ObjectRecipe& c) { return c.name == first; });
        current = next == current->children.end() ? nullptr : &*next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

} // namespace

TemplateLoader::TemplateLoader(World& world, const ClipLibrary& clips,
                               const ComponentRegistry& components, std::filesystem::path assetRoot)
    : m_world(world), m_clips(clips), m_components(components),
      m_assets(std::make_unique<RenderAssetReader>(std::move(assetRoot),
                                                   world.platform().keepsPictures)) {}

TemplateLoader::~TemplateLoader() = default;

void TemplateLoader::loadDirectory(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be opened gives no entries instead of an
    // exception, and the test after the loop reports it. Subfolders are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    if (error) {
        contentError("template folder \"" + folder.string() + "\" cannot be read");
    }
    // Directory order is unspecified. Sorting fixes it, which counts because a material can be
    // used by name only if the same file or an earlier one describes it.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        loadFile(file);
    }
}

void TemplateLoader::loadFile(const std::filesystem::path& file) {
    if (const std::optional<std::string> error = tryLoadFile(file)) {
        contentError(*error);
    }
}

// Templates are added one by one, so those read before an error stay in the world.
std::optional<std::string> TemplateLoader::tryLoadFile(const std::filesystem::path& file) {
    return catchContentError([&] { readFile(file); });
}

void TemplateLoader::readFile(const std::filesystem::path& file) {
    m_file = file.string();
    const Json root = readContentJson(file, "template file");
    JsonFields fields(root, "template file \"" + m_file + "\"");
    if (!fields.has("templates")) {
        fields.fail("needs a \"templates\" list");
    }
    for (JsonFields& entry : fields.objects("templates")) {
        // The paths of one template must not be checked against the next.
        m_references.clear();
        auto recipe = std::make_shared<const ObjectRecipe>(readObject(entry, ""));
        // Comes before addTemplate, so a template with a broken reference does not reach the
        // world.
        checkReferences(*recipe);
        if (m_world.hasTemplate(recipe->name)) {
            fields.fail("template \"" + recipe->name + "\" is defined twice");
        }
        Template tmpl;
        tmpl.name = recipe->name;
        tmpl.active = recipe->active;
        tmpl.build = [recipe](SceneObject& object) { build(*recipe, object); };
        m_world.addTemplate(std::move(tmpl));
    }
    fields.finish();
    m_assets->checkNames();
}

TemplateLoader::ObjectRecipe TemplateLoader::readObject(JsonFields& f,
                                                        const std::string& parentPath) {
    ObjectRecipe recipe;
    const std::optional<std::string> name = f.string("name");
    // Paths are split at '/', so a name holding one could not be found by them.
    if (!name || name->empty() || name->find('/') != std::string::npos) {
        f.fail(std::string("every object needs a \"name\" without '/'") +
               (parentPath.empty() ? "" : " (under \"" + parentPath + "\")"));
    }
    recipe.name = *name;
    const std::string path = parentPath.empty() ? recipe.name : parentPath + "/" + recipe.name;
    f.setWhere("template file \"" + m_file + "\", object \"" + path + "\"");
    recipe.tag = f.string("tag");
    recipe.layer = f.integer("layer").value_or(0);
    recipe.active = f.boolean("active").value_or(true);
    recipe.position = f.vec3("position").value_or(Vec3(0.0f));
    if (const auto degrees = f.vec3("rotation")) {
        recipe.rotation = euler(*degrees);
    }
    if (const Json* scale = f.raw("scale")) {
        // A single number scales evenly: 2 gives (2, 2, 2).
        recipe.scale =
            scale->is_number() ? Vec3(f.asNumber(*scale, "scale")) : f.asVec3(*scale, "scale");
    }
    // Children first, so a clip player can check its joints.
    for (JsonFields& child : f.objects("children")) {
        recipe.children.push_back(readObject(child, path));
    }
    for (JsonFields& component : f.objects("components")) {
        component.setWhere(f.where());
        recipe.components.push_back(readComponent(component, recipe));
    }
    f.finish();
    return recipe;
}

void TemplateLoader::checkReferences(const ObjectRecipe& root) const {
    for (const NotedReference& noted : m_references) {
        const ObjectReference& wanted = noted.reference;
        const ObjectRecipe* object = recipeAt(root, wanted.path);
        const std::string named = "\"" + noted.key + "\" names \"" + wanted.path + "\", ";
        if (!object) {
            contentError(noted.where + ": " + named + "which template \"" + root.name +
                         "\" does not have");
        }
        // A reference to an object or its transform carries no accepts, so the object being there
        // is enough; a component reference needs one of the object's types to match.
        const bool found =
            !wanted.accepts ||
            std::any_of(object->componentTypes.begin(), object->componentTypes.end(),
                        [&](const ComponentType* type) { return wanted.accepts(*type); });
        if (!found) {
            contentError(noted.where + ": " + named + "which has no " +
                         m_components.nameOf(*wanted.component));
        }
    }
}

TemplateLoader::Attach TemplateLoader::readComponent(JsonFields& f, ObjectRecipe& owner) {
    const std::optional<std::string> type = f.string("type");
    if (!type) {
        f.fail("every component needs a \"type\"");
    }
    f.setWhere(f.where() + ", component \"" + *type + "\"");
    const bool enabled = f.boolean("enabled").value_or(true);
    const ComponentType* bound = m_components.find(*type);
    if (!bound) {
        f.fail("unknown component type \"" + *type + "\": no class is bound under that name");
    }
    // Used only for this read, as its callbacks borrow owner and this loader. The path test starts
    // from the component's own object, whose children are already read; noted references are
    // tested later, from the root.
    const ContentContext context{
        *m_assets, m_clips, m_world.audioClips(),
        [&owner](std::string_view path) { return hasPath(owner, path); },
        [this](const JsonFields& at, std::string key, ObjectReference reference) {
            m_references.push_back({at.where(), std::move(key), std::move(reference)});
        }};
    ComponentType::Reading reading = bound->read(f, context);
    f.finish();
    owner.componentTypes.push_back(bound);
    // The settings are parsed once and move into the closure, which adds a component from them to
    // each object built.
    return [reading = std::move(reading), enabled](SceneObject& object) -> Link {
        Component& component = reading.add(object);
        if (!enabled) {
            component.setEnabled(false);
        }
        if (!reading.link) {
            return {};
        }
        // The link borrows the component and the reading inside this closure. Both outlast it,
        // since build runs and drops its links before it returns.
        return [&component, &link = reading.link](SceneObject& root) { link(component, root); };
    };
}

} // namespace sky
