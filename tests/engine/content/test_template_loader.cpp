/*
 * Checks the path from a template file to live objects: JSON text is written to a temporary
 * folder, the loader reads it into templates held by the world, and make() instantiates them for
 * inspection. One large description covers the built-in components and a game component bound by
 * the fixture; smaller ones cover shared materials, meshes and textures. The rest feeds the loader
 * broken files and checks the message, through a child process that must exit with code 3, or
 * through tryLoadFile(), which returns the error instead. Clips and component types must be known
 * before the templates that use them are loaded.
 */
#include "core/maths.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_player.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/capsule_collider.h"
#include "engine/collision/character_controller.h"
#include "engine/collision/rigidbody.h"
#include "engine/collision/sphere_collider.h"
#include "engine/content/component_registry.h"
#include "engine/content/template_loader.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sky::Vec3;

std::string assetPath(const std::string& relative) {
    // An environment variable, when set, replaces the asset folder fixed at build time.
    const char* dir = std::getenv("SKYLORN_ASSETS");
    return std::string(dir ? dir : SKYLORN_ASSET_DIR) + "/" + relative;
}

// Stands in for a game component with a field of each plain kind.
class BulletProbe : public sky::Component {
public:
    // The defaults differ from the values in kTwoLevelBot, so a property that is not read shows up
    // as a wrong value: damage would stay 1 instead of becoming 3.
    int damage = 1;
    float radius = 0.1f;
    bool armed = false;
    std::string owner = "nobody";
    // Not set by the large description; the broken case that gives it an object is the one that
    // uses it.
    std::string shape;
    Vec3 offset{0.0f};
    sky::Color tint{};
    std::vector<std::string> targets;
    std::string hitSound;
};

// Three templates: a robot two joints deep, a shot that starts inactive, and a walker. The names
// joint_base and joint_middle are not free to change, because the clip "test_bob" animates
// "joint_base/joint_middle" and the loader refuses a clip whose joint is missing. The material and
// the sprite name the same picture, so that sharing across components can be checked. The // line
// is part of the text and must be accepted by the parser.
const char* const kTwoLevelBot = R"({
  // Comments are allowed, as in clip files.
  "templates": [ {
    "name": "test_bot",
    "tag": "Robot", "layer": 8,
    "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
    "components": [
      { "type": "MeshRenderer", "sortingOrder": 2, "castShadows": false,
        "mesh": { "kind": "box", "size": [1, 2, 3] },
        "material": { "shader": "Customizado/Toon Bump Specular", "colour": [1, 0.5, 0],
                      "floats": { "_Shininess": 0.25 },
                      "textures": { "_MainTex": "textures/panel.png" } } },
      { "type": "ClipPlayer", "clips": ["test_bob", "test_swell"], "defaultClip": "test_bob" },
      { "type": "bulletCollider", "damage": 3, "radius": 0.5, "armed": true, "owner": "bot",
        "offset": [0, 1, 0], "tint": [1, 0, 0, 0.5], "targets": ["Player", "Chick"],
        "hitSound": "rocket01.ogg" },
      { "type": "Rigidbody" }
    ],
    "children": [ {
      "name": "joint_base", "position": [0, 0.5, 0],
      "components": [ { "type": "Light", "intensity": 0.5 },
                      { "type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2],
                        "center": [0, 0.5, 0] } ],
      "children": [
        { "name": "joint_middle", "scale": [1, 2, 1],
          "components": [
            { "type": "TextLabel", "text": "5", "anchor": "MiddleCentre", "characterSize": 0.3 },
            { "type": "SpriteRenderer", "texture": "textures/panel.png", "size": [2, 1] },
            { "type": "ParticleSystem", "enabled": false, "maxParticles": 12,
              "shape": "Sphere", "blendMode": "AlphaBlend" },
            { "type": "MeshRenderer",
              "mesh": { "kind": "triangles", "positions": [[0, 0, 0], [0, 1, 0], [1, 0, 0]] },
              "material": { "shader": "Customizado/BG_Unlit_texture_color" } } ] },
        { "name": "hatch", "active": false } ] } ]
  }, {
    "name": "test_shot", "active": false,
    "components": [ { "type": "SphereCollider", "isTrigger": true, "radius": 0.2 },
                    { "type": "MeshRenderer",
      "mesh": { "kind": "vertices", "indices": [0, 1, 2],
                "vertices": [ { "position": [0, 0, 0] }, { "position": [0, 1, 0] },
                              { "position": [1, 0, 0], "colour": [1, 1, 0] } ] },
      "materials": [ { "shader": "Customizado/BG_Unlit_texture_color", "blendMode": "Additive" } ]
    } ]
  }, {
    "name": "test_walker",
    "components": [ { "type": "CharacterController", "height": 1.5, "radius": 0.4,
                      "stepOffset": 0.2, "center": [0, 0.75, 0], "detectCollisions": false } ],
    "children": [ { "name": "feelers", "components": [
      { "type": "CapsuleCollider", "isTrigger": true, "radius": 0.6, "height": 3 } ] } ]
  } ]
})";

