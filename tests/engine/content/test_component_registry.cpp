/*
 * Binds a component class to text keys, fills it from JSON templates and checks the values, the
 * errors and the printed listing. The fixture registers BrainProbe, writes a template file around
 * one component entry, loads it and hands back the component of a new instance. Bad entries go
 * through the same writer, but there the load must end the process with code 3 and a message that
 * names the place. The plain registry tests at the end need no files and work on a registry of
 * their own.
 */
#include "engine/content/component_registry.h"

#include "engine/anim/clip_library.h"
#include "engine/content/template_loader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sky::Vec2;
using sky::Vec3;

enum class Mood { Calm, Angry };
// The text is what a template writes. The order here is also the order in the "not one of Calm,
// Angry" error and in the listing.
constexpr std::pair<std::string_view, Mood> kMoods[] = {{"Calm", Mood::Calm},
                                                        {"Angry", Mood::Angry}};

// A game component with a field of every plain kind, one behind a setter.
class BrainProbe : public sky::Component {
public:
    bool armed = false;
    int damage = 1;
    float speed = 2.5f;
    std::string owner = "nobody";
    Vec2 aim{0.5f, 1.0f};
    Vec3 offset{0.0f, 1.0f, 0.0f};
    sky::Color tint{1.0f, 0.5f, 0.0f, 1.0f};
    // Not empty on purpose of the empty-list test: a "[]" in the file must remove this entry,
    // which an empty default could not show.
    std::vector<float> weights{0.25f};
    std::vector<std::string> targets;
    Mood mood = Mood::Calm;

    int level() const { return m_level; }
    // The only way in to the private value, so the "level" key can be filled only if the binding
    // calls this.
    void setLevel(int level) { m_level = level; }

private:
    int m_level = 3;
};

// The order of the field calls is the order of the lines in the listing. An enum also needs its
// table of names, and "level" is bound by a setter and a getter in place of a member pointer.
void bindProbe(sky::ComponentRegistry& registry) {
    registry.bind<BrainProbe>("botBrain")
        .field("armed", &BrainProbe::armed)
        .field("damage", &BrainProbe::damage)
        .field("speed", &BrainProbe::speed)
        .field("owner", &BrainProbe::owner)
        .field("aim", &BrainProbe::aim)
        .field("offset", &BrainProbe::offset)
        .field("tint", &BrainProbe::tint)
        .field("weights", &BrainProbe::weights)
        .field("targets", &BrainProbe::targets)
        .field("mood", &BrainProbe::mood, kMoods)
        .field("level", &BrainProbe::setLevel, &BrainProbe::level);
}

class ComponentBindingTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the loader already has the registry when BrainProbe is
    // bound. The binding still takes effect, since loading starts later.
    ComponentBindingTest() {
        fs::create_directories(m_root);
        bindProbe(registry);
    }
    // The exit tests end a child process, not this one, so the folder is removed after those too.
    ~ComponentBindingTest() override { fs::remove_all(m_root); }

    // A file "<name>.json" with the template "bot", whose joint carries `component`.
    std::string writeBot(const std::string& name, const std::string& component) {
        const fs::path file = m_root / (name + ".json");
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before its path is returned.
        std::ofstream(file) << R"({ "templates": [ { "name": "bot", "children": [ )"
                            << R"({ "name": "joint_base", "components": [ )" << component
                            << " ] } ] } ] }";
        return file.string();
    }
    // The reference points into an object of the fixture's world and must not be kept beyond the
    // test. The file is named "bot.json" on each call, so a second load in one test would
    // overwrite the first file.
    BrainProbe& load(const std::string& component) {
        loader.loadFile(writeBot("bot", component));
        // Looks up the name written inside the JSON, not the file's name.
        return world.instantiate(world.templateNamed("bot"))
            .child("joint_base")
            .component<BrainProbe>();
    }

    static fs::path uniqueRoot() {
        // Read while the members are being built, which works because GoogleTest sets the current
        // test before it creates the fixture.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string label = std::string(test->test_suite_name()) + "_" + test->name();
        for (char& c : label) {
            // Names of parameterised tests contain slashes, which would turn into nested folders.
            // "WrongType/BadComponentEntry" becomes "WrongType_BadComponentEntry".
            c = c == '/' ? '_' : c;
        }
        return fs::temp_directory_path() / ("skylorn_binding_" + label);
    }

    // Has its own folder for each test, so that one test's clean-up does not delete the files of
    // another running beside it.
    fs::path m_root = uniqueRoot();
    sky::World world;
    sky::ClipLibrary clips;
    sky::ComponentRegistry registry;
    // Declared last because it is built from the four members above.
    sky::TemplateLoader loader{world, clips, registry, m_root};
};

