/*
 * Loads the showcase scene into a world and reads back what it holds: its drawables, its texts,
 * its moving parts and the shared state it sets. The fixtures build on one another: the first
 * cleans DataHolder, the next loads the scene and steps one frame, and the third adds helpers that
 * hold a key and read where the character and the camera are. Each test has worlds of its own, but
 * DataHolder is static and would carry over from test to test without the cleaning.
 */
#include "scenes/ShowcaseScene.h"
#include "scenes/StageBaseScene.h"

#include "engine/render/camera.h"
#include "engine/render/light_projector.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_scene.h"
#include "engine/render/shadow_receiver.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "platform/headless/memory_key_value_store.h"
#include "platform/headless/scripted_input_source.h"
#include "platform/platform.h"
#include "player/Controls.h"
#include "scenes/GameScenes.h"
#include "state/DataHolder.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace {

// The showcase sets the game's shared state; each test starts from none.
class ShowcaseStateTest : public testing::Test {
protected:
    // Runs after the derived fixture's members are destroyed, so a world held there is already
    // gone when the state is reset.
    ~ShowcaseStateTest() override {
        skylorn::DataHolder::op_Settings = {};
        skylorn::DataHolder::CanControl(false);
    }
};

// Steps one frame after loading, so that the tests see components that have had an update and not
// just been built.
class ShowcaseSceneTest : public ShowcaseStateTest {
protected:
    ShowcaseSceneTest() {
        skylorn::AddGameScenes(world);
        world.loadSceneNow(skylorn::kFirstScene);
        world.step(1.0f / 60.0f);
    }

    // Counts renderers, not materials: two that share one material count twice. A renderer without
    // a material is passed over before its shader is asked for.
    int renderersWithShader(std::string_view shader) {
        const auto& renderers = world.render().meshRenderers();
        return int(std::count_if(renderers.begin(), renderers.end(), [&](const auto* r) {
            return r->sharedMaterial() && r->sharedMaterial()->shader().name() == shader;
        }));
    }

    sky::World world;
};

// The window smoke test photographs this scene to prove every kind of drawable draws.
TEST_F(ShowcaseSceneTest, HoldsEveryKindOfDrawable) {
    const sky::RenderScene& scene = world.render();
    EXPECT_GT(renderersWithShader("Customizado/Toon Bump Specular"), 0);
    EXPECT_GT(renderersWithShader("Customizado/BG_Unlit_texture_color"), 0);
    EXPECT_TRUE(scene.settings().fog);
    EXPECT_NE(scene.mainLight(), nullptr);
    EXPECT_FALSE(scene.sprites().empty());
    EXPECT_FALSE(scene.particleSystems().empty());
    ASSERT_FALSE(scene.receivers().empty());
    EXPECT_TRUE(scene.receivers().front()->receiving());
    // all_of holds for an empty range, so without this line a scene with no projectors would pass
    // the next check.
    ASSERT_FALSE(scene.projectors().empty());
    EXPECT_TRUE(std::all_of(scene.projectors().begin(), scene.projectors().end(),
                            [](const sky::LightProjector* p) { return p->casting(); }));
    ASSERT_NE(world.find("player01"), nullptr);
}

TEST_F(ShowcaseSceneTest, ItsTextsCarryTheLettersOfTheFiveLanguages) {
    std::string all;
    // The labels are joined because a letter may stand in any one of them. The search below
    // compares bytes, so the labels and this source have to share an encoding.
    for (const sky::TextLabel* label : world.render().labels()) {
        all += label->text();
    }
    for (const char* letters : {"ã", "ç", "ó", "É", "à"}) {
        EXPECT_NE(all.find(letters), std::string::npos) << letters;
    }
}

TEST_F(ShowcaseSceneTest, TheTrackScrollsAndTheCoreSparkles) {
    const sky::SceneObject& track = world.object("bot_05/joint_base/track_l");
    const sky::MeshRenderer& renderer = track.component<sky::MeshRenderer>();
    // Kept as a value, so that it still holds the old offset when the material has moved on.
    const sky::Vec2 before = renderer.sharedMaterial()->textureOffset("_MainTex");
    world.advance(0.5f);
    EXPECT_NE(renderer.sharedMaterial()->textureOffset("_MainTex"), before);
    EXPECT_GT(world.object("coreBall").component<sky::ParticleSystem>().particleCount(), 0);
}

