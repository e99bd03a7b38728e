/*
 * Plays the arena scene on the headless platform through the StageBase fixture, from the
 * introduction to pausing, losing, restarting and quitting. A test may hand the fixture a function
 * that sets DataHolder's values or replaces platform services, so that start-up already meets
 * them. It then moves time with step() and advance(), sends keys with press(), and reads the
 * outcome from the navigation object, DataHolder and the recording platform. DataHolder's values
 * are static, so tests and scene share them directly. The clip test at the end uses bare worlds
 * instead of the fixture.
 */
#include "arena/ObjPool.h"
#include "arena/SpawnBots_Core.h"
#include "arena/SpawnPoint_Manager.h"
#include "arena_control/Camera_InGame.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/anim/clip_library.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "hud/RefusalShake.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/memory_key_value_store.h"
#include "platform/headless/recording_music_player.h"
#include "platform/headless/recording_sound_pool.h"
#include "platform/headless/scripted_input_source.h"
#include "platform/key_value_store.h"
#include "platform/offline_game_services.h"
#include "platform/platform.h"
#include "platform/render/draw_list.h"
#include "player/Character_Life.h"
#include "player/Controls.h"
#include "scenes/StageBaseScene.h"
#include "scenes/stage_base_fixture.h"
#include "state/DataHolder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using sky::Key;
using skylorn::DataHolder;
using skylorn::InGame_Navigation;
using skytest::StageBase;

sky::Vec3 playerPosition() {
    return DataHolder::player01->transform().position();
}

// Ends the round as a fatal hit does, then steps past the game over's wait.
void loseRound(StageBase& arena) {
    arena.life->lifePoints = 0;
    arena.nav->StopMusic();
    // Has to come before the navigation's GameOver(), which does nothing while this flag is unset.
    DataHolder::GameOver(true);
    DataHolder::CanControl(false);
    arena.nav->GameOver();
    arena.step();
}

TEST(StageBaseScene, TheFirstRoundWaitsForTheIntroductionThenTheStartDelay) {
    StageBase arena;
    EXPECT_EQ(DataHolder::player01->name(), "player01");
    EXPECT_EQ(arena.nav->menuID, InGame_Navigation::kRound);
    // Just short of the nine-second introduction, so there is no control, robot or wave yet. The
    // 0.2 seconds added below bring the clock to 9.1, past its end.
    arena.advance(8.9f);
    EXPECT_FALSE(DataHolder::CanControl());
    EXPECT_EQ(arena.activeRobots(), 0);
    EXPECT_EQ(arena.waves->waveCount, 0);

    arena.advance(0.2f);
    EXPECT_TRUE(DataHolder::CanControl());
    EXPECT_TRUE(arena.nav->s_CiG->camReady);
    EXPECT_EQ(arena.activeRobots(), 0);

    // The 20-second limit keeps the loop from running on if no robot comes. The check after it
    // then fails, because the first robot is due at about 9 + 2 = 11 seconds.
    while (arena.activeRobots() == 0 && arena.now() < 20.0f) {
        arena.step();
    }
    EXPECT_NEAR(arena.now(), 9.0f + 2.0f, 0.05f); // and the start delay
}

TEST(StageBaseScene, StartUpSetsTheFrameRateTheMusicAndTheSounds) {
    struct Case {
        int hz;
        int target;
    };
    // Rates of 60 and 90 are used as they are, while 120 and 144 are halved to 60 and 72.
    for (const Case c : {Case{60, 60}, Case{90, 90}, Case{120, 60}, Case{144, 72}}) {
        SCOPED_TRACE(c.hz);
        // The refresh rate is set in the fixture's function because the target is chosen during
        // start-up. That is also why each rate gets an arena of its own.
        StageBase arena([&](sky::World& w) {
            sky::headlessDisplay(w.platform()).setReportedRefreshRate(c.hz);
        });
        EXPECT_EQ(arena.world.platform().display->targetFrameRate(), c.target);
    }
    StageBase arena;
    const auto& music = sky::recordingMusic(arena.world.platform());
    const auto* track = music.track(arena.nav->musicGame);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->file.filename(), "music_arena01.ogg");
    EXPECT_TRUE(track->looping);
    EXPECT_TRUE(track->playing);
    EXPECT_EQ(track->positionMs, 0);
    EXPECT_GT(arena.nav->soundMenu, 0);
    EXPECT_GT(arena.nav->soundAbduction, 0);
    EXPECT_GT(arena.nav->soundYay, 0);
}