// A temporary asset folder with one texture, a clip library and a registry knowing
// "bulletCollider".
class TemplateLoaderTest : public ::testing::Test {
protected:
    // Fills the content folder, the clips and the registry before a test can load a template,
    // since the loader checks clip names and component types while it reads.
    TemplateLoaderTest() {
        fs::create_directories(m_root / "textures");
        // The copy gets a new name, and that name, "panel.png", is what the texture reports later.
        fs::copy_file(assetPath("textures/flat_Bump.png"), m_root / "textures" / "panel.png");
        clips.loadFile(assetPath("clips/test_clips.json"));
        // Each property is tied to a member by its name in the JSON, and the member's type decides
        // which values are accepted. sound() also fills a string, but the name must be that of an
        // existing clip: "hit9.ogg" is refused in the cases below.
        registry.bind<BulletProbe>("bulletCollider")
            .field("damage", &BulletProbe::damage)
            .field("radius", &BulletProbe::radius)
            .field("armed", &BulletProbe::armed)
            .field("owner", &BulletProbe::owner)
            .field("shape", &BulletProbe::shape)
            .field("offset", &BulletProbe::offset)
            .field("tint", &BulletProbe::tint)
            .field("targets", &BulletProbe::targets)
            .sound("hitSound", &BulletProbe::hitSound);
    }
    // The body runs in the test's own process, so files written by a child process of an
    // EXPECT_EXIT are removed here as well.
    ~TemplateLoaderTest() override { fs::remove_all(m_root); }

    // The name carries its own extension and may include a folder, which must exist already. The
    // stream is a temporary, so the file is closed before the path is returned.
    std::string write(const std::string& name, const std::string& text) {
        const fs::path file = m_root / name;
        std::ofstream(file) << text;
        return file.string();
    }
    // Writes to the same file each time, so a second load in one test would replace the first
    // file's text. Tests that need two files call write() with a name of their own.
    void load(const std::string& text) { loader.loadFile(write("test_templates.json", text)); }
    // Makes a new instance at each call; the template must have been loaded before.
    sky::SceneObject& make(const char* name) {
        return world.instantiate(world.templateNamed(name));
    }

    // One folder for each test, so that tests running side by side do not delete each other's
    // files. It needs a running test to take the name from, which holds while a fixture is being
    // built.
    static fs::path uniqueRoot() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string label = std::string(test->test_suite_name()) + "_" + test->name();
        for (char& c : label) {
            // Parameterised tests have slashes in their names; left in, they would make nested
            // folders instead of one.
            c = c == '/' ? '_' : c;
        }
        return fs::temp_directory_path() / ("skylorn_templates_" + label);
    }

    // The loader at the end is built from the members above it, so it must stay last.
    fs::path m_root = uniqueRoot();
    sky::World world;
    sky::ClipLibrary clips;
    sky::ComponentRegistry registry;
    sky::TemplateLoader loader{world, clips, registry, m_root};
};

