/*
 * Checks that a template's JSON can point a component at other objects and components by path, and
 * that the pointers land inside the same instance. hudWith() wraps a piece of wiring in a fixed
 * template, write() puts it in the test's own folder, and the loader checks it against the classes
 * bound by bindProbe(). A good file is then instantiated and its pointers compared by address. A
 * bad one must hand back one exact line from tryLoadFile(), or end the process with code 3 from
 * loadFile(). The classes have to be bound before a file that uses them is loaded.
 */
#include "engine/content/object_reference.h"

#include "engine/anim/clip_library.h"
#include "engine/collision/box_collider.h"
#include "engine/content/component_registry.h"
#include "engine/content/template_loader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A controller that gives its two captions a meaning by their place in the list.
class PairProbe : public sky::Component {
public:
    // Filled in the order of the JSON list, not of the object tree, so an index has a fixed
    // meaning.
    std::vector<sky::TextLabel*> pair; // the left caption, the right one
};

// A controller wired to its template's objects: one reference of each kind.
class WiringProbe : public sky::Component {
public:
    sky::SceneObject* panel = nullptr;
    sky::Transform* pivot = nullptr;
    sky::TextLabel* caption = nullptr;
    // Declared as the base class while the template carries a BoxCollider, so filling it needs a
    // lookup that accepts derived classes.
    sky::Collider* tapArea = nullptr; // any collider class
    std::vector<sky::TextLabel*> rows;
    std::vector<sky::SceneObject*> icons;
    sky::SpriteRenderer* backdrop = nullptr;
    bool wiredBeforeAwake = false;

    // Records what was wired at the moment the hook ran. Pointers set any later would leave the
    // flag false, even if they look right once the instance is handed back.
    void awake() override { wiredBeforeAwake = caption && backdrop && !rows.empty(); }
};

// Shared by the fixture and the listing test. entries() and required() qualify the field bound
// just before them, so moving one changes another field's rule. The order of the calls is also the
// order of the lines in registry.listing().
void bindProbe(sky::ComponentRegistry& registry) {
    registry.bind<WiringProbe>("wiringProbe")
        .field("panel", &WiringProbe::panel)
        .field("pivot", &WiringProbe::pivot)
        .field("caption", &WiringProbe::caption)
        .field("tapArea", &WiringProbe::tapArea)
        .field("rows", &WiringProbe::rows)
        .entries(2)
        .field("icons", &WiringProbe::icons)
        .field("backdrop", &WiringProbe::backdrop)
        .required();
    // A length of 2 without required() means the list may be left out, but a list that is written
    // must hold two entries; even [] is refused.
    registry.bind<PairProbe>("pairProbe").field("pair", &PairProbe::pair).entries(2);
}

// The template "hud": a controller whose entry is `wiring`, described before the menus it
// names, so every reference into them is a forward one.
std::string hudWith(const std::string& wiring) {
    // The wiring is pasted after the comma that follows "type", so it must be at least one "key":
    // value pair with no comma at its end. The template "other" has a menus/title of its own,
    // which gives a path that strays out of "hud" something real to find.
    return R"({ "templates": [ { "name": "hud", "children": [
      { "name": "controller", "components": [ { "type": "wiringProbe", )" +
           wiring + R"( } ] },
      { "name": "menus", "components": [
          { "type": "SpriteRenderer" }, { "type": "BoxCollider" } ],
        "children": [
          { "name": "title", "components": [ { "type": "TextLabel", "text": "Paused" } ] },
          { "name": "row_1", "components": [ { "type": "TextLabel", "text": "Resume" } ] },
          { "name": "row_2", "active": false,
            "components": [ { "type": "TextLabel", "text": "Quit", "enabled": false } ] } ]
      } ] }, {
      "name": "other", "children": [ { "name": "menus", "children": [ { "name": "title",
        "components": [ { "type": "TextLabel" } ] } ] } ] } ] })";
}

