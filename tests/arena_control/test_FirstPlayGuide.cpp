/*
 * Checks the first-play hints at two levels: HintFor as a plain rule fed from a table, and the
 * hint card in a running arena round. The round fixture sets the player's lifetime core count and
 * offers a shortcut past the introduction. Its tests then press keys, change the core count or
 * drop a core, step the arena so that the guide can react, and read the hint, its text and its
 * picture.
 */
#include "arena/ObjPool.h"
#include "arena/SpawnBots_Core.h"
#include "arena_control/FirstPlayGuide.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "player/Character_Life.h"
#include "scenes/stage_base_fixture.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

namespace {

using skylorn::DataHolder;
using skylorn::FirstPlayGuide;
using skylorn::SpawnBots_Core;
using skytest::StageBase;
using Moment = FirstPlayGuide::Moment;
using Flags = FirstPlayGuide::HintFlags;

constexpr int kNone = FirstPlayGuide::kNoHint;
constexpr int kRun = FirstPlayGuide::kRunHint;
constexpr int kCollect = FirstPlayGuide::kCollectHint;
constexpr int kShield = FirstPlayGuide::kShieldHint;

// A Moment holds, in order, whether the player has control, whether a core is waiting, the cores
// taken this round and the cores taken in all. The flags tell whether the run, collect and shield
// hints were shown. A waiting core calls for the collect hint even if the run hint never came.
// Nine cores in all still bring hints, while ten silence them, even when reached during the round.
TEST(FirstPlayGuide, EachMomentCallsForItsHintOnceUntilTenCoresAreCollected) {
    const struct {
        const char* name;
        Moment moment;
        Flags shown;
        int hint;
    } cases[] = {
        {"the intro still flies", {false, false, 0, 0}, {}, kNone},
        {"control begins", {true, false, 0, 0}, {}, kRun},
        {"run shown already", {true, false, 0, 0}, {true, false, false}, kNone},
        {"a core waits", {true, true, 0, 0}, {true, false, false}, kCollect},
        {"a core waits before the run hint came", {true, true, 0, 0}, {}, kCollect},
        {"collect shown already", {true, true, 0, 0}, {true, true, false}, kNone},
        {"the first core taken", {true, true, 1, 1}, {true, true, false}, kShield},
        {"everything shown", {true, true, 3, 3}, {true, true, true}, kNone},
        {"paused or over", {false, true, 1, 1}, {}, kNone},
        {"nine cores in all", {true, false, 0, 9}, {}, kRun},
        {"ten cores in all: learned", {true, false, 0, 10}, {}, kNone},
        {"learned during the round", {true, true, 4, 12}, {true, true, false}, kNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstPlayGuide::HintFor(c.moment, c.shown), c.hint) << c.name;
    }
}

class FirstPlayGuideRound : public testing::Test {
protected:
    // The lifetime count is set by the function handed to StageBase, since the body of this
    // constructor would run only after the arena and the guide reference are set up.
    explicit FirstPlayGuideRound(int lifetimeCores = 0)
        : arena([lifetimeCores](sky::World&) {
              DataHolder::op_Statistics[DataHolder::kCoresCollected] = lifetimeCores;
          }),
          guide(arena.world.object("firstPlayGuide").component<FirstPlayGuide>()) {}

    // The test below finds no card after 8.0 s and the run hint after 9.2 s, so this lands just
    // after control begins.
    void intro() { arena.advance(9.2f); }
    bool cardShown() const { return guide.panel->activeInHierarchy(); }
    std::string hintText() const { return guide.hintText->text(); }

