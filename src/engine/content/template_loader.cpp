#include "engine/content/template_loader.h"

#include "core/log.h"
#include "core/maths.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_player.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/capsule_collider.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/rigidbody.h"
#include "engine/collision/sphere_collider.h"
#include "engine/content/component_registry.h"
#include "engine/content/json_fields.h"
#include "engine/content/render_asset_reader.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

namespace sky {

struct TemplateLoader::ObjectRecipe {
    std::string name;
    std::optional<std::string> tag;
    int layer = 0;
    bool active = true;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    std::vector<Attach> components;
    std::vector<ObjectRecipe> children;
};

namespace {

using Json = JsonFields::Json;
using ObjectRecipe = TemplateLoader::ObjectRecipe;

template <class T> using Steps = std::vector<std::function<void(T&)>>;

// Adds the component on instantiation and runs the steps that set what the file gave.
template <class T> std::function<void(SceneObject&)> attach(Steps<T> steps, bool enabled) {
    return [steps = std::move(steps), enabled](SceneObject& object) {
        T& component = object.addComponent<T>();
        for (const auto& step : steps) {
            step(component);
        }
        if (!enabled) {
            component.setEnabled(false);
        }
    };
}

template <class T, class M, class V>
void assign(Steps<T>& steps, std::optional<V> value, V M::*member) {
    if (value) {
        steps.push_back([v = *value, member](T& component) { component.*member = v; });
    }
}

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

void build(const ObjectRecipe& recipe, SceneObject& root) {
    std::vector<std::pair<const ObjectRecipe*, SceneObject*>> built;
    buildTree(root.world(), recipe, root, built);
    for (const auto& [objectRecipe, object] : built) {
        for (const auto& attachComponent : objectRecipe->components) {
            attachComponent(*object);
        }
    }
}

Json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        contentError("template file \"" + file.string() + "\" cannot be read");
    }
    try {
        return Json::parse(in, nullptr, true, true);
    } catch (const Json::exception& e) {
        contentError("template file \"" + file.string() + "\" is not valid JSON: " + e.what());
    }
}

Properties::Value propertyValue(const Json& value, const std::string& key, const JsonFields& at) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_array()) {
        if (std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_number(); })) {
            return value.get<std::vector<double>>();
        }
        if (std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_string(); })) {
            return value.get<std::vector<std::string>>();
        }
    }
    at.fail("\"" + key + "\" must be true, false, a number, a string or a list of numbers or " +
            "of strings, not " + value.dump());
}

constexpr std::pair<std::string_view, SimulationSpace> kSimulationSpaces[] = {
    {"World", SimulationSpace::World},
    {"Local", SimulationSpace::Local},
};
constexpr std::pair<std::string_view, EmitterShape> kEmitterShapes[] = {
    {"Cone", EmitterShape::Cone},
    {"Sphere", EmitterShape::Sphere},
};
constexpr std::pair<std::string_view, TextAlignment> kAlignments[] = {
    {"Left", TextAlignment::Left},
    {"Centre", TextAlignment::Centre},
    {"Right", TextAlignment::Right},
};
constexpr std::pair<std::string_view, TextAnchor> kAnchors[] = {
    {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCentre", TextAnchor::UpperCentre},
    {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCentre", TextAnchor::MiddleCentre}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCentre", TextAnchor::LowerCentre},
    {"LowerRight", TextAnchor::LowerRight},
};
constexpr std::pair<std::string_view, WrapMode> kWrapModes[] = {
    {"Default", WrapMode::Default},
    {"Once", WrapMode::Once},
    {"Loop", WrapMode::Loop},
    {"PingPong", WrapMode::PingPong},
    {"ClampForever", WrapMode::ClampForever},
};

} // namespace

TemplateLoader::TemplateLoader(World& world, const ClipLibrary& clips,
                               const ComponentRegistry& components, std::filesystem::path assetRoot)
    : m_world(world), m_clips(clips), m_components(components),
      m_assets(std::make_unique<RenderAssetReader>(std::move(assetRoot))) {}

TemplateLoader::~TemplateLoader() = default;

void TemplateLoader::loadDirectory(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    if (error) {
        contentError("template folder \"" + folder.string() + "\" cannot be read");
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        loadFile(file);
    }
}