// The character starts at (0, 0, -1.5) in the scene and runs at the controls' default speed.
class ShowcaseRunTest : public ShowcaseSceneTest {
protected:
    sky::Vec3 hero() const { return world.object("player01").transform().position(); }
    sky::Vec3 camera() const { return world.object("Main Camera").transform().position(); }
    // Nothing in these tests releases the key, so the run goes on through every later advance.
    void hold(sky::Key key) { sky::scriptedInput(world.platform()).pressKey(key); }
};

// The first frame of a press may pass before the run starts.
constexpr float kOneFrameRun = skylorn::Controls::kDefaultSpeed / 60.0f + 0.01f;

// The stop is measured along the direction, so the left wall's x = -11.07 is written as 11.07. It
// follows from the wall: 12 less half its thickness (0.4) and the capsule's radius (0.45) is
// 11.15, and the skin takes the other 0.08. The front edge works the same way: 5.5 - 0.4 - 0.45 -
// 0.08 = 4.57.
struct RunCase {
    const char* name;
    sky::Key key;
    sky::Vec3 direction;
    float stop; // along the direction: where the solid in the way holds the character
};

class ShowcaseRun : public ShowcaseRunTest, public testing::WithParamInterface<RunCase> {};

TEST_P(ShowcaseRun, AHeldKeyRunsTheCharacterThatWayUntilASolidStopsIt) {
    const RunCase& run = GetParam();
    const sky::Vec3 start = hero();
    // Where one second's run would end with nothing in the way, measured along the direction.
    // Running to the front, the start at z = -1.5 already counts as 1.5, so that case can reach
    // its stop within the second; min() below covers both outcomes.
    const float freeRun = glm::dot(start, run.direction) + skylorn::Controls::kDefaultSpeed;
    hold(run.key);
    world.advance(1.0f);
    EXPECT_NEAR(glm::dot(hero(), run.direction), std::min(freeRun, run.stop), kOneFrameRun);
    // Taking away the part of the move that lies along the direction leaves the sideways drift,
    // which has to be practically nothing.
    EXPECT_LT(glm::length(hero() - start - run.direction * glm::dot(hero() - start, run.direction)),
              1e-3f);

    // By now even the longest way, 11.07 units from the middle to a side wall, is behind the
    // character. The further half second then shows that it stands still.
    world.advance(3.0f);
    const sky::Vec3 held = hero();
    world.advance(0.5f);
    EXPECT_LT(glm::distance(hero(), held), 1e-3f) << "still running";
    EXPECT_NEAR(glm::dot(hero(), run.direction), run.stop, 0.05f);

    // The camera has caught up with the character, within its bounds.
    EXPECT_NEAR(camera().x, std::clamp(hero().x, -6.0f, 6.0f), 0.05f);
    // The camera aims 15 units behind the character but stays between its bounds. At the front
    // edge z = -4.57 would ask for -19.57, which is held at -11.5.
    EXPECT_NEAR(camera().z, std::clamp(hero().z - 15.0f, -11.5f, -6.0f), 0.05f);
}