TEST_F(TemplateLoaderTest, BuildsTheObjectTreeWithItsComponents) {
    load(kTwoLevelBot);
    sky::SceneObject& bot = make("test_bot");

    EXPECT_EQ(bot.name(), "test_bot");
    EXPECT_EQ(bot.tag(), "Robot");
    EXPECT_EQ(bot.layer(), 8);
    EXPECT_TRUE(bot.activeInHierarchy());
    // The root's position is read before the world steps: the clip started on activation moves the
    // root, and later the height is no longer 2.
    EXPECT_EQ(bot.transform().localPosition(), Vec3(1.0f, 2.0f, 3.0f));
    // Rotations are compared by the angle between them, since turning degrees into a quaternion
    // and back leaves small rounding errors.
    EXPECT_LT(sky::angle(bot.transform().localRotation(), sky::euler(0.0f, 90.0f, 0.0f)), 0.01f);
    EXPECT_EQ(bot.transform().localScale(), Vec3(2.0f));
    // A path given to child() starts below the object it is called on, so the root's own name is
    // not part of it.
    sky::SceneObject& middle = bot.child("joint_base/joint_middle");
    EXPECT_EQ(middle.transform().localScale(), Vec3(1.0f, 2.0f, 1.0f));
    EXPECT_EQ(bot.child("joint_base").transform().localPosition(), Vec3(0.0f, 0.5f, 0.0f));
    EXPECT_FALSE(bot.child("joint_base/hatch").activeSelf());

    const auto& renderer = bot.component<sky::MeshRenderer>();
    EXPECT_EQ(renderer.mesh()->bounds().size(), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(renderer.sortingOrder(), 2);
    EXPECT_FALSE(renderer.castShadows());
    const sky::Material& material = *renderer.sharedMaterial();
    EXPECT_EQ(material.shader().kind(), sky::ShaderKind::ToonBumpSpecular);
    // The JSON gives the colour as three numbers, red, green and blue; green is the 0.5.
    EXPECT_FLOAT_EQ(material.colour().g, 0.5f);
    EXPECT_FLOAT_EQ(material.getFloat(sky::Material::kShininess), 0.25f);
    // ASSERT instead of EXPECT, because the next line follows the pointer.
    ASSERT_NE(material.mainTexture(), nullptr);
    EXPECT_EQ(material.mainTexture()->name(), "panel.png");

    const auto& probe = bot.component<BulletProbe>();
    EXPECT_EQ(probe.damage, 3);
    EXPECT_FLOAT_EQ(probe.radius, 0.5f);
    EXPECT_TRUE(probe.armed);
    EXPECT_EQ(probe.owner, "bot");
    EXPECT_EQ(probe.offset, Vec3(0.0f, 1.0f, 0.0f));
    // This colour has four numbers, and the last one is the alpha.
    EXPECT_FLOAT_EQ(probe.tint.a, 0.5f);
    EXPECT_EQ(probe.targets, (std::vector<std::string>{"Player", "Chick"}));
    EXPECT_EQ(probe.hitSound, "rocket01.ogg");

    auto& player = bot.component<sky::ClipPlayer>();
    // "test_swell" is listed but is not the default, so it is present as a state without being the
    // one that plays.
    EXPECT_TRUE(player.hasState("test_swell"));
    EXPECT_TRUE(player.isPlaying("test_bob")); // the default, on activation
    // A quarter of a second is enough for the clip to take over the root's height from the 2
    // written in the template.
    world.step(0.25f);
    EXPECT_NEAR(bot.transform().localPosition().y, 0.5f, 1e-5f); // the clip moves the root

    EXPECT_FLOAT_EQ(bot.child("joint_base").component<sky::Light>().intensity, 0.5f);
    const auto& box = bot.child("joint_base").component<sky::BoxCollider>();
    EXPECT_TRUE(box.isTrigger);
    EXPECT_EQ(box.size, Vec3(2.0f, 1.0f, 2.0f));
    EXPECT_EQ(box.center, Vec3(0.0f, 0.5f, 0.0f));
    // getComponent() returns a pointer, so a missing component fails the check itself.
    EXPECT_NE(bot.getComponent<sky::Rigidbody>(), nullptr);
    const auto& label = middle.component<sky::TextLabel>();
    EXPECT_EQ(label.text(), "5");
    EXPECT_EQ(label.anchor, sky::TextAnchor::MiddleCentre);
    EXPECT_FLOAT_EQ(label.characterSize, 0.3f);
    const auto& sprite = middle.component<sky::SpriteRenderer>();
    // The pointers are equal although one component names the picture through a material and the
    // other directly.
    EXPECT_EQ(sprite.texture, material.mainTexture()); // one texture per file
    EXPECT_EQ(sprite.size, sky::Vec2(2.0f, 1.0f));
    const auto& particles = middle.component<sky::ParticleSystem>();
    EXPECT_FALSE(particles.enabled());
    EXPECT_EQ(particles.maxParticles(), 12);
    EXPECT_EQ(particles.shape, sky::EmitterShape::Sphere);
    EXPECT_EQ(particles.blendMode, sky::BlendMode::AlphaBlend);
    // Three positions without an index list make one triangle.
    EXPECT_EQ(middle.component<sky::MeshRenderer>().mesh()->triangleCount(), 1u);
}

// Separates what instances have in common, meshes and materials, from what each one owns, its
// components. Changing a shared material through one instance would therefore show on the others.
TEST_F(TemplateLoaderTest, InstancesShareMeshesAndMaterialsAndMayStartInactive) {
    load(kTwoLevelBot);
    sky::SceneObject& first = make("test_bot");
    sky::SceneObject& second = make("test_bot");
    const auto& a = first.component<sky::MeshRenderer>();
    const auto& b = second.component<sky::MeshRenderer>();
    // Compares the mesh pointers, not their contents.
    EXPECT_EQ(a.mesh(), b.mesh());
    EXPECT_EQ(a.sharedMaterial(), b.sharedMaterial());
    EXPECT_NE(&first.component<BulletProbe>(), &second.component<BulletProbe>());

    // The template says "active": false, so the instance must come out inactive without a call to
    // switch it off.
    sky::SceneObject& shot = make("test_shot");
    EXPECT_FALSE(shot.activeSelf());
    const auto& renderer = shot.component<sky::MeshRenderer>();
    EXPECT_EQ(renderer.mesh()->vertexCount(), 3u);
    // The third vertex is the one with a colour, [1, 1, 0], so its blue is 0.
    EXPECT_FLOAT_EQ(renderer.mesh()->vertices()[2].colour.b, 0.0f);
    // Here the material comes from a "materials" list of one, and it is still what
    // sharedMaterial() returns.
    EXPECT_EQ(renderer.sharedMaterial()->blendMode(), sky::BlendMode::Additive);
    EXPECT_FLOAT_EQ(shot.component<sky::SphereCollider>().radius, 0.2f);

    sky::SceneObject& walker = make("test_walker");
    const auto& controller = walker.component<sky::CharacterController>();
    EXPECT_FLOAT_EQ(controller.height, 1.5f);
    EXPECT_FLOAT_EQ(controller.radius, 0.4f);
    EXPECT_FLOAT_EQ(controller.stepOffset, 0.2f);
    // The centre is half the height of 1.5, which puts the foot of the capsule at the object's
    // origin.
    EXPECT_EQ(controller.center, Vec3(0.0f, 0.75f, 0.0f));
    EXPECT_FALSE(controller.detectCollisions);
    // A collider on a child of the walker keeps its own sizes: its height is 3 while the
    // controller's is 1.5.
    const auto& feelers = walker.child("feelers").component<sky::CapsuleCollider>();
    EXPECT_TRUE(feelers.isTrigger);
    EXPECT_FLOAT_EQ(feelers.height, 3.0f);
}

// Two trees built from one file: the trunk material is named before and after it is
// described, across templates and files, and a second file may name it too.
TEST_F(TemplateLoaderTest, ANamedMaterialAndAlikeMeshesAreSharedWhereverTheyAreUsed) {
    // "bark" is named twice in tree_a but described only in tree_b, further down. A name can
    // therefore not be settled at the point where it is read; the loader has to know the file's
    // later templates first.
    load(R"({ "templates": [
      { "name": "tree_a", "children": [
        { "name": "trunk", "components": [ { "type": "MeshRenderer",
          "mesh": { "kind": "cylinder", "radius": 0.3, "height": 2 }, "material": "bark" } ] },
        { "name": "crown", "components": [ { "type": "MeshRenderer",
          "mesh": { "kind": "sphere", "radius": 1 },
          "materials": [ { "shader": "Customizado/Toon Bump Specular", "name": "leaves",
                           "colour": [0, 1, 0] }, "bark" ] } ] } ] },
      { "name": "tree_b", "components": [ { "type": "MeshRenderer",
          "mesh": { "kind": "cylinder", "radius": 0.3, "height": 2 },
          "material": { "shader": "Customizado/Toon Bump Specular", "name": "bark",
                        "colour": [0.5, 0.3, 0.1], "blendMode": "AlphaBlend" } } ] } ] })");
    // "leaves" was described by the first file. "bush" uses it by name alone, while "hedge"
    // describes it again word for word, which is allowed because nothing differs. Loading this
    // file first would leave the name in "bush" without a description at that point.
    loader.loadFile(write("more.json", R"({ "templates": [ { "name": "bush",
        "components": [ { "type": "MeshRenderer", "mesh": { "kind": "sphere", "radius": 1 },
                          "material": "leaves" } ] },
      { "name": "hedge", "components": [ { "type": "MeshRenderer", "mesh": { "kind": "box" },
          "material": { "shader": "Customizado/Toon Bump Specular", "name": "leaves",
                        "colour": [0, 1, 0] } } ] } ] })"));
    const sky::SceneObject& a = make("tree_a");
    const auto& trunkA = a.child("trunk").component<sky::MeshRenderer>();
    const auto& trunkB = make("tree_b").component<sky::MeshRenderer>();
    const auto& crown = a.child("crown").component<sky::MeshRenderer>();
    const auto& bush = make("bush").component<sky::MeshRenderer>();

    EXPECT_EQ(trunkA.sharedMaterial(), trunkB.sharedMaterial());
    // The crown lists two materials, "leaves" at 0 and "bark" at 1, and the order of the list is
    // kept.
    EXPECT_EQ(crown.sharedMaterials().at(1), trunkB.sharedMaterial());
    const sky::Material& bark = *trunkB.sharedMaterial();
    EXPECT_EQ(bark.shader().kind(), sky::ShaderKind::ToonBumpSpecular);
    EXPECT_FLOAT_EQ(bark.colour().g, 0.3f);
    EXPECT_EQ(bark.blendMode(), sky::BlendMode::AlphaBlend);
    EXPECT_EQ(bush.sharedMaterial(), crown.sharedMaterials().at(0));
    EXPECT_EQ(make("hedge").component<sky::MeshRenderer>().sharedMaterial(),
              crown.sharedMaterials().at(0))
        << "a repeat of the same description is the same material";
    // Meshes have no names; they are shared because their descriptions are alike, here a cylinder
    // of radius 0.3 and height 2 in both trees.
    EXPECT_EQ(trunkA.mesh(), trunkB.mesh());
    // The same holds across files: both are spheres of radius 1.
    EXPECT_EQ(bush.mesh(), crown.mesh());
    EXPECT_NE(trunkA.mesh(), crown.mesh());
}