// One value for each bound field. The empty path in "icons" stands for the root, "controller" is
// the very object that holds the component, and row_2 is inactive with a disabled label, so the
// lookup may skip neither.
constexpr const char* kEveryKind = R"("panel": "menus", "pivot": "menus/title",
    "caption": "menus/title", "tapArea": "menus", "rows": ["menus/row_1", "menus/row_2"],
    "icons": ["", "controller", "menus/row_2"], "backdrop": "menus")";

class ObjectReferenceTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the probes are bound to a registry the loader has
    // already been given; that still comes before the first load.
    ObjectReferenceTest() {
        fs::create_directories(m_root);
        bindProbe(registry);
    }
    ~ObjectReferenceTest() override { fs::remove_all(m_root); }

    std::string write(const std::string& name, const std::string& text) {
        const fs::path file = m_root / (name + ".json");
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is returned and loaded.
        std::ofstream(file) << text;
        return file.string();
    }
    // Needs a file defining "hud" to have been loaded. Each call makes a further instance.
    sky::SceneObject& makeHud() { return world.instantiate(world.templateNamed("hud")); }

    // Gives each test a folder of its own, so that tests running at the same time do not remove
    // each other's files. It is static because it runs while the fixture's first member is being
    // initialised.
    static fs::path uniqueRoot() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string label = std::string(test->test_suite_name()) + "_" + test->name();
        for (char& c : label) {
            // Names of parameterised tests contain slashes, which would become nested folders:
            // "Cases/BrokenReference" turns into "Cases_BrokenReference".
            c = c == '/' ? '_' : c;
        }
        return fs::temp_directory_path() / ("skylorn_references_" + label);
    }

    // Members are built in the order they are declared, so the folder path, world, clips and
    // registry must stay above the loader that takes them.
    fs::path m_root = uniqueRoot();
    sky::World world;
    sky::ClipLibrary clips;
    sky::ComponentRegistry registry;
    sky::TemplateLoader loader{world, clips, registry, m_root};
};

TEST_F(ObjectReferenceTest, EveryKindIsSetToTheInstancesOwnObjectsBeforeAnyHookRuns) {
    loader.loadFile(write("hud", hudWith(kEveryKind)));
    sky::SceneObject& first = makeHud();
    // The second instance is made before anything is compared, so wiring it must not disturb the
    // pointers of the first.
    sky::SceneObject& second = makeHud();
    const auto& probe = first.child("controller").component<WiringProbe>();
    sky::SceneObject& menus = first.child("menus");

    EXPECT_TRUE(probe.wiredBeforeAwake);
    EXPECT_EQ(probe.panel, &menus);
    EXPECT_EQ(probe.pivot, &menus.child("title").transform());
    EXPECT_EQ(probe.caption, &menus.child("title").component<sky::TextLabel>());
    EXPECT_EQ(probe.tapArea, &menus.component<sky::BoxCollider>()) << "found by its base class";
    EXPECT_EQ(probe.backdrop, &menus.component<sky::SpriteRenderer>());
    ASSERT_EQ(probe.rows.size(), 2u);
    EXPECT_EQ(probe.rows[0]->text(), "Resume");
    EXPECT_EQ(probe.rows[1], &menus.child("row_2").component<sky::TextLabel>())
        << "an inactive object's disabled component is found too";
    EXPECT_EQ(probe.icons, (std::vector<sky::SceneObject*>{&first, &first.child("controller"),
                                                           &menus.child("row_2")}))
        << "\"\" is the template's root";
    // Were the paths resolved once for the template instead of for each instance, this would point
    // at the first instance's menus.
    EXPECT_EQ(second.child("controller").component<WiringProbe>().panel, &second.child("menus"));
}

TEST_F(ObjectReferenceTest, ReferencesLeftOutStayEmpty) {
    // "backdrop" is given because it is the one required field; without it the load would be
    // refused.
    loader.loadFile(write("hud", hudWith(R"("backdrop": "menus")")));
    const auto& probe = makeHud().child("controller").component<WiringProbe>();
    EXPECT_EQ(probe.panel, nullptr);
    EXPECT_EQ(probe.caption, nullptr);
    // The field asks for 2 entries, yet leaving it out is no error: the length is checked only on
    // a list that is written.
    EXPECT_TRUE(probe.rows.empty());
}