// Walls stand at x = +-12 and the unseen edge at z = -5.5, each 0.8 thick; the character's
// capsule has a 0.45 radius and keeps its skin from them.
INSTANTIATE_TEST_SUITE_P(Keys, ShowcaseRun,
                         testing::Values(RunCase{"RightWall", sky::Key::D, {1, 0, 0}, 11.07f},
                                         RunCase{"LeftWall", sky::Key::Left, {-1, 0, 0}, 11.07f},
                                         RunCase{"FrontEdge", sky::Key::S, {0, 0, -1}, 4.57f}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ShowcaseRunTest, TheRobotInItsWayHoldsTheCharacterBack) {
    // A free second's run would end at z = 4.91, through the crawler standing at z = 2.8; its
    // capsule (radius 0.78) turns the character's (0.45) aside instead.
    hold(sky::Key::W);
    world.advance(1.0f);
    const sky::Vec3 robot = world.object("bot_03").transform().position();
    // Height is left out, so standing at different heights cannot make up for capsules that
    // overlap on the ground.
    const sky::Vec2 apart(hero().x - robot.x, hero().z - robot.z);
    EXPECT_GT(glm::length(apart), 0.78f + 0.45f);
    EXPECT_LT(hero().z, 4.0f);
}

TEST_F(ShowcaseSceneTest, ControlIsGivenAndTheCharacterFacesTheCamera) {
    EXPECT_TRUE(skylorn::DataHolder::CanControl());
    // Compares addresses: the shared pointer has to name this world's character, not one left by
    // an earlier test.
    EXPECT_EQ(skylorn::DataHolder::player01, &world.object("player01"));
    EXPECT_NEAR(world.object("player01").transform().eulerAngles().y, 165.0f, 1e-3f);
}

// The control scheme written to the settings, and whether the joystick's sprite is then drawn.
struct JoystickCase {
    int scheme;
    bool shown;
};

class ShowcaseJoystick : public ShowcaseSceneTest,
                         public testing::WithParamInterface<JoystickCase> {};

TEST_P(ShowcaseJoystick, ShowsForTheFixedJoystickOnly) {
    // The scene is already loaded when the scheme changes, so the sprite has to follow the setting
    // during play. The step after it gives the scene a frame to do so.
    skylorn::DataHolder::op_Settings[4] = GetParam().scheme;
    world.step(1.0f / 60.0f);
    const sky::SceneObject& joystick = world.object("Main Camera/joystick_sprite");
    EXPECT_EQ(joystick.component<sky::SpriteRenderer>().enabled(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Schemes, ShowcaseJoystick,
                         testing::Values(JoystickCase{skylorn::Controls::FixedJoystick, true},
                                         JoystickCase{skylorn::Controls::FloatingJoystick, false},
                                         JoystickCase{skylorn::Controls::GamepadAxes, false},
                                         JoystickCase{skylorn::Controls::Keys, false}),
                         [](const auto& param) {
                             return "Scheme" + std::to_string(param.param.scheme);
                         });

using ShowcaseUnsavedNotice = ShowcaseStateTest;

TEST_F(ShowcaseUnsavedNotice, SaysAtTheFootOfTheViewWhyProgressIsNotKept) {
    // An empty reason stands for a store that keeps its values; then the notice object must not
    // exist at all, rather than be blank.
    for (const std::string reason : {"", "store file /d/skylorn.db is read-only"}) {
        sky::Platform platform = sky::makeHeadlessPlatform({});
        // The store is exchanged before the platform moves into the world, so that the scene finds
        // it when it loads.
        platform.store = std::make_unique<sky::MemoryKeyValueStore>(reason);
        sky::World world(std::move(platform));
        skylorn::AddGameScenes(world);
        world.loadSceneNow(skylorn::kFirstScene);
        world.step(1.0f / 60.0f);
        const sky::SceneObject* notice = world.find("Main Camera/txt_unsaved");
        if (reason.empty()) {
            EXPECT_EQ(notice, nullptr) << "a store that keeps its values says nothing";
            continue;
        }
        ASSERT_NE(notice, nullptr);
        const std::string& text = notice->component<sky::TextLabel>().text();
        EXPECT_TRUE(text.starts_with(skylorn::kUnsavedNotice)) << text;
        EXPECT_NE(text.find(reason), std::string::npos) << text;
        EXPECT_EQ(text.find('\n'), std::string::npos) << "one line: " << text;
        const sky::Camera& camera = world.object("Main Camera").component<sky::Camera>();
        // In the viewport x and y run from 0 to 1, with y counted from the foot, so 0.5 is the
        // middle of the width. The z is the distance ahead of the camera, and a text nearer than
        // nearClip would not be drawn.
        const sky::Vec3 at = camera.worldToViewportPoint(notice->transform().position());
        EXPECT_NEAR(at.x, 0.5f, 1e-3f);
        EXPECT_GT(at.y, 0.0f);
        EXPECT_LT(at.y, 0.1f) << "at the foot of the view";
        EXPECT_GT(at.z, camera.nearClip);
    }
}

// An empty scheme means that the text is refused; a null text stands for a choice that was not
// made.
struct SchemeCase {
    const char* chosen;
    std::optional<int> scheme;
};

class ShowcaseScheme : public testing::TestWithParam<SchemeCase> {};

TEST_P(ShowcaseScheme, IsAWholeNumberOfAScheme) {
    EXPECT_EQ(skylorn::ShowcaseControlScheme(GetParam().chosen), GetParam().scheme);
}

// The values 0 and 5 are taken and -1 and 6 refused, which marks both ends of the range. "4x"
// shows that a number with something after it is refused as a whole, not read as 4.
INSTANTIATE_TEST_SUITE_P(Values, ShowcaseScheme,
                         testing::Values(SchemeCase{nullptr, {}}, SchemeCase{"", {}},
                                         SchemeCase{"0", 0}, SchemeCase{"4", 4}, SchemeCase{"5", 5},
                                         SchemeCase{"6", {}}, SchemeCase{"-1", {}},
                                         SchemeCase{"4x", {}}, SchemeCase{"tilt", {}}),
                         [](const auto& param) {
                             // The null text is named apart, because there are no characters to
                             // build a name from.
                             return param.param.chosen ? skytest::caseName(param.param.chosen)
                                                       : std::string("Unset");
                         });

} // namespace