// Pictures whose edges must not bleed into each other are clamped; one texture a file and
// wrap, whichever component names it.
TEST_F(TemplateLoaderTest, ATextureMayBeClampedAndIsSharedByPathAndWrap) {
    // "a" and "b" ask for a clamped picture from two kinds of component, "c" gives a bare path,
    // and "d" gives an object without "wrap". That should make two textures out of four requests:
    // one clamped, one repeating.
    load(R"({ "templates": [ { "name": "icons", "children": [
      { "name": "a", "components": [ { "type": "SpriteRenderer",
          "texture": { "file": "textures/panel.png", "wrap": "Clamp" } } ] },
      { "name": "b", "components": [ { "type": "ParticleSystem",
          "texture": { "file": "textures/panel.png", "wrap": "Clamp" } } ] },
      { "name": "c", "components": [ { "type": "SpriteRenderer",
          "texture": "textures/panel.png" } ] },
      { "name": "d", "components": [ { "type": "SpriteRenderer",
          "texture": { "file": "textures/panel.png" } } ] } ] } ] })");
    const sky::SceneObject& icons = make("icons");
    const auto& clamped = icons.child("a").component<sky::SpriteRenderer>().texture;
    const auto& repeated = icons.child("c").component<sky::SpriteRenderer>().texture;
    // Stops here if nothing was loaded, since the next line follows the pointer.
    ASSERT_NE(clamped, nullptr);
    EXPECT_EQ(clamped->wrap(), sky::TextureWrap::Clamp);
    EXPECT_EQ(icons.child("b").component<sky::ParticleSystem>().texture, clamped);
    EXPECT_EQ(repeated->wrap(), sky::TextureWrap::Repeat);
    // The file is the same, but the wrap differs, so these have to be two textures; one shared
    // object could not have both settings.
    EXPECT_NE(repeated, clamped);
    // Leaving "wrap" out of the object means Repeat, the same as a bare path.
    EXPECT_EQ(icons.child("d").component<sky::SpriteRenderer>().texture, repeated);
}