// One refused wiring. The message is compared as plain text, not as a pattern, so it must be exact
// to the last character.
struct BadReference {
    const char* name;
    const char* wiring;
    const char* message; // after the file, the controller's object and the component
};

class BrokenReference : public ObjectReferenceTest,
                        public ::testing::WithParamInterface<BadReference> {};

// Checked at load, naming the file, the object, the component and the field, in one line;
// the non-stopping load hands back the same line.
TEST_P(BrokenReference, StopsTheLoadNamingFileObjectComponentAndField) {
    const BadReference& c = GetParam();
    const std::string file = write(c.name, hudWith(c.wiring));
    // The object is given by its full path, "hud/controller", although references inside the
    // template are written without the template's name.
    const std::string expected =
        "template file \"" + file +
        "\", object \"hud/controller\", component \"wiringProbe\": " + c.message;
    // Comparing the optional with a string also fails when it is empty, so a file that loads by
    // mistake is caught here.
    EXPECT_EQ(loader.tryLoadFile(file), expected);
    // A refused file must leave no template behind.
    EXPECT_FALSE(world.hasTemplate("hud"));
}

// Cases that are not about "backdrop" itself give it a good value, so that the required field does
// not raise an error of its own. List entries are counted from 0, so the second bad row is
// "rows[1]". Paths start below the root: "hud/menus" is looked up as a child called hud and is not
// found. The lambda turns each case's name into part of the test's name, so the names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenReference,
    ::testing::Values(
        BadReference{"MissingObject", R"("backdrop": "menus", "panel": "menus/options")",
                     "\"panel\" names \"menus/options\", which template \"hud\" does not have"},
        BadReference{"MissingComponent", R"("backdrop": "menus/title")",
                     "\"backdrop\" names \"menus/title\", which has no SpriteRenderer"},
        BadReference{"ComponentOfAnotherClass", R"("backdrop": "menus", "caption": "menus")",
                     "\"caption\" names \"menus\", which has no TextLabel"},
        BadReference{"BaseClassMissing", R"("backdrop": "menus", "tapArea": "menus/title")",
                     "\"tapArea\" names \"menus/title\", which has no sky::Collider"},
        BadReference{"OneBadEntryInAList",
                     R"("backdrop": "menus", "rows": ["menus/row_1", "menus/row2"])",
                     "\"rows[1]\" names \"menus/row2\", which template \"hud\" does not have"},
        BadReference{"OneWrongComponentInAList",
                     R"("backdrop": "menus", "rows": ["menus/row_1", "controller"])",
                     "\"rows[1]\" names \"controller\", which has no TextLabel"},
        BadReference{"AnotherTemplatesObject",
                     R"("backdrop": "menus", "caption": "other/menus/title")",
                     "\"caption\" names \"other/menus/title\", which template \"hud\" does not "
                     "have"},
        BadReference{"AboveTheRoot", R"("backdrop": "menus", "panel": "../other")",
                     "\"panel\" names \"../other\", which template \"hud\" does not have"},
        BadReference{"TheRootByItsName", R"("backdrop": "hud/menus")",
                     "\"backdrop\" names \"hud/menus\", which template \"hud\" does not have"},
        BadReference{"RequiredLeftOut", R"("panel": "menus")", "\"backdrop\" is needed"},
        BadReference{"RequiredListEmpty", R"("backdrop": [])", "\"backdrop\" is needed"},
        BadReference{"PathNotAString", R"("backdrop": "menus", "panel": 3)",
                     "\"panel\" must be a string, not 3"},
        BadReference{"OnePathForAList", R"("backdrop": "menus", "rows": "menus/row_1")",
                     "\"rows\" must be a list of strings, not \"menus/row_1\""},
        BadReference{"ListOfTheWrongLength", R"("backdrop": "menus", "rows": ["menus/row_1"])",
                     "\"rows\" needs 2 entries, not 1"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ObjectReferenceTest, AListOfFixedLengthTakesJustThatManyEntries) {
    struct Case {
        const char* name;
        const char* pair;
        const char* problem; // none: it loads
    };
    // All four files go into one world, so each template takes the case's name to stay distinct:
    // pairTwo, pairOne and so on.
    for (const Case c : {Case{"Two", R"(["menus/row_1", "menus/title"])", nullptr},
                         Case{"One", R"(["menus/row_1"])", "\"pair\" needs 2 entries, not 1"},
                         Case{"Three", R"(["menus/row_1", "menus/title", "menus/row_2"])",
                              "\"pair\" needs 2 entries, not 3"},
                         Case{"None", R"([])", "\"pair\" needs 2 entries, not 0"}}) {
        // The component sits on the root here, so the object in the error is just the template's
        // name, with no path after it.
        const std::string file = write(std::string("pair") + c.name, R"({ "templates": [ {
            "name": "pair)" + std::string(c.name) + R"(", "components": [
              { "type": "pairProbe", "pair": )" + c.pair + R"( } ],
            "children": [ { "name": "menus", "children": [
              { "name": "title", "components": [ { "type": "TextLabel" } ] },
              { "name": "row_1", "components": [ { "type": "TextLabel" } ] },
              { "name": "row_2", "components": [ { "type": "TextLabel" } ] } ] } ] } ] })");
        const std::optional<std::string> problem = loader.tryLoadFile(file);
        if (!c.problem) {
            EXPECT_EQ(problem, std::nullopt) << c.name;
            // Moves on before the code below joins c.problem to a string, which must not be done
            // with a null pointer.
            continue;
        }
        EXPECT_EQ(problem, "template file \"" + file + "\", object \"pair" + c.name +
                               "\", component \"pairProbe\": " + c.problem)
            << c.name;
    }
    const auto& probe = world.instantiate(world.templateNamed("pairTwo")).component<PairProbe>();
    ASSERT_EQ(probe.pair.size(), 2u);
    // In the tree "title" comes before "row_1", but the list names it second. Finding it at index
    // 1 shows that the list's order is kept.
    EXPECT_EQ(probe.pair[1]->sceneObject().name(), "title");
}