TEST_F(ComponentBindingTest, EveryKindOfFieldReadsItsValue) {
    const BrainProbe& probe = load(R"({ "type": "botBrain", "armed": true, "damage": 3,
        "speed": 4, "owner": "bot", "aim": [1, 2], "offset": [0, 1, 2], "tint": [1, 0.5, 0],
        "weights": [1, 2.5], "targets": ["Player", "Chick"], "mood": "Angry", "level": 7 })");
    EXPECT_TRUE(probe.armed);
    EXPECT_EQ(probe.damage, 3);
    EXPECT_FLOAT_EQ(probe.speed, 4.0f); // a whole number is a number too
    EXPECT_EQ(probe.owner, "bot");
    EXPECT_EQ(probe.aim, Vec2(1.0f, 2.0f));
    EXPECT_EQ(probe.offset, Vec3(0.0f, 1.0f, 2.0f));
    EXPECT_FLOAT_EQ(probe.tint.g, 0.5f);
    EXPECT_FLOAT_EQ(probe.tint.a, 1.0f); // three numbers: opaque
    EXPECT_EQ(probe.weights, (std::vector<float>{1.0f, 2.5f}));
    EXPECT_EQ(probe.targets, (std::vector<std::string>{"Player", "Chick"}));
    EXPECT_EQ(probe.mood, Mood::Angry);
    // Read through the getter; 7 instead of the default 3 shows that the setter was called.
    EXPECT_EQ(probe.level(), 7);
}

TEST_F(ComponentBindingTest, MissingKeysKeepTheClassDefaultsAndEmptyListsAreEmpty) {
    const BrainProbe& probe = load(R"({ "type": "botBrain", "weights": [], "targets": [] })");
    // Compared with a new object instead of written numbers, so this test follows the class when
    // its defaults change.
    const BrainProbe fresh;
    EXPECT_EQ(probe.armed, fresh.armed);
    EXPECT_EQ(probe.damage, fresh.damage);
    EXPECT_EQ(probe.owner, fresh.owner);
    EXPECT_EQ(probe.offset, fresh.offset);
    EXPECT_FLOAT_EQ(probe.tint.g, fresh.tint.g);
    EXPECT_EQ(probe.mood, fresh.mood);
    EXPECT_EQ(probe.level(), fresh.level());
    // The class starts with one weight of 0.25, so an empty result means that "[]" replaced the
    // default and was not taken for a missing key.
    EXPECT_TRUE(probe.weights.empty());
    EXPECT_TRUE(probe.targets.empty());
}

struct BadEntryCase {
    // Also used as the file's name and as the test's name, so it has to be unique in its suite and
    // made of letters, digits or underscores.
    const char* name;
    const char* component;
    const char* message; // after the file, the template's object and the component
};

// The fixture already derives from testing::Test, so the parameter is added with
// WithParamInterface; TestWithParam would bring in a second Test base.
class BadComponentEntry : public ComponentBindingTest,
                          public ::testing::WithParamInterface<BadEntryCase> {};

// One content error names the file, the template ("bot", the first part of the object's
// path), the component and the key, and the load stops there.
TEST_P(BadComponentEntry, StopsTheLoadNamingTemplateComponentAndKey) {
    const BadEntryCase& c = GetParam();
    const std::string file = writeBot(c.name, c.component);
    // Runs the load in a child process and searches its error output for the pattern, so the
    // folder before the file name may be anything. For MisspeltGameKey it starts at
    // MisspeltGameKey.json and ends with unknown key "damgae".
    EXPECT_EXIT(loader.loadFile(file), ::testing::ExitedWithCode(3),
                std::string(c.name) + ".json\", object \"bot/joint_base\", component \"" +
                    c.message);
}