    // Has to come before guide, which refers to a component inside this arena's world.
    StageBase arena;
    FirstPlayGuide& guide;
};

TEST_F(FirstPlayGuideRound, TellsANewPlayerToRunOnceControlBeginsAndGoesAfterAWhile) {
    arena.advance(8.0f);
    EXPECT_FALSE(cardShown()) << "not over the introduction";
    arena.advance(1.2f);
    ASSERT_TRUE(cardShown());
    EXPECT_EQ(guide.Hint(), kRun);
    EXPECT_EQ(hintText(), "Run! Lead the robots into each other's fire.");
    EXPECT_EQ(guide.picture->texture, guide.pictures[kRun]);
    EXPECT_FALSE(guide.hideText->text().empty());
    arena.advance(FirstPlayGuide::kHintSeconds + 0.1f);
    EXPECT_NE(guide.Hint(), kRun); // a robots' core may have called for the next one
    // Whichever hint is current by now, the card must be up exactly when there is one.
    EXPECT_EQ(cardShown(), guide.Hint() != kNone);
}

TEST_F(FirstPlayGuideRound, TheFirstCoreTakenTellsWhatCoresBuild) {
    intro();
    // Raising the counter stands for taking a core. The guide sees it in the next step and changes
    // to the shield hint at once, without waiting for the run hint's time to end.
    SpawnBots_Core::numberCoreTotal = 1;
    arena.step();
    EXPECT_EQ(guide.Hint(), kShield);
    EXPECT_EQ(hintText(), "Every fifth core builds a shield.");
    EXPECT_EQ(guide.picture->texture, guide.pictures[kShield]);
}

TEST_F(FirstPlayGuideRound, ACoreInTheArenaTellsToCollectIt) {
    intro();
    // A core from the pool is enough to replace the run hint in the next step, although nobody has
    // collected one yet.
    arena.pool->ActivateCoreBall({30.0f, 0.5f, 30.0f});
    arena.step();
    EXPECT_EQ(guide.Hint(), kCollect);
    EXPECT_EQ(hintText(), "Collect the cores they leave behind.");
}

TEST_F(FirstPlayGuideRound, SpaceHidesTheHintWithoutPausingAndItStaysHiddenNextRound) {
    intro();
    ASSERT_TRUE(cardShown());
    // Space only puts the card away here: the round goes on and the player keeps control.
    arena.press(sky::Key::Space);
    EXPECT_FALSE(cardShown());
    EXPECT_FALSE(DataHolder::GamePaused());
    EXPECT_TRUE(DataHolder::CanControl());

    // The lost round is put together by hand, with no life left, both flags set and then the
    // controller's GameOver, so that RestartGame has a finished round to start from. The guide
    // must still remember the hidden hint in the next one.
    arena.life->lifePoints = 0;
    DataHolder::GameOver(true);
    DataHolder::CanControl(false);
    arena.nav->GameOver();
    arena.step();
    arena.nav->RestartGame(false);
    arena.step(3);
    EXPECT_EQ(guide.Hint(), kNone) << "the hidden hint stays away";
    SpawnBots_Core::numberCoreTotal = 1;
    arena.step();
    EXPECT_EQ(guide.Hint(), kShield) << "a hint not yet hidden still comes";
}

TEST_F(FirstPlayGuideRound, PauseHidesTheCardAndTheHintWaitsForTheRound) {
    intro();
    arena.press(sky::Key::Escape);
    ASSERT_TRUE(DataHolder::GamePaused());
    EXPECT_FALSE(cardShown());
    // Long enough to use up the hint if its time ran on. It is still kRun afterwards, so the pause
    // hides the card without ending the hint.
    arena.advance(FirstPlayGuide::kHintSeconds); // paused: no game time passes
    EXPECT_EQ(guide.Hint(), kRun);
}

TEST_F(FirstPlayGuideRound, TheCardGoesToTheOtherEdgeWhenTheCharacterRunsUnderIt) {
    intro();
    ASSERT_TRUE(cardShown());
    const sky::Vec3 top = guide.panel->transform().localPosition();
    arena.step();
    EXPECT_EQ(guide.panel->transform().localPosition(), top) << "the character is clear of it";

    // The card laid over the character, as when it runs to the arena's far side.
    const sky::Camera& camera = *sky::Camera::main(arena.world);
    const sky::Vec3 character =
        camera.worldToScreenPoint(DataHolder::player01->transform().position());
    // A little above the character, which then is under the card's lower half.
    const float over = character.y / float(camera.pixelHeight()) * 2.0f - 1.0f + 0.1f;
    // The character's screen y is scaled from 0..height to -1..1, with 0.1 added. At 300 of 1000
    // pixels, over is 0.6 - 1 + 0.1 = -0.3, and the next step must move the card to 0.3, equally
    // far from the middle on the other side.
    guide.panel->transform().setLocalPosition({0.0f, over, 0.0f});
    arena.step();
    EXPECT_NEAR(guide.panel->transform().localPosition().y, -over, 1e-5f);
}

// The same round for a player who starts with kLearnedCores collected, the count from which hints
// no longer come.
class LearnedPlayerRound : public FirstPlayGuideRound {
protected:
    LearnedPlayerRound() : FirstPlayGuideRound(FirstPlayGuide::kLearnedCores) {}
};

TEST_F(LearnedPlayerRound, ShowsNothingNotEvenForAFrame) {
    arena.advance(8.9f);
    int framesShown = 0;
    // The 120 steps start just before the run hint would come, and the core counted at step 60
    // would otherwise bring the shield hint. The card and the hint are looked at after each step,
    // so a flash of one frame is caught as well.
    for (int frame = 0; frame < 120; ++frame) {
        if (frame == 60) {
            SpawnBots_Core::numberCoreTotal = 1;
        }
        arena.step();
        framesShown += cardShown() || guide.Hint() != kNone ? 1 : 0;
    }
    EXPECT_EQ(framesShown, 0);
}

} // namespace
