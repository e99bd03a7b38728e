#include "player/player_animations.h"

#include "arena_control/InGame_Navigation.h"
#include "engine/anim/clip_library.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/sound_emitter.h"
#include "engine/content/template_loader.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "platform/headless/scripted_input_source.h"
#include "player/Character_Life.h"
#include "player/Controls.h"
#include "scenes/GameComponents.h"
#include "scenes/stage_base_fixture.h"
#include "state/DataHolder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using skylorn::player_animations;

// The arena's first round with the character it shows, its animation and its body.
class PlayerAnimation : public testing::Test {
protected:
    PlayerAnimation() {
        model = arena.nav->playerChars.at(std::size_t(arena.shownModel()));
        anim = &model->component<player_animations>();
        body = &model->child("joint_root/joint_body").component<sky::MeshRenderer>();
    }

    bool Shown() const {
        for (const sky::MeshRenderer* r : anim->c_renderer) {
            if (r->enabled() != body->enabled()) {
                ADD_FAILURE() << "the model's renderers blink apart";
            }
        }
        return body->enabled();
    }
    // The shown halves of a blink: how many frames each lasts in turn.
    std::vector<int> Halves(float frame, int frames) {
        std::vector<int> runs;
        bool last = !Shown();
        for (int i = 0; i < frames; ++i) {
            arena.world.step(frame);
            const bool now = Shown();
            if (runs.empty() || now != last) {
                runs.push_back(0);
            }
            ++runs.back();
            last = now;
        }
        return runs;
    }

    skytest::StageBase arena;
    sky::SceneObject* model = nullptr;
    player_animations* anim = nullptr;
    sky::MeshRenderer* body = nullptr;
};

TEST_F(PlayerAnimation, ARoundStartsStandingVisibleAndOnTheFloor) {
    EXPECT_TRUE(anim->c_anim->isPlaying(anim->standAnim[1]));
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(model->transform().localPosition().y, anim->initial_Y);
    EXPECT_TRUE(model->child("obj_AO").activeSelf());
    EXPECT_FALSE(model->child("fx_abduct").activeSelf());
}

// Invulnerable after a hit: shown while the phase climbs, hidden while it falls, 0.05 s each
// (at 80 frames a second the phase moves a quarter a frame), ten blinks a second.
TEST_F(PlayerAnimation, BlinksTenTimesASecondInHalvesOfATwentieth) {
    arena.life->flashing = true;
    const std::vector<int> halves = Halves(1.0f / 80.0f, 80);
    EXPECT_EQ(halves, std::vector<int>(20, 4));

    arena.life->flashing = false;
    arena.step();
    EXPECT_TRUE(Shown()) << "never left hidden after a blink";
}

// With reduced effects the blink stays under three flashes a second, where flashing starts
// to hurt: a fifth of a second shown, a fifth hidden.
TEST_F(PlayerAnimation, ReducedEffectsBlinkTwoAndAHalfTimesASecond) {
    skylorn::DataHolder::ReducedEffects(true);
    arena.life->flashing = true;
    const std::vector<int> halves = Halves(1.0f / 80.0f, 160);
    EXPECT_EQ(halves, std::vector<int>(10, 16));
    skylorn::DataHolder::ReducedEffects(false);
}

TEST_F(PlayerAnimation, BlinksAboutTenTimesASecondAtSixtyFrames) {
    arena.life->flashing = true;
    const std::vector<int> halves = Halves(1.0f / 60.0f, 180);
    const int hidden = int(halves.size()) / 2;
    EXPECT_GE(hidden, 28);
    EXPECT_LE(hidden, 31);
    for (std::size_t i = 1; i + 1 < halves.size(); ++i) {
        EXPECT_GE(halves[i], 3) << "half " << i;
        EXPECT_LE(halves[i], 4) << "half " << i;
    }
}

// Caught: the model rises at 2 units/s² until it flies at 20 units/s, 600 frames at 60 a
// second and about 100 units up, then stays; the sparkles, beam and sound come with it and the
// floor shade goes.
TEST_F(PlayerAnimation, TheAbductionRisesFasterForTenSecondsThenStays) {
    const float start = model->transform().position().y;
    arena.life->LifePoints(skylorn::Character_Life::kCaught);
    int frames = 0;
    while (anim->abductAcceleration < player_animations::kAbductTopSpeed && frames < 700) {
        arena.step();
        ++frames;
        if (frames == 60) {
            EXPECT_NEAR(anim->abductAcceleration, 2.0f, 1e-3f);
            EXPECT_NEAR(model->transform().position().y - start, 0.983f, 0.01f);
        }
    }
    EXPECT_GE(frames, 600);
    EXPECT_LE(frames, 601);
    const float top = model->transform().position().y;
    EXPECT_NEAR(top - start, 100.0f, 0.5f);
    arena.step(30);
    EXPECT_EQ(model->transform().position().y, top);

    EXPECT_TRUE(model->child("fx_abduct").activeSelf());
    EXPECT_TRUE(model->child("fx_abduct_beam").activeSelf());
    EXPECT_FALSE(model->child("obj_AO").activeSelf());
    EXPECT_TRUE(anim->c_anim->isPlaying(anim->abductAnim));
    EXPECT_EQ(anim->audioSource->sceneObject().parent(), model) << "the sound rises with it";
    EXPECT_EQ(anim->audioSource->clip().name(), "abductFx.ogg");
    EXPECT_FLOAT_EQ(anim->audioSource->volume(), 1.0f); // effects volume 10 × 0.125, clamped
}