TEST(StageBaseScene, PlayAgainRestartsAtOnceWithAClearArena) {
    StageBase arena;
    // Past the 11 seconds at which the first robot appears, so there is something in the arena for
    // the restart to clear.
    arena.advance(12.5f);
    ASSERT_GT(arena.activeRobots(), 0);
    // Moves the character well away from the start, or the distance check after the restart would
    // pass even if nothing had put it back.
    DataHolder::player01->transform().setPosition({12.0f, 0.76f, 30.0f});
    loseRound(arena);
    EXPECT_EQ(arena.nav->menuID, InGame_Navigation::kGameOverPanel);
    EXPECT_FALSE(arena.nav->musicPlaying);

    // Entry 0 of the game over panel is the one that plays again.
    arena.nav->menuPos = 0;
    arena.press(Key::Return);
    EXPECT_EQ(arena.nav->menuID, InGame_Navigation::kRound);
    EXPECT_FALSE(arena.nav->m_Menus[InGame_Navigation::kGameOverPanel]->activeSelf());
    EXPECT_FALSE(arena.anyPooledObjectActive());
    EXPECT_NEAR(glm::distance(playerPosition(), InGame_Navigation::kStartPosition), 0.0f, 0.2f);
    EXPECT_EQ(arena.life->LifePoints(), 1);
    EXPECT_TRUE(DataHolder::CanControl());
    EXPECT_FALSE(DataHolder::GameOver());
    const auto& music = sky::recordingMusic(arena.world.platform());
    const int position = music.track(arena.nav->musicGame)->positionMs;
    // The starts are in whole seconds and the track's position in milliseconds. The division alone
    // would let 45500 pass as 45, so the remainder is checked as well.
    const auto& starts = InGame_Navigation::kMusicStarts;
    EXPECT_NE(std::find(starts.begin(), starts.end(), position / 1000), starts.end()) << position;
    EXPECT_EQ(position % 1000, 0);
    EXPECT_TRUE(music.track(arena.nav->musicGame)->playing);

    arena.advance(2.1f); // the start delay again, without an introduction
    EXPECT_GT(arena.activeRobots(), 0);
}

TEST(StageBaseScene, PlayAgainDoesNothingInDailyMode) {
    StageBase arena([](sky::World&) { DataHolder::GameMode(1); });
    arena.advance(10.0f);
    loseRound(arena);
    arena.nav->menuPos = 0;
    arena.press(Key::Return);
    // The same entry and key restart an ordinary round; in this mode the panel stays open and the
    // game over state stands.
    EXPECT_EQ(arena.nav->menuID, InGame_Navigation::kGameOverPanel);
    EXPECT_TRUE(DataHolder::GameOver());
    EXPECT_FALSE(DataHolder::CanControl());
}

TEST(StageBaseScene, GameOverOutsideTheGameOverStateDoesNothing) {
    StageBase arena;
    arena.advance(10.0f);
    // The round is still running and the game over flag is unset, so the call must return before
    // it counts a game over or opens the panel.
    arena.nav->GameOver();
    EXPECT_EQ(arena.nav->gameOverCount, 0);
    EXPECT_EQ(arena.nav->menuID, InGame_Navigation::kRound);
}

// Scenery that never moves draws once per material, however many pieces share it.
class StageBaseScenery : public testing::TestWithParam<int> {};

TEST_P(StageBaseScenery, DrawsOncePerMaterial) {
    StageBase arena([](sky::World&) { DataHolder::GameStage(GetParam()); });
    std::vector<sky::MeshRenderer*> renderers;
    arena.nav->stage->getComponentsInChildren(renderers);
    // Only visible pieces with an opaque material are gathered, because the count below looks at
    // the opaque part of the draw list alone.
    std::set<const sky::Mesh*> meshes;
    std::set<std::uint64_t> materials;
    for (const sky::MeshRenderer* renderer : renderers) {
        const sky::Material& material = *renderer->sharedMaterial();
        if (renderer->visible() && material.blendMode() == sky::BlendMode::Opaque) {
            meshes.insert(renderer->mesh().get());
            materials.insert(material.id());
        }
    }
    const sky::DrawList& list = arena.world.render().buildDrawList(sky::Camera::main(arena.world));
    // A batch counts as scenery when its mesh is one of those gathered above, so batches with
    // other meshes, such as those of the character, drop out.
    const auto draws =
        std::count_if(list.opaque.begin(), list.opaque.end(),
                      [&](const sky::MeshBatch& b) { return meshes.contains(b.mesh); });
    // Without this a stage that drew nothing at all would satisfy the upper limit below.
    EXPECT_GT(draws, 0);
    // Forty pieces sharing three materials may take three batches at most; a fourth would mean
    // that pieces with the same material were drawn apart.
    EXPECT_LE(std::size_t(draws), materials.size());
}