// A key must belong to the class in question: "intensity" is refused on botBrain though Light has
// it. The last case shows that engine classes are checked in the same way as game ones.
INSTANTIATE_TEST_SUITE_P(
    UnknownKey, BadComponentEntry,
    ::testing::Values(BadEntryCase{"MisspeltGameKey", R"({ "type": "botBrain", "damgae": 2 })",
                                   "botBrain\": unknown key \"damgae\""},
                      BadEntryCase{"AnotherComponentsKey",
                                   R"({ "type": "botBrain", "intensity": 2 })",
                                   "botBrain\": unknown key \"intensity\""},
                      BadEntryCase{"MisspeltEngineKey", R"({ "type": "Light", "intensty": 2 })",
                                   "Light\": unknown key \"intensty\""}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Values are not converted to fit: 2.5 is not rounded to an int and 1 does not count as true. The
// "level" case shows that a field behind a setter is checked like a plain one.
INSTANTIATE_TEST_SUITE_P(
    WrongType, BadComponentEntry,
    ::testing::Values(
        BadEntryCase{"FractionAsInt", R"({ "type": "botBrain", "damage": 2.5 })",
                     "botBrain\": \"damage\" must be a whole number"},
        BadEntryCase{"StringAsFloat", R"({ "type": "botBrain", "speed": "fast" })",
                     "botBrain\": \"speed\" must be a number"},
        BadEntryCase{"NumberAsBool", R"({ "type": "botBrain", "armed": 1 })",
                     "botBrain\": \"armed\" must be true or false"},
        BadEntryCase{"ListAsString", R"({ "type": "botBrain", "owner": ["bot"] })",
                     "botBrain\": \"owner\" must be a string"},
        BadEntryCase{"NumberAsVec3", R"({ "type": "botBrain", "offset": 1 })",
                     "botBrain\": \"offset\" must be a list of 3 numbers"},
        BadEntryCase{"ThreeNumbersAsVec2", R"({ "type": "botBrain", "aim": [1, 2, 3] })",
                     "botBrain\": \"aim\" must be a list of 2 numbers"},
        BadEntryCase{"TwoNumbersAsColour", R"({ "type": "botBrain", "tint": [1, 0] })",
                     "botBrain\": \"tint\" must be a list of 3 or 4 numbers"},
        BadEntryCase{"StringsAsNumbers", R"({ "type": "botBrain", "weights": ["a"] })",
                     "botBrain\": \"weights\" must be a list of numbers"},
        BadEntryCase{"NumbersAsStrings", R"({ "type": "botBrain", "targets": [0, 1] })",
                     "botBrain\": \"targets\" must be a list of strings"},
        BadEntryCase{"UnknownEnumName", R"({ "type": "botBrain", "mood": "Sad" })",
                     "botBrain\": \"mood\" is \"Sad\", not one of Calm, Angry"},
        BadEntryCase{"NumberAsEnum", R"({ "type": "botBrain", "mood": 1 })",
                     "botBrain\": \"mood\" must be a string"},
        BadEntryCase{"FractionThroughSetter", R"({ "type": "botBrain", "level": 0.5 })",
                     "botBrain\": \"level\" must be a whole number"},
        BadEntryCase{"ObjectAsEngineNumber", R"({ "type": "Light", "intensity": { "x": 1 } })",
                     "Light\": \"intensity\" must be a number"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(ComponentRegistry, StartsWithTheEngineClassesAndFindsBoundOnesByName) {
    sky::ComponentRegistry registry;
    // ASSERT stops the test here if the engine classes are absent.
    ASSERT_NE(registry.find("Light"), nullptr);
    EXPECT_EQ(registry.find("botBrain"), nullptr);
    bindProbe(registry);
    const sky::ComponentType* probe = registry.find("botBrain");
    ASSERT_NE(probe, nullptr);
    // The registry owns the types and find returns a plain pointer to the same entry. A newly
    // bound class goes to the end of the list.
    EXPECT_EQ(registry.types().back().get(), probe);
}

// The listing's lines for a class: its name alone, then one line a field.
std::vector<std::string> block(const std::string& listing, const std::string& name) {
    std::istringstream in(listing);
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        // A line without the two-space indent is a heading and decides whether the lines after it
        // are kept. After "botBrain" they are collected until the next heading; a name that is not
        // listed gives an empty result.
        if (!line.starts_with("  ")) {
            // Compares the whole line, so a class whose name merely begins with the wanted one is
            // not mixed in.
            inside = line == name;
        } else if (inside) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(ComponentRegistry, TheListingShowsEachFieldWithItsKindAndTheClassDefault) {
    sky::ComponentRegistry registry;
    bindProbe(registry);
    const std::string listing = registry.listing();
    // Compares the full block, so order, wording and number format all count: 1.0 prints as "1"
    // and text defaults are quoted.
    EXPECT_EQ(block(listing, "botBrain"),
              (std::vector<std::string>{
                  "  armed: bool, default false",
                  "  damage: int, default 1",
                  "  speed: float, default 2.5",
                  "  owner: string, default \"nobody\"",
                  "  aim: [x, y], default [0.5, 1]",
                  "  offset: [x, y, z], default [0, 1, 0]",
                  "  tint: colour [r, g, b] or [r, g, b, a], default [1, 0.5, 0, 1]",
                  "  weights: list of numbers, default [0.25]",
                  "  targets: list of strings, default []",
                  "  mood: one of Calm, Angry, default Calm",
                  "  level: int, default 3",
              }));
    // at() throws if the block is too short, which fails the test instead of reading past the end.
    EXPECT_EQ(block(listing, "Light").at(1), "  intensity: float, default 1");
    // A class without bound fields still gets one indented line, so its block is not empty.
    EXPECT_EQ(block(listing, "Rigidbody"), (std::vector<std::string>{"  (no settings)"}));
}

} // namespace