// The skeleton tumbles while the model rises and stops with it.
TEST_F(PlayerAnimation, TheSkeletonTumblesOnlyWhileRising) {
    const sky::Transform& root = model->child("joint_root").transform();
    anim->abductRotation = sky::Vec3(0.0f, 90.0f, 0.0f);
    arena.life->LifePoints(skylorn::Character_Life::kCaught);
    arena.step();
    anim->abductRotation = sky::Vec3(0.0f, 90.0f, 0.0f);
    const sky::Quat before = root.rotation();
    arena.step(60);
    EXPECT_NEAR(glm::degrees(glm::angle(root.rotation() * glm::inverse(before))), 90.0f, 1.0f);
    arena.step(600);
    const sky::Quat after = root.rotation();
    arena.step(10);
    EXPECT_LT(glm::degrees(glm::angle(root.rotation() * glm::inverse(after))), 0.5f);
}

// The next round's activation brings the model back down, standing, with its shade.
TEST_F(PlayerAnimation, ActivationUndoesTheAbduction) {
    arena.life->LifePoints(skylorn::Character_Life::kCaught);
    arena.step(120);
    arena.life->LifePoints(skylorn::Character_Life::kUnshielded);
    model->setActive(false);
    model->setActive(true);
    EXPECT_FLOAT_EQ(model->transform().localPosition().y, anim->initial_Y);
    EXPECT_EQ(anim->abductAcceleration, 0.0f);
    EXPECT_FALSE(model->child("fx_abduct").activeSelf());
    EXPECT_TRUE(model->child("obj_AO").activeSelf());
    EXPECT_NE(anim->audioSource->sceneObject().parent(), model);
}

// Running plays the run clip at the round's pace; a shield that comes up mid-run changes it
// to the shielded run on the next frame and back when it goes; stopping plays a standing clip.
TEST_F(PlayerAnimation, RunsShieldedOrNotAndStandsWhenItStops) {
    arena.advance(9.2f); // control comes with the introduction's end
    ASSERT_TRUE(skylorn::DataHolder::CanControl());
    sky::scriptedInput(arena.world.platform()).pressKey(sky::Key::D);
    arena.step(3);
    const sky::ClipState& run = anim->c_anim->state("char_run");
    EXPECT_TRUE(anim->c_anim->isPlaying("char_run"));
    EXPECT_FLOAT_EQ(run.speed(), anim->standAnimSpeed * skylorn::Controls::kSpeedByPowerUp[0] /
                                     player_animations::kBaseSpeed);

    arena.life->shieldActive = true;
    arena.step(2);
    EXPECT_TRUE(anim->c_anim->isPlaying("char_run_shield"));
    arena.step(20);
    EXPECT_FALSE(anim->c_anim->isPlaying("char_run")) << "faded out";
    arena.life->shieldActive = false;
    arena.step(20);
    EXPECT_TRUE(anim->c_anim->isPlaying("char_run"));
    EXPECT_FALSE(anim->c_anim->isPlaying("char_run_shield"));

    sky::scriptedInput(arena.world.platform()).releaseKey(sky::Key::D);
    arena.step(20);
    EXPECT_FALSE(anim->c_anim->isPlaying("char_run"));
    EXPECT_TRUE(anim->c_anim->isPlaying("char_stand01") || anim->c_anim->isPlaying("char_stand02"));
}

// A character model needs two standing clips: one alone stops the load, naming the key.
TEST(PlayerAnimationContent, AModelWithOneStandingClipIsAContentError) {
    skytest::TempFolder folder;
    const std::filesystem::path file = folder.path() / "one_stand.json";
    std::ofstream(file) << R"({ "templates": [ { "name": "char_x",
        "children": [ { "name": "joint_root" } ],
        "components": [ { "type": "player_animations", "runAnim": ["run"],
                          "standAnim": ["stand"], "abductAnim": "abduct" } ] } ] })";
    sky::World world;
    sky::ClipLibrary clips;
    sky::TemplateLoader loader(world, clips, skylorn::GameComponents(), folder.path());
    EXPECT_EXIT(loader.loadFile(file), testing::ExitedWithCode(3),
                "one_stand.json.*player_animations.*\"standAnim\" needs two standing clips");
}

} // namespace