TEST_F(TemplateLoaderTest, LoadsEveryFileOfAFolderInNameOrder) {
    // write() does not create folders, so this one has to be there before the three files are
    // written.
    fs::create_directories(m_root / "templates");
    write("templates/b.json", R"({ "templates": [ { "name": "core", "tag": "B" } ] })");
    write("templates/a.json", R"({ "templates": [ { "name": "chick" } ] })");
    // This text is not valid JSON, so reading it as a template would stop the load. It must be
    // passed over because of its extension.
    write("templates/notes.txt", "not a template");
    loader.loadDirectory(m_root / "templates");
    EXPECT_TRUE(world.hasTemplate("chick"));
    EXPECT_EQ(make("core").tag(), "B");
}

TEST_F(TemplateLoaderTest, AGameComponentReadingAPropertyOfTheWrongKindStopsNamingIt) {
    // The member is an int, so 2.5 is refused instead of being cut to 2. The object is named by
    // its path from the template, "shot/glow", so the fault can be found among many children.
    EXPECT_EXIT(load(R"({ "templates": [ { "name": "shot",
        "children": [ { "name": "glow", "components": [
          { "type": "bulletCollider", "damage": 2.5 } ] } ] } ] })"),
                ::testing::ExitedWithCode(3),
                "test_templates.json\", object \"shot/glow\", component \"bulletCollider\": "
                "\"damage\" must be a whole number");
}