INSTANTIATE_TEST_SUITE_P(Stages, StageBaseScenery, testing::Values(0, 1, 2));

// The random character's rotation by the robots destroyed in total, round after round.
struct RotationCase {
    const char* name;
    int robotsBefore;
    int robotsAfterFirstRound;
    std::vector<int> models; // played by the rounds in turn
};

class StageBaseRotation : public testing::TestWithParam<RotationCase> {};

TEST_P(StageBaseRotation, RandomCharacterAlternates) {
    const RotationCase& c = GetParam();
    // The first round picks its character during start-up, so the robot count has to be in place
    // before then.
    StageBase arena([&](sky::World&) { DataHolder::op_Statistics[2] = c.robotsBefore; });
    std::vector<int> played{arena.shownModel()};
    // Set once and left alone: the rounds after the first all see this second count.
    DataHolder::op_Statistics[2] = c.robotsAfterFirstRound;
    // The first model is already in the list, so four expected models mean three rounds lost and
    // restarted.
    while (played.size() < c.models.size()) {
        loseRound(arena);
        arena.nav->RestartGame(false);
        played.push_back(arena.shownModel());
    }
    EXPECT_EQ(played, c.models);
}

// With 59 robots model 0 plays every round; at 60 model 1 joins and goes first. In the last case
// the list holds 1 and 0 when the count jumps to 180. Model 3 is added and plays next, then 1, 0
// and 3 again, while model 2 does not turn up in these rounds.
INSTANTIATE_TEST_SUITE_P(
    Cases, StageBaseRotation,
    testing::Values(RotationCase{"Robots59", 59, 59, {0, 0, 0, 0}},
                    RotationCase{"Robots60", 60, 60, {1, 0, 1, 0}},
                    RotationCase{"Robots119", 119, 119, {1, 0, 1, 0}},
                    RotationCase{"From59To60", 59, 60, {0, 1, 0, 1}},
                    RotationCase{"From60To180OnlyAppendsTheNewest", 60, 180, {1, 3, 1, 0, 3}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(StageBaseScene, AChosenCharacterPlaysEveryRoundAndALockedOneNever) {
    StageBase arena([](sky::World&) {
        // The option counts characters from 1 and keeps 0 for the random one, while models count
        // from 0. Choosing 3 therefore shows model 2.
        DataHolder::op_Options[1] = 3;
        DataHolder::op_Statistics[4] = 130; // characters 1..3 unlocked
    });
    EXPECT_EQ(arena.shownModel(), 2);
    loseRound(arena);
    arena.nav->RestartGame(false);
    EXPECT_EQ(arena.shownModel(), 2);
    // Rounds with a chosen character leave the random rotation where it was.
    EXPECT_EQ(arena.nav->charListIndex, 0);

    DataHolder::op_Options[1] = 7; // locked
    loseRound(arena);
    arena.nav->RestartGame(false);
    // Characters 1 to 3 are unlocked, which are models 0 to 2, so whatever replaces the locked
    // choice must be one of these.
    EXPECT_LE(arena.shownModel(), 2);
}

// The main menu's showcase wears the same locked look, so a locked character reads alike in both.
TEST(StageBaseScene, TheCharacterPanelShowsLockedCharactersInTheLockedLook) {
    StageBase arena([](sky::World&) {
        DataHolder::op_Statistics[4] = 130; // some characters unlocked, not all
    });
    // At least one character has to be locked, or the loop below would check the unlocked look
    // only.
    ASSERT_LT(DataHolder::UnlockedCharacters(), 8);
    loseRound(arena);
    arena.nav->NextMenu(InGame_Navigation::kOptionsPanel);
    arena.step();
    // Entry 1 of the options panel opens the character panel.
    arena.nav->menuPos = 1;
    arena.press(Key::Return);
    ASSERT_EQ(arena.nav->menuID, InGame_Navigation::kCharactersPanel);
    ASSERT_TRUE(arena.nav->lockedMaterial);
    const auto& models = arena.nav->showcaseModels;
    for (std::size_t m = 0; m < models.size(); ++m) {
        std::vector<sky::MeshRenderer*> renderers;
        models[m]->getComponentsInChildren(renderers, true);
        // A model without renderers would slip through the loop below unchecked.
        ASSERT_FALSE(renderers.empty());
        const bool locked = !DataHolder::CharacterUnlocked(int(m) + 1);
        for (const sky::MeshRenderer* r : renderers) {
            // Compared as two booleans, so the check works both ways: a locked character must wear
            // the material and an unlocked one must not.
            EXPECT_EQ(r->sharedMaterial() == arena.nav->lockedMaterial, locked)
                << "character " << m + 1 << ", " << r->sceneObject().name();
        }
    }
}

TEST(StageBaseScene, PauseHoldsAndResumeWaitsTwoRealSecondsIgnoringEscape) {
    StageBase arena;
    arena.advance(12.0f);
    arena.press(Key::Escape);
    EXPECT_TRUE(DataHolder::GamePaused());
    EXPECT_EQ(arena.world.timeScale(), 0.0f);
    EXPECT_EQ(arena.nav->menuID, InGame_Navigation::kPausePanel);
    const float frozen = arena.now();
    // Two seconds of frames go by while the game clock must not move at all, which is why the
    // comparison is exact.
    arena.step(120);
    EXPECT_EQ(arena.now(), frozen);

    arena.press(Key::Escape); // back resumes
    EXPECT_TRUE(arena.nav->unPausing);
    EXPECT_TRUE(arena.nav->m_Menus[InGame_Navigation::kRound]->activeSelf());
    for (int i = 0; i < 50; ++i) {
        arena.press(Key::Escape); // nothing, for under two seconds
    }
    EXPECT_TRUE(DataHolder::GamePaused());
    EXPECT_FALSE(DataHolder::CanControl());
    EXPECT_EQ(arena.world.timeScale(), 0.0f);
    EXPECT_EQ(arena.now(), frozen);
    // The 50 presses ran frames of their own, though fewer than the 120 of the two-second wait.
    // These 30 take it past the end.
    arena.step(30);
    EXPECT_FALSE(DataHolder::GamePaused());
    EXPECT_TRUE(DataHolder::CanControl());
    // One more frame, so that the clock has a running frame in which to leave the frozen time.
    arena.step();
    EXPECT_EQ(arena.world.timeScale(), 1.0f);
    EXPECT_GT(arena.now(), frozen);
}

TEST(StageBaseScene, PauseIsTitledAndTheResumeWaitCountsDown) {
    StageBase arena;
    arena.advance(12.0f);
    arena.press(Key::Escape);
    EXPECT_EQ(arena.nav->panelTitle->text(), "Paused");
    EXPECT_FALSE(arena.nav->resumeCountdown->sceneObject().activeInHierarchy());
    arena.press(Key::Return); // resume
    const sky::TextLabel& countdown = *arena.nav->resumeCountdown;
    // Three figures share a wait of two seconds, so each stands for less than a second.
    const struct {
        int frames; // real sixtieths of a second since the resume was chosen
        const char* shown;
    } marks[] = {{1, "3"}, {45, "2"}, {90, "1"}, {119, "1"}};
    // The press that chose to resume has already used one frame. The loop steps only the
    // difference to each mark: 0, 44, 45 and 29 frames.
    int stepped = 1;
    for (const auto& mark : marks) {
        arena.step(mark.frames - stepped);
        stepped = mark.frames;
        SCOPED_TRACE(mark.frames);
        EXPECT_TRUE(countdown.sceneObject().activeInHierarchy());
        EXPECT_EQ(countdown.text(), mark.shown);
        EXPECT_TRUE(DataHolder::GamePaused()) << "the wait itself is as long as ever";
    }
    // Brings the count to 121 frames, just past the 120 of the wait.
    arena.step(2);
    EXPECT_FALSE(DataHolder::GamePaused());
    EXPECT_FALSE(countdown.sceneObject().activeInHierarchy());
}

TEST(StageBaseScene, TheSettingsPanelAfterAGameOverIsTitledSettings) {
    StageBase arena;
    arena.advance(12.0f);
    loseRound(arena);
    arena.nav->menuPos = 3; // settings
    arena.press(Key::Return);
    ASSERT_EQ(arena.nav->menuID, InGame_Navigation::kSettingsPanel);
    // The same label read "Paused" on the pause panel, so it has to be set anew for the panel that
    // is open.
    EXPECT_EQ(arena.nav->panelTitle->text(), "Settings");
}

TEST(StageBaseScene, ArenaLocksSayWhatOpensThemAndAStepOntoOneIsRefused) {
    // Index 0 holds the collected cores: 23 is short of the 80 the power-up asks for, and both
    // numbers show up in the lock's text.
    StageBase arena([](sky::World&) { DataHolder::op_Statistics[0] = 23; });
    arena.advance(12.0f);
    loseRound(arena);
    InGame_Navigation& nav = *arena.nav;
    // Counts how often the refusal sound has been played so far, from the pool's log. The space
    // after the id keeps sound 1 from matching sound 12. The count is never reset, so a later
    // check for 1 means that no further refusal was heard.
    const auto refusals = [&] {
        int count = 0;
        for (const std::string& call :
             sky::recordingSoundPool(arena.world.platform()).log().calls()) {
            count += call.starts_with("play " + std::to_string(nav.soundRefused) + " ") ? 1 : 0;
        }
        return count;
    };
    nav.NextMenu(InGame_Navigation::kPowerUpsPanel);
    EXPECT_TRUE(nav.powerUpLockText->sceneObject().activeInHierarchy());
    EXPECT_EQ(nav.powerUpLockText->text(), "Collect 80 cores  23/80");
    arena.press(Key::Right);
    EXPECT_EQ(refusals(), 1);
    // The shake goes to the icon that was refused, number 1, while the choice itself stays at 0.
    EXPECT_EQ(nav.refusalShake->Target(), &nav.powerUpIcons[1]->sceneObject());
    EXPECT_EQ(DataHolder::op_Options[DataHolder::kPowerUpChoice], 0);

    nav.NextMenu(InGame_Navigation::kCharactersPanel);
    EXPECT_FALSE(nav.characterLockText->sceneObject().activeSelf());
    // The first step goes from the random choice to character 1, which has no lock; the second
    // reaches character 2, which opens at 60 robots.
    arena.press(Key::Right);
    arena.press(Key::Right);
    EXPECT_EQ(nav.characterLockText->text(), "Destroy 60 robots  0/60");
    EXPECT_TRUE(nav.characterLockText->sceneObject().activeInHierarchy());
    EXPECT_EQ(refusals(), 1) << "locked characters are only looked at";
}

TEST(StageBaseScene, QuitLoadsTheMainMenuAtTimeScaleOneAndKeepsWhatChanged) {
    StageBase arena;
    arena.advance(12.0f);
    arena.press(Key::Escape);
    arena.nav->menuPos = 2; // music volume
    arena.press(Key::Left);
    EXPECT_EQ(DataHolder::op_Settings[3], 9);
    // Entry 6 of the pause panel is quit. It only opens a panel that asks, where entry 0 confirms.
    arena.nav->menuPos = 6;
    arena.press(Key::Return);
    ASSERT_EQ(arena.nav->menuID, InGame_Navigation::kQuitPanel);
    arena.nav->menuPos = 0;
    // The id is read before the scene changes, because the navigation object belongs to the arena
    // that is being left.
    const int music = arena.nav->musicGame;
    arena.press(Key::Return);
    EXPECT_EQ(arena.world.sceneName(), "scene_Main");
    EXPECT_EQ(arena.world.timeScale(), 1.0f);
    // The recording player no longer knows the track, so the arena's music was released and not
    // merely stopped.
    EXPECT_EQ(sky::recordingMusic(arena.world.platform()).track(music), nullptr);
    // Reads the platform's store and not DataHolder, which shows that the new volume was written
    // out and did not just stay in memory.
    EXPECT_EQ(arena.world.platform().store->getInt("opSettings3"), 9);
}

TEST(StageBaseScene, LosingFocusPausesTheRoundAndTheMusic) {
    StageBase arena;
    arena.advance(12.0f);
    auto& display = sky::headlessDisplay(arena.world.platform());
    const auto& music = sky::recordingMusic(arena.world.platform());
    // Losing the focus holds the round and the music together; getting it back frees the music
    // alone.
    display.loseFocus();
    arena.step();
    EXPECT_TRUE(DataHolder::GamePaused());
    EXPECT_EQ(arena.world.timeScale(), 0.0f);
    EXPECT_FALSE(music.track(arena.nav->musicGame)->playing);
    display.gainFocus();
    arena.step();
    EXPECT_TRUE(music.track(arena.nav->musicGame)->playing);
    EXPECT_TRUE(DataHolder::GamePaused()); // until the player resumes
}

TEST(StageBaseScene, LeavingTheCharacterPanelOnALockedChoiceGoesBackToRandom) {
    StageBase arena;
    arena.advance(10.0f);
    loseRound(arena);
    arena.nav->NextMenu(InGame_Navigation::kOptionsPanel);
    arena.nav->menuPos = 1;
    arena.press(Key::Return);
    ASSERT_EQ(arena.nav->menuID, InGame_Navigation::kCharactersPanel);
    // Five steps from the random choice at 0 end on character 5, which is locked because no
    // unlocking statistic was set.
    for (int i = 0; i < 5; ++i) {
        arena.press(Key::Right);
    }
    EXPECT_EQ(DataHolder::op_Options[1], 5);
    EXPECT_TRUE(arena.nav->characterLock->sceneObject().activeSelf()) << "the lock shows";
    EXPECT_TRUE(arena.nav->chars[5]->activeSelf());
    EXPECT_FALSE(arena.nav->chars[0]->activeSelf());
    EXPECT_FALSE(arena.nav->stageLight->enabled()) << "the stage's light gives way";
    EXPECT_TRUE(arena.nav->showcaseLight->enabled());
    // Going back drops the locked choice to 0 and also undoes what the panel had changed: the
    // lock, the model shown and the two lights.
    arena.press(Key::Escape);
    EXPECT_EQ(DataHolder::op_Options[1], 0);
    EXPECT_EQ(arena.nav->menuID, InGame_Navigation::kOptionsPanel);
    EXPECT_FALSE(arena.nav->characterLock->sceneObject().activeSelf());
    EXPECT_TRUE(arena.nav->chars[0]->activeSelf()) << "the random character's mark";
    EXPECT_TRUE(arena.nav->stageLight->enabled());
    EXPECT_FALSE(arena.nav->showcaseLight->enabled());

    // Closing the window on the panel keeps no locked choice either.
    arena.nav->menuPos = 1;
    arena.press(Key::Return);
    // A step left from 0 wraps round to the last character, 8, which is locked too.
    arena.press(Key::Left);
    EXPECT_EQ(DataHolder::op_Options[1], 8);
    // Leaves the scene with the panel still open, so the choice cannot be put right by the panel's
    // own way back.
    arena.world.loadSceneNow("scene_Main");
    EXPECT_EQ(DataHolder::op_Options[1], 0);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(arena.world.platform().store->getInt("opOptions1", -1), 0);
}

// A sign-in that answers when the test says, if ever.
class SilentServices : public sky::OfflineGameServices {
public:
    void signIn(SignedIn done) override { pending = std::move(done); }
    // Empty until the scene asks to sign in. It stays callable after the first answer, and the
    // test uses that to send a second or late one.
    SignedIn pending;
};

struct SignInCase {
    const char* name;
    float answerAfter; // real seconds; 0: never
    bool success;
    float frozenFor; // real seconds the round stands still
    bool signedIn;   // afterwards
};

class StageBaseSignIn : public testing::TestWithParam<SignInCase> {};

TEST_P(StageBaseSignIn, TheRoundWaitsForTheAnswerOrFifteenRealSeconds) {
    const SignInCase& c = GetParam();
    // The platform takes over ownership of the object, so a plain pointer is kept for sending the
    // answer later. It holds for as long as the arena does.
    SilentServices* services = nullptr;
    StageBase arena([&](sky::World& w) {
        auto silent = std::make_unique<SilentServices>();
        services = silent.get();
        w.platform().services = std::move(silent);
        // With this set before start-up the scene asks to sign in, and the round stands still
        // until the answer or the time limit.
        DataHolder::conectedGPG = true;
    });
    ASSERT_TRUE(services->pending);
    int frames = 0;
    // The limit of 20 seconds lies above the longest case of 15, so a round that never starts ends
    // in a failed check and not in an endless loop.
    while (arena.world.timeScale() == 0.0f && frames < 20 * 60) {
        // An answer after 3 seconds is sent at frame 180. The tolerance of 0.05 seconds below
        // leaves about three frames for the round to start moving.
        if (c.answerAfter > 0.0f && frames == int(c.answerAfter * 60.0f)) {
            services->pending(c.success);
        }
        arena.step();
        ++frames;
    }
    EXPECT_NEAR(float(frames) / 60.0f, c.frozenFor, 0.05f);
    EXPECT_EQ(DataHolder::conectedGPG, c.signedIn);
    // A red value of 0.5 must go with being signed out, and any other value with being signed in.
    EXPECT_EQ(arena.nav->m_Stats[0]->colour.r == 0.5f, !c.signedIn);
    services->pending(true); // late, or a second time: changes nothing
    arena.step();
    EXPECT_EQ(DataHolder::conectedGPG, c.signedIn);
}

// The case that never answers runs into the scene's own limit: 15 seconds, or 900 frames, after
// which the round goes on signed out.
INSTANTIATE_TEST_SUITE_P(Cases, StageBaseSignIn,
                         testing::Values(SignInCase{"Succeeds", 3.0f, true, 3.0f, true},
                                         SignInCase{"Fails", 2.0f, false, 2.0f, false},
                                         SignInCase{"NeverAnswers", 0.0f, false, 15.0f, false}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace

struct JoystickCase {
    int scheme;
    bool shown;
};

class StageBaseJoystick : public testing::TestWithParam<JoystickCase> {};

TEST_P(StageBaseJoystick, ShowsForTheFixedJoystickOnly) {
    StageBase arena([](sky::World&) { DataHolder::op_Settings[4] = GetParam().scheme; });
    arena.advance(10.0f);
    const sky::SceneObject& joystick = arena.world.object("Main Camera/joystick_sprite");
    // Looks at the sprite's renderer and not at the object, which must exist under every scheme
    // for this line to work.
    EXPECT_EQ(joystick.component<sky::SpriteRenderer>().enabled(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Schemes, StageBaseJoystick,
                         testing::Values(JoystickCase{skylorn::Controls::FixedJoystick, true},
                                         JoystickCase{skylorn::Controls::FloatingJoystick, false},
                                         JoystickCase{skylorn::Controls::GamepadAxes, false},
                                         JoystickCase{skylorn::Controls::Keys, false}),
                         [](const auto& param) {
                             // The outer param describes the test and the inner one is the case.
                             // The scheme's number tells the names apart, so no two cases may
                             // share one.
                             return "Scheme" + std::to_string(param.param.scheme);
                         });

TEST(StageBaseScene, SaysAtTheFootOfTheViewWhyProgressIsNotKept) {
    for (const std::string reason : {"", "store file /d/skylorn.db is read-only"}) {
        StageBase arena([&](sky::World& w) {
            // The store is replaced in the fixture's function, so the scene finds this one when it
            // starts.
            w.platform().store = std::make_unique<sky::MemoryKeyValueStore>(reason);
        });
        const sky::SceneObject* notice = arena.world.find("Main Camera/txt_unsaved");
        if (reason.empty()) {
            EXPECT_EQ(notice, nullptr) << "a store that keeps its values says nothing";
            continue;
        }
        ASSERT_NE(notice, nullptr);
        const std::string& text = notice->component<sky::TextLabel>().text();
        EXPECT_TRUE(text.starts_with(skylorn::kUnsavedNotice)) << text;
        EXPECT_NE(text.find(reason), std::string::npos) << text;
        // The reason is joined to the notice without a line break, so the text cannot grow upwards
        // into the view.
        EXPECT_EQ(text.find('\n'), std::string::npos) << "one line: " << text;
        const sky::Camera& camera = arena.world.object("Main Camera").component<sky::Camera>();
        // Viewport coordinates run from 0 to 1 with y starting at the bottom. The notice therefore
        // has to be centred, in the lowest tenth, and beyond the near plane, in front of which it
        // would be cut away.
        const sky::Vec3 at = camera.worldToViewportPoint(notice->transform().position());
        EXPECT_NEAR(at.x, 0.5f, 1e-3f);
        EXPECT_GT(at.y, 0.0f);
        EXPECT_LT(at.y, 0.1f) << "at the foot of the view";
        EXPECT_GT(at.z, camera.nearClip);
    }
}

// A store whose file stops taking writes in the middle of a run, and takes them again.
class StoreLosingItsFile : public sky::MemoryKeyValueStore {
public:
    // Returns a view into the field below, so a test can change the answer during a run. The view
    // holds only until the field is next changed.
    std::string_view unsavedReason() const override { return reason; }
    std::string reason;
};

TEST(StageBaseScene, TheFootLineComesAndGoesWithAStoreThatStopsTakingWrites) {
    StoreLosingItsFile* store = nullptr;
    StageBase arena([&](sky::World& w) {
        auto owned = std::make_unique<StoreLosingItsFile>();
        // Kept because the platform owns the store from the next line on, and the test still has
        // to change its reason.
        store = owned.get();
        w.platform().store = std::move(owned);
    });
    arena.step();
    EXPECT_EQ(arena.world.find("Main Camera/txt_unsaved"), nullptr);
    // The second reason follows the first without a gap, so a notice that is already showing must
    // take on the new text.
    for (const std::string reason :
         {"store file /d/skylorn.db is locked by another program",
          "store file /d/skylorn.db cannot be written: the disk is full"}) {
        store->reason = reason;
        arena.step();
        const sky::SceneObject* notice = arena.world.find("Main Camera/txt_unsaved");
        ASSERT_NE(notice, nullptr) << reason;
        EXPECT_EQ(notice->component<sky::TextLabel>().text(),
                  std::string(skylorn::kUnsavedNotice) + ": " + reason);
    }
    store->reason.clear();
    arena.step();
    // The object must no longer be found at all; blanking its text would not be enough.
    EXPECT_EQ(arena.world.find("Main Camera/txt_unsaved"), nullptr) << "gone with its cause";
}

// The stage's walls hold the character in: a held key runs it until one stops it, inside
// the stage's play area, while the camera follows within its bounds.
struct RunCase {
    // The direction is a unit vector along the world axis that the key should move the character
    // on.
    const char* name;
    sky::Key key;
    sky::Vec3 direction;
};

class StageBaseRun : public testing::TestWithParam<RunCase> {};

TEST_P(StageBaseRun, AHeldKeyRunsTheCharacterUntilAWallStopsIt) {
    StageBase arena;
    arena.advance(9.2f); // control comes with the introduction's end
    ASSERT_TRUE(DataHolder::CanControl());
    const sky::Vec3 start = playerPosition();
    // The key is never released, so it stays held through all the advances that follow.
    sky::scriptedInput(arena.world.platform()).pressKey(GetParam().key);
    arena.advance(1.0f);
    // The dot product gives the distance covered along the expected direction. Running 6 units the
    // wrong way gives -6 and fails the check.
    const float run = glm::dot(playerPosition() - start, GetParam().direction);
    EXPECT_GT(run, 5.0f) << "a second at full speed";
    arena.advance(1.5f); // no stage is 20 units wide from the start
    // By now the key has been held for 2.5 seconds. Half a second later the character must still
    // be here, which shows that a wall holds it even though the key is down.
    const sky::Vec3 held = playerPosition();
    arena.advance(0.5f);
    EXPECT_LT(glm::distance(playerPosition(), held), 1e-3f) << "still running";
    EXPECT_LT(glm::dot(held - start, GetParam().direction), 16.0f);
    const sky::Vec3 camera = arena.world.object("Main Camera").transform().position();
    // The camera's own rule gives the place it should have for the held position, bounds included.
    // The tolerance allows for the last of its movement, and the height is not compared.
    const sky::Vec3 follow = arena.nav->s_CiG->FollowTarget(0, held);
    EXPECT_NEAR(camera.x, follow.x, 0.05f);
    EXPECT_NEAR(camera.z, follow.z, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Keys, StageBaseRun,
                         testing::Values(RunCase{"Right", sky::Key::D, {1, 0, 0}},
                                         RunCase{"Left", sky::Key::Left, {-1, 0, 0}},
                                         RunCase{"Back", sky::Key::S, {0, 0, -1}},
                                         RunCase{"Forward", sky::Key::Up, {0, 0, 1}}),
                         [](const auto& row) { return std::string(row.param.name); });

namespace {

// Each world reads the clips of its own content folder, whichever world asked first.
TEST(ArenaClips, EachWorldHasTheClipsOfItsOwnContentFolder) {
    const skytest::TempFolder folder;
    fs::create_directories(folder.path() / "clips");
    // The unnamed stream closes with the statement, so the file is complete before the second
    // world's library reads the folder.
    std::ofstream(folder.path() / "clips" / "own.json")
        << R"({ "clips": [ { "name": "own_walk", "length": 1, "joints": { "": { "position": [[0, 0, 0, 0]] } } } ] })";
    sky::World game;
    // The world with the shipped clips asks first. A library shared between worlds would hand
    // these clips to the second one as well, and the checks below would show it.
    const sky::ClipLibrary& shipped = skylorn::ArenaClips(game);
    sky::PlatformOptions options;
    options.assetDir = folder.path();
    sky::World other(sky::makeHeadlessPlatform(options));
    const sky::ClipLibrary& own = skylorn::ArenaClips(other);
    EXPECT_NE(own.find("own_walk"), nullptr);
    EXPECT_EQ(own.find("cam_intro_stage01"), nullptr);
    EXPECT_EQ(shipped.find("own_walk"), nullptr);
    EXPECT_NE(shipped.find("cam_intro_stage01"), nullptr);
    EXPECT_EQ(shipped.find("test_bob"), nullptr) << "the suite's own clips stay out";
    // The same address means that the world kept its library, even though another world asked for
    // its own in between.
    EXPECT_EQ(&skylorn::ArenaClips(game), &shipped) << "read once";
}

} // namespace