TEST_F(ObjectReferenceTest, ABrokenReferenceStopsTheGameWithExitCodeThree) {
    const std::string file = write("hud", hudWith(R"("backdrop": "menus/nothing")"));
    // The statement runs in a child process and its error output is matched as a regular
    // expression. With ^ at the start and \n$ at the end, this one line must be the whole output.
    EXPECT_EXIT(loader.loadFile(file), ::testing::ExitedWithCode(3),
                "^skylorn: content error: template file \".*hud.json\", object "
                "\"hud/controller\", component \"wiringProbe\": \"backdrop\" names "
                "\"menus/nothing\", which template \"hud\" does not have\n$");
}

TEST(ObjectReferenceListing, ShowsTheKindAndTheClassReferredTo) {
    sky::ComponentRegistry registry;
    bindProbe(registry);
    std::istringstream in(registry.listing());
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("  ")) {
            // A line without the indent is a component's heading. It switches collecting on for
            // wiringProbe and off again at the next heading, so the lines of pairProbe are not
            // mixed in.
            inside = line == "wiringProbe";
        } else if (inside) {
            lines.push_back(line);
        }
    }
    // Each line gives the kind of reference, the class where there is one, the length, and the
    // default or "required". Lines follow the order of the calls in bindProbe().
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "  panel: object path, default none",
                         "  pivot: object path, default none",
                         "  caption: component path, TextLabel, default none",
                         "  tapArea: component path, sky::Collider, default none",
                         "  rows: list of component paths, TextLabel, 2 entries, default []",
                         "  icons: list of object paths, default []",
                         "  backdrop: component path, SpriteRenderer, required",
                     }));
    // Matching the heading, the line break and the field together shows that the field is listed
    // directly under its own component.
    EXPECT_NE(registry.listing().find("pairProbe\n  pair: list of component paths, TextLabel, 2 "
                                      "entries, default []\n"),
              std::string::npos);
}

} // namespace