// One broken file. The text is a std::string because some cases are put together by code, and the
// message is a regular expression, which is why literal brackets in it are escaped.
struct BrokenCase {
    const char* name;
    std::string text;
    const char* message; // what the error must say after the file's name
};

class BrokenTemplateFile : public TemplateLoaderTest,
                           public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTemplateFile, IsAContentErrorNamingTheFileAndWhatIsWrong) {
    // The file is named after the case, so the pattern below can tell that the error names the
    // right file.
    const std::string file = write(std::string(GetParam().name) + ".json", GetParam().text);
    // Loading runs in a child process, since it ends that process. The .* allows for the object
    // and component that may stand between the file's name and the fault.
    EXPECT_EXIT(loader.loadFile(file), ::testing::ExitedWithCode(3),
                std::string(GetParam().name) + ".json.*" + GetParam().message);
}

// `depth` arrays, each inside the one before.
std::string nestedArrays(int depth) {
    // nestedArrays(3) gives "[[[]]]". The count is converted to size_t because that is what the
    // string constructor taking a count and a character expects.
    return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']');
}

// A template whose root has a chain of `depth` children, each under the one before.
std::string chainOfChildren(int depth) {
    // Grows from the inside out: each pass wraps the tree so far in a new parent. With a depth of
    // 2, "j1" holds "j0", which holds "leaf", so the template itself is named after the last pass;
    // with a depth of 0 it is "leaf".
    std::string tree = R"({ "name": "leaf" })";
    for (int i = 0; i < depth; ++i) {
        tree = R"({ "name": "j)" + std::to_string(i) + R"(", "children": [ )" + tree + " ] }";
    }
    return R"({ "templates": [ )" + tree + " ] }";
}

// One object "bot" with one joint, so the messages can point into it.
std::string botWith(const char* component) {
    // The component text becomes the single entry of the list, so it must be one whole JSON
    // object. The tree has joint_base but no joint_middle below it, and that is what makes
    // "test_bob" fail in the ClipJointMissing case.
    return std::string(R"({ "templates": [ { "name": "bot", "children": [ { "name": )") +
           R"("joint_base" } ], "components": [ )" + component + " ] } ] }";
}

