/*
 * Tests what shots and cores do to the character's life, shield, score and round. The fixture
 * builds a headless arena, and its helpers activate pooled objects and hand them straight to
 * OnTouched, so all tests but the trigger one need no collision. Five cores add a layer to
 * lifePoints up to a maximum, a shot takes one away and starts a spell of flashing, and a shot
 * with no layer left ends the round. Options, settings and statistics live in DataHolder's static
 * members, which the tests set before the calls that depend on them.
 */
#include "player/Character_Life.h"

#include "arena/ObjPool.h"
#include "arena/SpawnBots_Core.h"
#include "arena/arena_fixture.h"
#include "arena_control/InGame_Navigation.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/sound_emitter.h"
#include "engine/collision/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "hud/IconPulse.h"
#include "state/DataHolder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using sky::Vec3;
using skylorn::Character_Life;
using skylorn::DataHolder;
using skylorn::SpawnBots_Core;

enum class ShotKind { Straight, Homing };

bool sameColour(sky::Color a, sky::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The character of a headless arena with its shield objects, effects, sound emitter and the
// in-round display: two score labels and the shield icon.
class Character_LifeTest : public ::testing::Test {
protected:
    Character_LifeTest() {
        sky::World& world = arena.world;
        // Kept inactive while the parts are added and the fields wired, so that activation finds
        // them all in place.
        character.setActive(false);
        shieldIn.setActive(true);
        shieldOut.setActive(true);
        particles0 = &shieldIn.addComponent<sky::ParticleSystem>();
        particles1 = &burst.addComponent<sky::ParticleSystem>();
        icon.addComponent<sky::SpriteRenderer>();
        icon.addComponent<skylorn::IconPulse>();
        emitter = &character.addComponent<sky::SoundEmitter>();

        life = &character.addComponent<Character_Life>();
        life->shieldObjIn = &shieldIn;
        life->shieldObjOut = &shieldOut;
        life->inGameGUI = &gui;
        life->scorePUpIcon = &icon;
        // The order counts: 0 sits on the inner shield, 1 on the burst object. In audios, 0 is the
        // clip for a hit and 1 the one for a gained layer.
        life->particleShieldOn = {particles0, particles1};
        life->pointCounter = {&labels[0]->addComponent<sky::TextLabel>(),
                              &labels[1]->addComponent<sky::TextLabel>()};
        life->audioSource = emitter;
        life->audios = {world.audioClips().clip("shieldHit.ogg"),
                        world.audioClips().clip("shieldGain.ogg")};
        character.setActive(true);
        arena.world.step(skytest::ArenaScene::kFrame);
    }

    // Returns the object at the back of the pool's list, where the tests expect the one just
    // activated. A homing shot is fired as type 5 whatever botType says. The default place lies
    // half a unit from the character in x and z.
    sky::SceneObject& fire(ShotKind kind, int botType, Vec3 at = {30.5f, 1.0f, 20.5f}) {
        skylorn::ObjPool& pool = *arena.objPool;
        if (kind == ShotKind::Straight) {
            pool.ActivateShootBall01(at, Vec3(0.0f), botType, 100 + botType);
            return *pool.l_shoot01.back();
        }
        pool.ActivateShootBall02(at, Vec3(0.0f), 5, 105);
        return *pool.l_shoot02.back();
    }

    void hit(ShotKind kind = ShotKind::Straight, int botType = 1) {
        life->OnTouched(fire(kind, botType));
    }

    // Cores are handed over one at a time, each read from the back of its list right after it is
    // activated.
    void collect(int cores) {
        for (int i = 0; i < cores; ++i) {
            arena.objPool->ActivateCoreBall({31.0f, 0.5f, 21.0f});
            life->OnTouched(*arena.objPool->l_coreBall.back());
        }
    }

    void runFor(float seconds) { arena.advance(seconds); }

    // Both signs must hold, the tint and the running pulse; one alone counts as unshielded.
    bool iconShielded() const {
        return sameColour(icon.component<sky::SpriteRenderer>().colour, {0.0f, 1.0f, 0.5f, 1.0f}) &&
               icon.component<skylorn::IconPulse>().enabled();
    }

    // The lists keep inactive objects, so their size does not tell how many are in use.
    static int activeIn(const std::vector<sky::SceneObject*>& pool) {
        int active = 0;
        for (const sky::SceneObject* o : pool) {
            active += o->activeInHierarchy() ? 1 : 0;
        }
        return active;
    }

    skytest::ArenaScene arena;
    sky::SceneObject& character = *arena.character;
    sky::SceneObject& shieldIn = arena.world.createObject("shield_in", &character);
    sky::SceneObject& shieldOut = arena.world.createObject("shield_out", &character);
    sky::SceneObject& burst = arena.world.createObject("shield_burst", &character);
    sky::SceneObject& gui = arena.world.createObject("inGameGUI");
    sky::SceneObject& icon = arena.world.createObject("score_icon", &gui);
    std::array<sky::SceneObject*, 2> labels{&arena.world.createObject("score_a", &gui),
                                            &arena.world.createObject("score_b", &gui)};
    sky::ParticleSystem* particles0 = nullptr;
    sky::ParticleSystem* particles1 = nullptr;
    sky::SoundEmitter* emitter = nullptr;
    Character_Life* life = nullptr;
};

TEST_F(Character_LifeTest, ActivationClearsTheShieldButNotTheLifePoints) {
    EXPECT_EQ(DataHolder::player01, &character);
    EXPECT_EQ(life->s_objpool, arena.objPool);
    EXPECT_EQ(life->s_InGameNav, arena.navigation);
    EXPECT_FALSE(shieldIn.activeSelf());
    EXPECT_FALSE(shieldOut.activeSelf());
    EXPECT_FALSE(burst.activeSelf());
    EXPECT_EQ(particles0->maxParticles(), 0);
    EXPECT_FALSE(life->flashing);
    EXPECT_FALSE(iconShielded());
    EXPECT_EQ(icon.transform().localScale(), Vec3(0.045f, 0.045f, 0.1f));

    // Five of the 7 cores raise lifePoints from 1 to 2 and the other 2 stay in shieldPoints.
    // Switching the character off and on clears those 2 but keeps the layer.
    collect(7);
    ASSERT_EQ(life->lifePoints, 2);
    character.setActive(false);
    character.setActive(true);
    EXPECT_EQ(life->lifePoints, 2);
    EXPECT_EQ(life->shieldPoints, 0);
    EXPECT_FALSE(life->shieldActive);
    EXPECT_FALSE(shieldIn.activeSelf());
    EXPECT_TRUE(iconShielded()) << "the icon follows the life points";
}

TEST_F(Character_LifeTest, TheCharacterGoneLeavesNoPointerToIt) {
    arena.world.destroy(character);
    arena.world.step(1.0f / 60.0f);
    EXPECT_EQ(DataHolder::player01, nullptr);
}

struct LadderCase {
    const char* name;
    int powerUp;
    std::array<int, 4> lifeAfterFives; // after 5, 10, 15 and 20 cores
};

class Character_LifeLadder : public Character_LifeTest,
                             public ::testing::WithParamInterface<LadderCase> {};

TEST_P(Character_LifeLadder, EveryFifthCoreBuildsALayerUpToTheMaximum) {
    DataHolder::op_Options[0] = GetParam().powerUp;
    for (int five = 0; five < 4; ++five) {
        SCOPED_TRACE(testing::Message() << (five + 1) * 5 << " cores");
        // Four cores fill the count without a layer, so lifePoints is still that of the previous
        // five, or 1 at the start. The next core turns the count back to 0 and adds the layer.
        // With powerUp 2 the values run 2, 3, 3, 3: at the maximum the count still restarts but
        // lifePoints stays.
        collect(4);
        EXPECT_EQ(life->shieldPoints, 4);
        EXPECT_EQ(life->lifePoints,
                  five == 0 ? 1 : GetParam().lifeAfterFives[std::size_t(five - 1)]);
        collect(1);
        EXPECT_EQ(life->shieldPoints, 0);
        EXPECT_EQ(life->lifePoints, GetParam().lifeAfterFives[std::size_t(five)]);
        EXPECT_TRUE(life->shieldActive);
        EXPECT_TRUE(shieldIn.activeSelf());
        EXPECT_TRUE(iconShielded());
    }
    EXPECT_EQ(particles0->maxParticles(), 4);
    EXPECT_FLOAT_EQ(particles0->emissionRate, 6.0f);
    EXPECT_TRUE(burst.activeSelf());
    // With powerUp 2 the limit matches the layers held, 2 here and 1 after a loss; in the other
    // rows it is 100.
    EXPECT_EQ(particles1->maxParticles(), GetParam().powerUp == 2 ? 2 : 100);
    EXPECT_EQ(emitter->clip().name(), "shieldGain.ogg");
    EXPECT_TRUE(emitter->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, Character_LifeLadder,
                         ::testing::Values(LadderCase{"OneLayer", 0, {2, 2, 2, 2}},
                                           LadderCase{"Magnet", 3, {2, 2, 2, 2}},
                                           LadderCase{"SecondShield", 2, {2, 3, 3, 3}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Character_LifeTest, EveryCoreScoresOnceWhateverTheShield) {
    arena.waves->Restart_Core(); // a round starts
    DataHolder::op_Statistics[0] = 40;
    const int burstsBefore = activeIn(arena.objPool->l_coreExp);
    // Twelve cores run past two full counts, at 5 and at 10, and the score must rise by one at
    // those steps too.
    for (int core = 1; core <= 12; ++core) {
        collect(1);
        EXPECT_EQ(SpawnBots_Core::numberCoreTotal, core);
        EXPECT_EQ(DataHolder::op_Statistics[0], 40 + core);
        EXPECT_EQ(life->pointCounter[0]->text(), std::to_string(core));
        EXPECT_EQ(life->pointCounter[1]->text(), std::to_string(core));
    }
    EXPECT_TRUE(SpawnBots_Core::ScoreIsGenuine());

    const sky::SceneObject& core = *arena.objPool->l_coreBall.back();
    EXPECT_FALSE(core.activeSelf());
    // A collected core is switched off and moved to the origin, so the place of the pickup cannot
    // be read from it afterwards.
    EXPECT_EQ(core.transform().position(), Vec3(0.0f));
    EXPECT_EQ(activeIn(arena.objPool->l_coreExp), burstsBefore + 12);
    const Vec3 burstAt = arena.objPool->l_coreExp.back()->transform().position();
    EXPECT_EQ(burstAt, Vec3(30.0f, 0.0f, 20.0f)) << "under the character, on the floor";
}

TEST_F(Character_LifeTest, LosingTheOnlyLayerUnshieldsAndRestartsTheCount) {
    DataHolder::op_Settings[2] = 10;
    // Five cores make the layer and 4 remain in the count, so the hit has both to take: lifePoints
    // goes from 2 to 1 and the 4 are lost.
    collect(9);
    ASSERT_EQ(life->shieldPoints, 4);
    hit();
    EXPECT_EQ(life->lifePoints, 1);
    EXPECT_EQ(life->shieldPoints, 0);
    EXPECT_FALSE(life->shieldActive);
    EXPECT_TRUE(life->flashing);
    EXPECT_FALSE(shieldIn.activeSelf());
    EXPECT_TRUE(shieldOut.activeSelf());
    EXPECT_FALSE(burst.activeSelf());
    EXPECT_EQ(particles0->maxParticles(), 0);
    EXPECT_FLOAT_EQ(particles0->emissionRate, 0.0f);
    EXPECT_FALSE(iconShielded());
    EXPECT_EQ(emitter->clip().name(), "shieldHit.ogg");
    EXPECT_TRUE(emitter->isPlaying());
    EXPECT_FLOAT_EQ(emitter->volume(), 0.5f);
    EXPECT_FALSE(arena.navigation->gameOverCount > 0 || DataHolder::GameOver());
}

TEST_F(Character_LifeTest, LosingOneOfTwoLayersKeepsTheShield) {
    DataHolder::op_Options[0] = 2;
    // Ten cores with powerUp 2 give lifePoints 3, so one shot leaves 2, still one layer above the
    // bare 1.
    collect(10);
    hit();
    EXPECT_EQ(life->lifePoints, 2);
    EXPECT_TRUE(life->shieldActive);
    EXPECT_TRUE(shieldIn.activeSelf());
    EXPECT_TRUE(shieldOut.activeSelf());
    EXPECT_EQ(particles1->maxParticles(), 1);
    EXPECT_TRUE(iconShielded());
}

struct InvulnerableCase {
    const char* name;
    int powerUp;
    int cores;
    float seconds;
};

class Character_LifeInvulnerable : public Character_LifeTest,
                                   public ::testing::WithParamInterface<InvulnerableCase> {};

TEST_P(Character_LifeInvulnerable, ShotsMeanwhileOnlyBurstAndTheFlashingEndsOnTime) {
    DataHolder::op_Options[0] = GetParam().powerUp;
    collect(GetParam().cores);
    hit();
    const int lifeAfterHit = life->lifePoints;
    const int impactsBefore = activeIn(arena.objPool->l_shootDeath);

    // Stops 0.1 s short, at 2.9 or 1.4 s, to try a shot near the end of the flashing; the final
    // 0.1 s must then end it.
    runFor(GetParam().seconds - 0.1f);
    EXPECT_TRUE(life->flashing);
    sky::SceneObject& shot = fire(ShotKind::Straight, 3, {29.0f, 1.2f, 19.0f});
    life->OnTouched(shot);
    EXPECT_FALSE(shot.activeSelf());
    EXPECT_EQ(life->lifePoints, lifeAfterHit);
    EXPECT_EQ(activeIn(arena.objPool->l_shootDeath), impactsBefore + 1);
    // The burst takes x and z from the shot and puts y at 0, so the shot's height of 1.2 is
    // dropped.
    EXPECT_EQ(arena.objPool->l_shootDeath.back()->transform().position(), Vec3(29.0f, 0.0f, 19.0f));

    runFor(0.1f);
    EXPECT_FALSE(life->flashing);
}

// Losing the last layer gives 3 s, losing one of two gives half of that.
INSTANTIATE_TEST_SUITE_P(Cases, Character_LifeInvulnerable,
                         ::testing::Values(InvulnerableCase{"LastLayerLost", 0, 5, 3.0f},
                                           InvulnerableCase{"OneOfTwoLost", 2, 10, 1.5f}),
                         [](const auto& test) { return std::string(test.param.name); });

struct FatalCase {
    const char* name;
    ShotKind kind;
    int botType;
    // Index in op_Statistics that goes up by one for this shooter. In these rows it is 2 * type -
    // 1: type 1 books 1, type 4 books 7 and type 5 books 9, for a homing shot as well.
    int bookedIndex;
};

class Character_LifeFatal : public Character_LifeTest,
                            public ::testing::WithParamInterface<FatalCase> {};

TEST_P(Character_LifeFatal, TheUnshieldedHitEndsTheRoundAndBooksTheShooterOnce) {
    DataHolder::CanControl(true);
    DataHolder::GamePaused(true);
    // Filled with 3 so that a booked entry reads 4 and the others show they were left alone. The
    // paused state and menuID 9 serve the same end: the hit must turn them to false and 0.
    DataHolder::op_Statistics.fill(3);
    arena.navigation->menuID = 9;
    // Three cores make no layer, so the hit is fatal. They also raise op_Statistics[0], which is
    // why the loops start at 1.
    collect(3);

    hit(GetParam().kind, GetParam().botType);
    EXPECT_EQ(life->lifePoints, 0);
    EXPECT_EQ(life->shieldPoints, 0);
    EXPECT_TRUE(life->killerShoot);
    EXPECT_FALSE(DataHolder::CanControl());
    EXPECT_FALSE(DataHolder::GamePaused());
    EXPECT_TRUE(DataHolder::GameOver());
    EXPECT_FALSE(gui.activeSelf());
    EXPECT_FALSE(arena.navigation->musicPlaying);
    EXPECT_EQ(arena.navigation->menuID, 0);
    for (int i = 1; i < int(DataHolder::op_Statistics.size()); ++i) {
        EXPECT_EQ(DataHolder::op_Statistics[std::size_t(i)], i == GetParam().bookedIndex ? 4 : 3)
            << "index " << i;
    }

    hit(ShotKind::Straight, 2); // caught already: nothing changes
    // Puts a life point back so that the homing hit is fatal again. A second booking would show at
    // index 9, as 5 where type 5 was booked before and as 4 elsewhere.
    life->lifePoints = 1;
    hit(ShotKind::Homing, 5); // a second fatal hit before the game over
    EXPECT_EQ(life->lifePoints, 0);
    for (int i = 1; i < int(DataHolder::op_Statistics.size()); ++i) {
        EXPECT_EQ(DataHolder::op_Statistics[std::size_t(i)], i == GetParam().bookedIndex ? 4 : 3)
            << "index " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Character_LifeFatal,
    ::testing::Values(FatalCase{"StraightShotOfType4", ShotKind::Straight, 4, 7},
                      FatalCase{"StraightShotOfType1", ShotKind::Straight, 1, 1},
                      FatalCase{"StraightShotOfType5", ShotKind::Straight, 5, 9},
                      FatalCase{"HomingShot", ShotKind::Homing, 5, 9}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Character_LifeTest, GameOverComesFourSecondsAfterTheFatalHitWhateverHappens) {
    hit();
    runFor(1.0f);
    collect(6); // a caught character gains no layer, so this shot changes nothing
    hit(ShotKind::Homing, 5);
    EXPECT_EQ(life->lifePoints, 0);
    // Neither a disabled component nor a paused game may hold up the countdown.
    life->setEnabled(false);
    DataHolder::GamePaused(true);
    // 1.0 + 2.9 = 3.9 s is still too early, and the next 0.1 s reaches 4. The 5 s after that check
    // that the game over is not counted twice.
    runFor(2.9f);
    EXPECT_EQ(arena.navigation->gameOverCount, 0);
    EXPECT_TRUE(life->killerShoot);

    runFor(0.1f);
    EXPECT_EQ(arena.navigation->gameOverCount, 1);
    EXPECT_FALSE(life->killerShoot);
    runFor(5.0f);
    EXPECT_EQ(arena.navigation->gameOverCount, 1);
}

TEST_F(Character_LifeTest, ShotsAndCoresAreMetThroughTheTriggerVolume) {
    auto& volume = character.addComponent<sky::SphereCollider>();
    volume.isTrigger = true;
    volume.radius = 0.6f;

    // The core lies about 0.22 from the character on the floor plane, within the radii 0.6 + 0.3.
    // It is the first of the five that make a layer, so 4 more are collected below.
    arena.objPool->ActivateCoreBall({30.2f, 0.76f, 20.1f});
    sky::SceneObject& core = *arena.objPool->l_coreBall.back();
    core.addComponent<sky::SphereCollider>().radius = 0.3f;
    runFor(0.1f);
    EXPECT_FALSE(core.activeSelf());
    EXPECT_EQ(life->shieldPoints, 1);

    collect(4);
    ASSERT_EQ(life->lifePoints, 2);
    // Starts 4 units short of the character in z. The spheres meet at a distance of 0.6 + 0.2, so
    // the shot has about 3.2 units to fly, which must take more than 0.3 s and at most 0.6 s.
    sky::SceneObject& shot = fire(ShotKind::Straight, 2, {30.0f, 0.76f, 16.0f}); // flies along +z
    shot.addComponent<sky::SphereCollider>().radius = 0.2f;
    runFor(0.3f);
    EXPECT_TRUE(shot.activeSelf()) << "still on its way";
    runFor(0.3f);
    EXPECT_FALSE(shot.activeSelf());
    EXPECT_EQ(life->lifePoints, 1);
    EXPECT_TRUE(life->flashing);
}

} // namespace