void TemplateLoader::loadFile(const std::filesystem::path& file) {
    m_file = file.string();
    const Json root = readJson(file);
    JsonFields fields(root, "template file \"" + m_file + "\"");
    if (!fields.has("templates")) {
        fields.fail("needs a \"templates\" list");
    }
    for (JsonFields& entry : fields.objects("templates")) {
        auto recipe = std::make_shared<const ObjectRecipe>(readObject(entry, ""));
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

TemplateLoader::Attach TemplateLoader::readComponent(JsonFields& f, const ObjectRecipe& owner) {
    const std::optional<std::string> type = f.string("type");
    if (!type) {
        f.fail("every component needs a \"type\"");
    }
    f.setWhere(f.where() + ", component \"" + *type + "\"");
    const bool enabled = f.boolean("enabled").value_or(true);
    Attach attached;
    if (*type == "MeshRenderer") {
        attached = readMeshRenderer(f, enabled);
    } else if (*type == "Light") {
        attached = readLight(f, enabled);
    } else if (*type == "ParticleSystem") {
        attached = readParticleSystem(f, enabled);
    } else if (*type == "TextLabel") {
        attached = readTextLabel(f, enabled);
    } else if (*type == "SpriteRenderer") {
        attached = readSpriteRenderer(f, enabled);
    } else if (*type == "ClipPlayer") {
        attached = readClipPlayer(f, enabled, owner);
    } else if (*type == "BoxCollider" || *type == "SphereCollider" || *type == "CapsuleCollider") {
        attached = readCollider(f, *type, enabled);
    } else if (*type == "CharacterController") {
        attached = readCharacterController(f, enabled);
    } else if (*type == "Rigidbody") {
        attached = attach(Steps<Rigidbody>{}, enabled);
    } else {
        return readGameComponent(f, *type, enabled);
    }
    f.finish();
    return attached;
}

TemplateLoader::Attach TemplateLoader::readMeshRenderer(JsonFields& f, bool enabled) {
    Steps<MeshRenderer> steps;
    std::optional<JsonFields> meshFields = f.object("mesh");
    if (!meshFields) {
        f.fail("a MeshRenderer needs a \"mesh\"");
    }
    std::shared_ptr<const Mesh> mesh = m_assets->mesh(*meshFields);
    // Entries that name a shared material stay empty until the object is built, since the
    // material may be described later in the file.
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::pair<std::size_t, std::string>> named;
    const auto readMaterial = [&](const Json& value, const std::string& where) {
        if (value.is_string()) {
            named.emplace_back(materials.size(), value.get<std::string>());
            m_assets->expectName(value.get<std::string>(), where);
            materials.emplace_back();
        } else {
            JsonFields described(value, where);
            materials.push_back(m_assets->material(described));
        }
    };
    if (const Json* one = f.raw("material")) {
        readMaterial(*one, f.where() + ", material");
    }
    if (const Json* list = f.raw("materials")) {
        if (!list->is_array()) {
            f.fail("\"materials\" must be a list of materials or material names");
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            readMaterial((*list)[i], f.where() + ", materials[" + std::to_string(i) + "]");
        }
    }
    if (materials.empty()) {
        f.fail("a MeshRenderer needs a \"material\" or \"materials\"");
    }
    steps.push_back([mesh, materials, named, names = m_assets->namedMaterials()](
                        MeshRenderer& r) mutable {
        for (const auto& [index, name] : named) {
            materials[index] = names->at(name);
        }
        r.setMesh(mesh);
        r.setSharedMaterials(materials);
    });
    if (const auto order = f.integer("sortingOrder")) {
        steps.push_back([value = *order](MeshRenderer& r) { r.setSortingOrder(value); });
    }
    if (const auto cast = f.boolean("castShadows")) {
        steps.push_back([value = *cast](MeshRenderer& r) { r.setCastShadows(value); });
    }
    if (const auto receive = f.boolean("receiveShadows")) {
        steps.push_back([value = *receive](MeshRenderer& r) { r.setReceiveShadows(value); });
    }
    return attach(std::move(steps), enabled);
}

TemplateLoader::Attach TemplateLoader::readLight(JsonFields& f, bool enabled) {
    Steps<Light> steps;
    assign(steps, f.colour("colour"), &Light::colour);
    assign(steps, f.number("intensity"), &Light::intensity);
    assign(steps, f.number("shadowStrength"), &Light::shadowStrength);
    return attach(std::move(steps), enabled);
}

TemplateLoader::Attach TemplateLoader::readParticleSystem(JsonFields& f, bool enabled) {
    using P = ParticleSystem;
    Steps<P> steps;
    assign(steps, f.colour("startColour"), &P::startColour);
    assign(steps, f.number("startSize"), &P::startSize);
    assign(steps, f.number("startSpeed"), &P::startSpeed);
    assign(steps, f.number("startLifetime"), &P::startLifetime);
    assign(steps, f.number("duration"), &P::duration);
    assign(steps, f.boolean("looping"), &P::looping);
    assign(steps, f.boolean("playOnAwake"), &P::playOnAwake);
    assign(steps, f.number("gravity"), &P::gravity);
    assign(steps, f.choice("simulationSpace", kSimulationSpaces), &P::simulationSpace);
    if (const auto count = f.integer("maxParticles")) {
        steps.push_back([value = *count](P& p) { p.setMaxParticles(value); });
    }
    assign(steps, f.number("emissionRate"), &P::emissionRate);
    assign(steps, f.integer("burstCount"), &P::burstCount);
    assign(steps, f.choice("shape", kEmitterShapes), &P::shape);
    assign(steps, f.number("shapeAngle"), &P::shapeAngle);
    assign(steps, f.number("shapeRadius"), &P::shapeRadius);
    assign(steps, f.number("endSizeFactor"), &P::endSizeFactor);
    assign(steps, f.number("endAlpha"), &P::endAlpha);
    if (const auto file = f.string("texture")) {
        assign(steps, std::optional(m_assets->texture(*file, f)), &P::texture);
    }
    assign(steps, RenderAssetReader::blendMode(f, "blendMode"), &P::blendMode);
    assign(steps, f.integer("sortingOrder"), &P::sortingOrder);
    return attach(std::move(steps), enabled);
}

TemplateLoader::Attach TemplateLoader::readTextLabel(JsonFields& f, bool enabled) {
    Steps<TextLabel> steps;
    if (const auto text = f.string("text")) {
        steps.push_back([value = *text](TextLabel& label) { label.setText(value); });
    }
    assign(steps, f.colour("colour"), &TextLabel::colour);
    assign(steps, f.number("characterSize"), &TextLabel::characterSize);
    assign(steps, f.number("lineSpacing"), &TextLabel::lineSpacing);
    assign(steps, f.choice("alignment", kAlignments), &TextLabel::alignment);
    assign(steps, f.choice("anchor", kAnchors), &TextLabel::anchor);
    assign(steps, f.integer("sortingOrder"), &TextLabel::sortingOrder);
    return attach(std::move(steps), enabled);
}

TemplateLoader::Attach TemplateLoader::readSpriteRenderer(JsonFields& f, bool enabled) {
    Steps<SpriteRenderer> steps;
    if (const auto file = f.string("texture")) {
        assign(steps, std::optional(m_assets->texture(*file, f)), &SpriteRenderer::texture);
    }
    assign(steps, f.colour("colour"), &SpriteRenderer::colour);
    assign(steps, f.vec2("size"), &SpriteRenderer::size);
    assign(steps, f.vec2("pivot"), &SpriteRenderer::pivot);
    assign(steps, f.integer("sortingOrder"), &SpriteRenderer::sortingOrder);
    return attach(std::move(steps), enabled);
}

TemplateLoader::Attach TemplateLoader::readClipPlayer(JsonFields& f, bool enabled,
                                                      const ObjectRecipe& owner) {
    Steps<ClipPlayer> steps;
    const std::vector<std::string> names = f.strings("clips").value_or(std::vector<std::string>{});
    std::vector<const AnimationClip*> clips;
    for (const std::string& name : names) {
        const AnimationClip* clip = m_clips.find(name);
        if (!clip) {
            f.fail("clip \"" + name + "\" is not in any loaded clip file");
        }
        for (const JointTrack& track : clip->tracks()) {
            if (!hasPath(owner, track.path)) {
                f.fail("clip \"" + name + "\" animates the joint \"" + track.path +
                       "\", which this object does not have");
            }
        }
        clips.push_back(clip);
    }
    steps.push_back([clips](ClipPlayer& player) {
        for (const AnimationClip* clip : clips) {
            player.addClip(*clip);
        }
    });
    if (const auto defaultClip = f.string("defaultClip")) {
        if (std::find(names.begin(), names.end(), *defaultClip) == names.end()) {
            f.fail("defaultClip \"" + *defaultClip + "\" is not one of its \"clips\"");
        }
        steps.push_back([value = *defaultClip](ClipPlayer& p) { p.setDefaultClip(value); });
    }
    if (const auto automatic = f.boolean("playAutomatically")) {
        steps.push_back([value = *automatic](ClipPlayer& p) { p.setPlayAutomatically(value); });
    }
    if (const auto mode = f.choice("wrapMode", kWrapModes)) {
        steps.push_back([value = *mode](ClipPlayer& p) { p.setWrapMode(value); });
    }
    return attach(std::move(steps), enabled);
}

TemplateLoader::Attach TemplateLoader::readCollider(JsonFields& f, const std::string& type,
                                                    bool enabled) {
    const std::optional<bool> isTrigger = f.boolean("isTrigger");
    const std::optional<Vec3> center = f.vec3("center");
    if (type == "BoxCollider") {
        Steps<BoxCollider> steps;
        assign(steps, isTrigger, &Collider::isTrigger);
        assign(steps, center, &Collider::center);
        assign(steps, f.vec3("size"), &BoxCollider::size);
        return attach(std::move(steps), enabled);
    }
    if (type == "SphereCollider") {
        Steps<SphereCollider> steps;
        assign(steps, isTrigger, &Collider::isTrigger);
        assign(steps, center, &Collider::center);
        assign(steps, f.number("radius"), &SphereCollider::radius);
        return attach(std::move(steps), enabled);
    }
    Steps<CapsuleCollider> steps;
    assign(steps, isTrigger, &Collider::isTrigger);
    assign(steps, center, &Collider::center);
    assign(steps, f.number("radius"), &CapsuleCollider::radius);
    assign(steps, f.number("height"), &CapsuleCollider::height);
    return attach(std::move(steps), enabled);
}

TemplateLoader::Attach TemplateLoader::readCharacterController(JsonFields& f, bool enabled) {
    using C = CharacterController;
    Steps<C> steps;
    const C defaults;
    const std::optional<float> height = f.number("height");
    const std::optional<float> stepOffset = f.number("stepOffset");
    if (stepOffset.value_or(defaults.stepOffset) > height.value_or(defaults.height)) {
        f.fail("stepOffset must not exceed height");
    }
    assign(steps, f.vec3("center"), &Collider::center);
    assign(steps, height, &C::height);
    assign(steps, f.number("radius"), &C::radius);
    assign(steps, f.number("slopeLimit"), &C::slopeLimit);
    assign(steps, stepOffset, &C::stepOffset);
    assign(steps, f.number("skinWidth"), &C::skinWidth);
    assign(steps, f.number("minMoveDistance"), &C::minMoveDistance);
    assign(steps, f.boolean("detectCollisions"), &C::detectCollisions);
    return attach(std::move(steps), enabled);
}

TemplateLoader::Attach TemplateLoader::readGameComponent(JsonFields& f, const std::string& type,
                                                         bool enabled) {
    const ComponentRegistry::Factory* factory = m_components.find(type);
    if (!factory) {
        f.fail("unknown component type \"" + type +
               "\": neither the engine's nor registered by the game");
    }
    Properties properties(f.where());
    for (const auto& [key, value] : f.json().items()) {
        if (key != "type" && key != "enabled") {
            properties.set(key, propertyValue(value, key, f));
        }
    }
    return [factory = *factory, properties = std::move(properties), enabled](SceneObject& object) {
        Component& component = factory(object, properties);
        if (!enabled) {
            component.setEnabled(false);
        }
    };
}

} // namespace sky