// The limit of 100 counts arrays and objects together, from the outermost brace.
// DeepValueInTheMessage stays below it: 95 arrays inside an object, a list and an object make 98,
// so the file is read and the fault is the kind of value. Its pattern then allows only brackets up
// to the end of the line. ClipJointMissing and DefaultClipNotListed use clips that do exist, so
// they get past the check for unknown clips. The lambda names the tests after the cases, so each
// name must be unique and fit for a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTemplateFile,
    ::testing::Values(
        BrokenCase{"NotJson", "{ \"templates\": [", "not valid JSON"},
        BrokenCase{"NoTemplates", "{ \"template\": [] }", "needs a \"templates\" list"},
        BrokenCase{"NamelessObject", R"({ "templates": [ { "tag": "x" } ] })",
                   "every object needs a \"name\""},
        BrokenCase{"MisspeltObjectKey",
                   R"({ "templates": [ { "name": "bot", "postion": [0, 0, 0] } ] })",
                   "object \"bot\": unknown key \"postion\""},
        BrokenCase{"UnknownComponent", botWith(R"({ "type": "bulletColider" })"),
                   "object \"bot\".*unknown component type \"bulletColider\""},
        BrokenCase{"UnknownMeshKind",
                   botWith(R"({ "type": "MeshRenderer", "mesh": { "kind": "cube" },
                                 "material": { "shader": "Customizado/Toon Bump Specular" } })"),
                   "component \"MeshRenderer\", mesh: unknown mesh kind \"cube\""},
        BrokenCase{"UnknownShader", botWith(R"({ "type": "MeshRenderer", "mesh": { "kind": "box" },
                                 "material": { "shader": "Toon" } })"),
                   "material: unknown shader \"Toon\""},
        BrokenCase{"MissingTexture",
                   botWith(R"({ "type": "SpriteRenderer", "texture": "textures/none.png" })"),
                   "texture \"textures/none.png\" does not exist"},
        BrokenCase{"TextureWithoutFile",
                   botWith(R"({ "type": "SpriteRenderer", "texture": { "wrap": "Clamp" } })"),
                   "component \"SpriteRenderer\", texture: a texture is a path or an object "
                   "with \"file\""},
        BrokenCase{"UnknownTextureWrap", botWith(R"({ "type": "SpriteRenderer",
                                 "texture": { "file": "textures/panel.png", "wrap": "Mirror" } })"),
                   "texture: \"wrap\" is \"Mirror\", not one of Repeat, Clamp"},
        BrokenCase{"MisspeltTextureKey", botWith(R"({ "type": "SpriteRenderer",
                                 "texture": { "file": "textures/panel.png", "warp": "Clamp" } })"),
                   "texture: unknown key \"warp\""},
        BrokenCase{"MissingMaterialTexture",
                   botWith(R"({ "type": "MeshRenderer", "mesh": { "kind": "box" },
                                 "material": { "shader": "Customizado/Toon Bump Specular",
                                   "textures": { "_Bump": "textures/bump.png" } } })"),
                   "texture \"textures/bump.png\" does not exist"},
        BrokenCase{"MissingSound",
                   botWith(R"({ "type": "bulletCollider", "hitSound": "hit9.ogg" })"),
                   "component \"bulletCollider\": sound clip \"hit9.ogg\" does not exist in "
                   ".*audio\n$"},
        BrokenCase{
            "SoundOutsideTheAudioFolder",
            botWith(R"({ "type": "bulletCollider", "hitSound": "../templates/robots.json" })"),
            "sound clip \"../templates/robots.json\" lies outside the content folder"},
        BrokenCase{"UnknownClip", botWith(R"({ "type": "ClipPlayer", "clips": ["test_bobb"] })"),
                   "clip \"test_bobb\" is not in any loaded clip file"},
        BrokenCase{"ClipJointMissing",
                   botWith(R"({ "type": "ClipPlayer", "clips": ["test_bob"] })"),
                   "clip \"test_bob\" animates the joint \"joint_base/joint_middle\""},
        BrokenCase{"DefaultClipNotListed",
                   botWith(R"({ "type": "ClipPlayer", "clips": ["test_swell"],
                                 "defaultClip": "test_bob" })"),
                   "defaultClip \"test_bob\" is not one of its"},
        BrokenCase{"MisspeltComponentKey", botWith(R"({ "type": "Light", "intensty": 2 })"),
                   "component \"Light\": unknown key \"intensty\""},
        BrokenCase{"WrongKindOfValue", botWith(R"({ "type": "Light", "colour": "red" })"),
                   "\"colour\" must be a list of 3 or 4 numbers"},
        BrokenCase{"UnknownChoice", botWith(R"({ "type": "TextLabel", "anchor": "Middle" })"),
                   "\"anchor\" is \"Middle\", not one of UpperLeft"},
        BrokenCase{"NestedGameProperty",
                   botWith(R"({ "type": "bulletCollider", "shape": { "r": 1 } })"),
                   "component \"bulletCollider\": \"shape\" must be"},
        BrokenCase{"StepAboveHeight",
                   botWith(R"({ "type": "CharacterController", "height": 0.2 })"),
                   "component \"CharacterController\": stepOffset must not exceed height"},
        BrokenCase{"MaterialNameNeverDescribed",
                   botWith(R"({ "type": "MeshRenderer", "mesh": { "kind": "box" },
                                 "material": "bark" })"),
                   "component \"MeshRenderer\", material: no material is described with "
                   "the name \"bark\""},
        BrokenCase{"MaterialNameDescribedTwiceDifferently",
                   botWith(R"({ "type": "MeshRenderer", "mesh": { "kind": "box" },
                                 "materials": [
                                   { "shader": "Customizado/Toon Bump Specular", "name": "bark" },
                                   { "shader": "Customizado/Toon Bump Specular", "name": "bark",
                                     "colour": [1, 0, 0] }
                                 ] })"),
                   "material \"bark\" is described twice, differently"},
        BrokenCase{"SameNameTwice",
                   R"({ "templates": [ { "name": "core" }, { "name": "core" } ] })",
                   "template \"core\" is defined twice"},
        BrokenCase{"TwoBillionParticles",
                   botWith(R"({ "type": "ParticleSystem", "maxParticles": 2000000000 })"),
                   "component \"ParticleSystem\": \"maxParticles\" is 2000000000, more than 10000"},
        BrokenCase{"ArraysTwentyThousandDeep",
                   R"({ "templates": [ { "name": "bot", "scale": )" + nestedArrays(20000) +
                       " } ] }",
                   "\" nests arrays and objects deeper than 100 levels\n$"},
        BrokenCase{"ObjectsFiveThousandDeep",
                   R"({ "templates": )" +
                       [] {
                           // Wraps the value 5000 times, from the inside out: two passes give {
                           // "a": { "a": 1 } }. The lambda is called on the spot, because a loop
                           // cannot stand inside an expression. With objects instead of arrays,
                           // this checks that both kinds count towards the limit.
                           std::string deep = "1";
                           for (int i = 0; i < 5000; ++i) {
                               deep = R"({ "a": )" + deep + " }";
                           }
                           return deep;
                       }() +
                       " }",
                   "\" nests arrays and objects deeper than 100 levels\n$"},
        BrokenCase{"ObjectTreeTooDeep", chainOfChildren(60), "deeper than 100 levels\n$"},
        BrokenCase{"DeepValueInTheMessage",
                   R"({ "templates": [ { "name": "bot", "tag": )" + nestedArrays(95) + " } ] }",
                   "object \"bot\": \"tag\" must be a string, not \\[\\[\\[[][]*\n$"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The other side of the limit. A level of the tree costs two levels of JSON, the object and its
// "children" list: 40 joints give 2 + 2 × 40 + 1 = 83, below 100, while the 60 joints of
// ObjectTreeTooDeep give 123.
TEST_F(TemplateLoaderTest, AnObjectTreeFortyJointsDeepLoads) {
    load(chainOfChildren(40));
    // The last pass of the loop makes the outermost object, so the template is "j39" and not
    // "leaf".
    EXPECT_TRUE(world.hasTemplate("j39"));
}

// Both results of tryLoadFile() in turn: an empty optional when the file loads, and the error text
// when it does not. The process goes on in either case, so no child process is needed.
TEST_F(TemplateLoaderTest, TheNonStoppingLoadHandsBackTheError) {
    EXPECT_EQ(loader.tryLoadFile(write("a.json", R"({ "templates": [ { "name": "a" } ] })")),
              std::nullopt);
    EXPECT_TRUE(world.hasTemplate("a"));
    // The name is already taken by a.json, so templates are unique across the files loaded into a
    // world, not just within one. The error names the second file, and the text is compared whole,
    // without the "skylorn: content error:" that loadFile() prints.
    EXPECT_EQ(loader.tryLoadFile(write("b.json", R"({ "templates": [ { "name": "a" } ] })")),
              "template file \"" + (m_root / "b.json").string() +
                  "\": template \"a\" is defined twice");
}

TEST_F(TemplateLoaderTest, AMissingFileOrFolderStopsNamingIt) {
    // The folder exists but this file was never written.
    EXPECT_EXIT(loader.loadFile(m_root / "bots.json"), ::testing::ExitedWithCode(3),
                "template file \".*bots.json\" does not exist");
    // A folder may carry a .json name. It exists, so it must get a message of its own instead of
    // "does not exist" or a complaint about its JSON.
    fs::create_directories(m_root / "folder.json");
    EXPECT_EXIT(loader.loadFile(m_root / "folder.json"), ::testing::ExitedWithCode(3),
                "^skylorn: content error: template file \".*folder.json\" is not a file\n$");
    // A missing folder is an error too, not an empty set of templates, so a mistyped path cannot
    // pass unnoticed.
    EXPECT_EXIT(loader.loadDirectory(m_root / "nowhere"), ::testing::ExitedWithCode(3),
                "template folder \".*nowhere\" cannot be read");
}

} // namespace
